#include "app/guards/QuitCoordinator.h"

#include <algorithm>

#include "app/guards/UnsavedAtQuit.h"

namespace nolt {

QuitCoordinator::QuitCoordinator(Services services, AppModel* model)
    : services_(std::move(services)), model_(model), stopTask_(services_.loop), tasks_(services_.loop) {}

Prompt QuitCoordinator::confirmStopPrompt(bool checkingAudio) {
    Prompt prompt;
    if (checkingAudio) {
        prompt.title = "Stop the audio check and quit?";
        prompt.message = "The audio check hasn't finished. You can run it again from Recording Setup.";
    } else {
        prompt.title = "Stop recording and quit?";
        prompt.message =
            "Nolt will stop recording and save everything captured so far. The next time you open Nolt, the meeting "
            "is ready to transcribe.";
    }
    prompt.buttons = {{"Stop and Quit", PromptButton::Role::primary}, {"Cancel", PromptButton::Role::cancel}};
    return prompt;
}

void QuitCoordinator::requestQuit() {
    if (stopping_ || ending_) return;
    const UpdateAnswer update = updates_ ? updates_->answerQuit() : UpdateAnswer::proceed;
    if (update == UpdateAnswer::refuse) return;
    // Processing after a stop is not waited for: the next launch shows it as interrupted.
    if (!model_ || !model_->capturingOrChecking()) {
        if (model_ && !sessionEnding_) {
            if (asking_) return;
            // What failed to save is tried once more; what still fails is the person's call.
            model_->store().flushPendingSaves();
            std::vector<UnsavedAtQuit::Entry> unsaved = UnsavedAtQuit::entries(model_->store());
            if (!unsaved.empty()) {
                tasks_.spawn(confirmUnsavedThenQuit(std::move(unsaved), update));
                return;
            }
        }
        quitIdle(update);
        return;
    }
    cancelUpdateBeforeStop_ = update == UpdateAnswer::cancelStagedInstall;
    // The session's end does not wait for an answer, not even to a question already up.
    if (sessionEnding_) {
        stopping_ = true;
        services_.host.leaveWindow();
        tasks_.spawn(stopThenQuit("sessionEnding"));
        return;
    }
    if (asking_) return;
    asking_ = true;
    const bool checkingAudio = model_->diagnosticRunning.get() && !model_->activeID.get();
    services_.host.raise();
    tasks_.spawn(confirmThenStop(checkingAudio));
}

void QuitCoordinator::quitIdle(UpdateAnswer update) {
    if (update == UpdateAnswer::cancelStagedInstall) {
        updates_->cancelStagedInstallForQuit();
    } else if (updates_) {
        ending_ = true;
        tasks_.spawn(installThenQuit());
        return;
    }
    services_.host.terminate();
}

Task<void> QuitCoordinator::confirmUnsavedThenQuit(std::vector<UnsavedAtQuit::Entry> unsaved, UpdateAnswer update) {
    const bool quit = co_await askToQuitAnyway(std::move(unsaved));
    if (quit) quitIdle(update);
}

Task<bool> QuitCoordinator::askToQuitAnyway(std::vector<UnsavedAtQuit::Entry> unsaved) {
    asking_ = true;
    services_.host.raise();
    const auto count = DiagnosticValue::integer(static_cast<std::int64_t>(unsaved.size()));
    Question<std::size_t> question(UnsavedAtQuit::prompt(unsaved), UnsavedAtQuit::stay);
    const std::size_t chosen = co_await services_.prompts.ask(std::move(question));
    asking_ = false;
    // The session's end went ahead meanwhile, without waiting for the answer.
    if (sessionEnding_ || stopping_ || ending_) co_return false;
    if (chosen != UnsavedAtQuit::quitAnyway) {
        services_.log.log(DiagnosticCategory::storage, "quit.cancelledUnsaved", DiagnosticLevel::info,
                          {{DiagnosticField::count, count}});
        co_return false;
    }
    services_.log.log(DiagnosticCategory::storage, "quit.unsavedDiscarded", DiagnosticLevel::warning,
                      {{DiagnosticField::count, count}});
    co_return true;
}

Task<void> QuitCoordinator::confirmThenStop(bool checkingAudio) {
    Question<std::size_t> question(confirmStopPrompt(checkingAudio), 1);
    const std::size_t chosen = co_await services_.prompts.ask(std::move(question));
    asking_ = false;
    if (stopping_) co_return;
    if (chosen != 0) {
        services_.log.log(DiagnosticCategory::capture, "quit.cancelledWhileRecording");
        co_return;
    }
    stopping_ = true;
    co_await stopThenQuit("confirmed");
}

Task<void> QuitCoordinator::stopThenQuit(ConstantText reason) {
    if (cancelUpdateBeforeStop_ && updates_) updates_->cancelStagedInstallForQuit();
    services_.log.log(DiagnosticCategory::capture, "quit.stoppingRecording",
                      {{DiagnosticField::reason, DiagnosticValue::token(reason)}});
    Completion<bool> finished;
    stopTask_.spawn(stopForQuit(finished));
    // When the limit passes first, the stop is stopped and the app ends all the same.
    const double allowed = stopLimitFor(sessionEnding_, services_.host.sessionLimit());
    DelayedCall limit(
        services_.loop, allowed, DelayedCall::Restart::never,
        [this, finished] {
            stopTask_.stopAll();
            finished.complete(false);
        },
        MainLoop::Precision::precise);
    limit.request();
    const bool inTime = co_await finished;
    if (!inTime) services_.log.log(DiagnosticCategory::capture, "quit.stopTimedOut", DiagnosticLevel::warning);
    model_->store().flushPendingSaves();
    if (!sessionEnding_) {
        std::vector<UnsavedAtQuit::Entry> unsaved = UnsavedAtQuit::entries(model_->store());
        if (!unsaved.empty()) {
            // The recording is stopped and saved: from here a quit is an idle one, and the
            // session's end does not wait for the answer.
            stopping_ = false;
            const bool quit = co_await askToQuitAnyway(std::move(unsaved));
            if (!quit) co_return;
        }
    }
    // A stop that ran out of time may still be finishing its files: the teardown waits for it.
    if (inTime && sessionEnding_) {
        services_.host.endAtOnce();
    } else {
        services_.host.terminate();
    }
}

double QuitCoordinator::stopLimitFor(bool sessionEnding, std::optional<double> sessionLimit) {
    if (!sessionEnding || !sessionLimit) return stopLimit;
    return std::min(stopLimit, std::max(0.5, *sessionLimit - sessionMargin));
}

Task<void> QuitCoordinator::installThenQuit() {
    co_await updates_->installAtQuit();
    services_.host.terminate();
}

Task<void> QuitCoordinator::stopForQuit(Completion<bool> finished) {
    co_await model_->stopForQuit();
    finished.complete(true);
}

}  // namespace nolt
