// An alert that keeps every sentence shown to it, in order, for the tests that check what a
// part says. Main thread, as the model's alert.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/base/AlertSink.h"

namespace nolt {

class RecordedAlerts final : public AlertSink {
public:
    std::vector<std::string> shown;

    void showAlert(std::string text) override { shown.push_back(std::move(text)); }
};

}  // namespace nolt
