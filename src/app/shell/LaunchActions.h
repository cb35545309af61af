// What the running app does with a launch's links and verbs, its own or a later launch's: a
// link that names something of the library opens it and brings the window forward, "start
// notes" starts a meeting's notes and brings the window forward, "stop notes" stops them.
//
// Threads: main thread.
#pragma once

#include "app/base/AppLifecycle.h"
#include "app/shell/ShellModel.h"
#include "platform/instance/LaunchRequest.h"

namespace nolt::LaunchActions {

void handle(const LaunchRequest& launch, ShellModel& shell, AppLifecycle& app);

}  // namespace nolt::LaunchActions
