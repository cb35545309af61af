// The main window's first frame on the screen: logs "window.firstFrame" with the seconds since
// the top of main() and from then on watches the main loop for hangs, each sampled into the
// diagnostics as a report (the loading before the first frame is not a hang).
//
// Threads: main thread. The loop and the diagnostics must outlive it.
#pragma once

#include <optional>

#include "app/feedback/DiagnosticsCenter.h"
#include "app/feedback/HangWatchdog.h"
#include "app/shell/FirstFrameListener.h"
#include "core/async/MainLoop.h"

namespace nolt {

class FirstFrameWatch final : public FirstFrameListener {
public:
    // `startedAt` is the monotonic reading at the top of main().
    FirstFrameWatch(MainLoop& loop, DiagnosticsCenter& diagnostics, double startedAt)
        : loop_(loop), diagnostics_(diagnostics), startedAt_(startedAt) {}
    FirstFrameWatch(const FirstFrameWatch&) = delete;
    FirstFrameWatch& operator=(const FirstFrameWatch&) = delete;

    // Logs and starts the watch.
    void firstFrameShown() override;

private:
    MainLoop& loop_;
    DiagnosticsCenter& diagnostics_;
    double startedAt_;
    std::optional<HangWatchdog> hangWatchdog_;
};

}  // namespace nolt
