// What the setup's faces redraw on: the app model's setup, route, receipt and recording state
// and its audio check's countdown, report, error and playback.
//
// Threads: the main thread; the app model must outlive the subscriptions.
#pragma once

#include <functional>

#include "app/base/Subscriptions.h"
#include "app/pipeline/AppModel.h"

namespace nolt {

void watchSetup(AppModel& model, Subscriptions& subscriptions, const std::function<void()>& changed);

}  // namespace nolt
