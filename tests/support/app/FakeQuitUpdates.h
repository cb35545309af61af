// The update wrapper's say in a quit, scripted: one answer for every quit, and a count of what
// the quit path asked of it. An installation at the quit ends only once `installDone` completes.
// Main thread, as the wrapper it stands for.
#pragma once

#include "app/guards/QuitCoordinator.h"
#include "core/async/Completion.h"

namespace nolt {

class FakeQuitUpdates final : public QuitCoordinator::Updates {
public:
    QuitCoordinator::UpdateAnswer answer = QuitCoordinator::UpdateAnswer::proceed;
    int cancelled = 0;
    int installed = 0;
    Completion<bool> installDone;

    QuitCoordinator::UpdateAnswer answerQuit() override { return answer; }
    void cancelStagedInstallForQuit() override { ++cancelled; }
    Task<void> installAtQuit() override {
        ++installed;
        (void)co_await installDone;
    }
};

}  // namespace nolt
