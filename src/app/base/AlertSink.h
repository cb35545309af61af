// The main window's one alert, as the parts that act on a meeting use it: a failure, or what a
// finished action left the person to know, is shown as one sentence there. The app model
// answers it (its published alert).
//
// Threads: main thread.
#pragma once

#include <string>

namespace nolt {

class AlertSink {
public:
    virtual ~AlertSink() = default;

    virtual void showAlert(std::string text) = 0;
};

}  // namespace nolt
