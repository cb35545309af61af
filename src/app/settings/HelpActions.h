// What the Help tab's rows do beyond the tab: show the diagnostic log in the file manager (it is
// flushed first), put the first-run welcome and setup back at their start, and select the demo
// meeting (installing it first when there is none). The Settings window's parts answer it over
// the diagnostics, the first run's record and the app.
//
// Threads: main thread.
#pragma once

namespace nolt {

class HelpActions {
public:
    virtual ~HelpActions() = default;

    virtual void revealLogs() = 0;
    virtual void restartWelcome() = 0;
    virtual void openDemo() = 0;
};

}  // namespace nolt
