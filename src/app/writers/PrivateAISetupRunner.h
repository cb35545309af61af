// Runs the steps of a private AI setup (PrivateSetupPlanner) one after another, publishing each
// step's state and an overall phase for the setup screen. A pass stops at the first step that
// fails or needs the person; resume() starts a new pass from the first step not done yet; once
// every step is done the owner hears the transcription and writer choices (onReady), to store
// them as this computer's choices.
//
// A pass replaced by reset() or a new start changes nothing any more: its generation is stale.
// The step's action it started runs on to its own end in the background (a download is not
// thrown away half-way), but its progress and result are dropped. The waiting pass, by
// contrast, ends at once when it is stopped.
//
// Threads: the main thread only; progress reported on other threads is posted to the loop.
// The actions must outlive the runner.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/Published.h"
#include "app/speech/LocalAIPlan.h"
#include "app/writers/PrivateSetupActions.h"
#include "app/writers/PrivateSetupStep.h"
#include "core/async/MainLoop.h"
#include "core/async/TaskScope.h"

namespace nolt {

class PrivateAISetupRunner {
public:
    struct Phase {
        enum class Case {
            idle,  // nothing runs: at first and after reset()
            running,
            needsAction,  // `text`: what the stopping step needs the person to do
            failed,       // `text`: the failed step's error
            cancelled,    // the pass was stopped from outside; the interrupted step is pending again
            ready,        // every step is done
        };
        Case kind = Case::idle;
        std::string text;

        bool operator==(const Phase&) const = default;
    };
    using OnReady = std::function<void(const ModelChoice& transcription, const std::optional<ModelChoice>& writer)>;

    PrivateAISetupRunner(MainLoop& loop, PrivateSetupActions& actions);
    ~PrivateAISetupRunner();
    PrivateAISetupRunner(const PrivateAISetupRunner&) = delete;
    PrivateAISetupRunner& operator=(const PrivateAISetupRunner&) = delete;

    Published<std::vector<PrivateSetupStep>> steps;
    Published<Phase> phase{Phase{}};
    // Set once by the owner; told the choices when a pass completes.
    OnReady onReady;

    // Resets, plans the steps for `plan` and `writer`, and runs them.
    void start(const LocalAIPlan& plan, const std::optional<LocalWriterOption>& writer);
    // A new pass over the steps not done yet; nothing while a pass runs or without steps.
    void resume();
    // Drops the run: no steps, idle, and the running pass made stale.
    void reset();
    // Stops the running pass (the panel's "Pause download" and "Cancel"): its step is pending
    // again and the phase cancelled; a download keeps what it has on disk.
    void cancel();

private:
    using State = PrivateSetupStep::State;

    Task<void> runRemaining(std::int64_t generation);
    Task<std::expected<State, AIError>> perform(std::size_t index, std::int64_t generation);
    // Waits for the action, which runs on in its own task; ends at once when the pass stops.
    Task<PrivateSetupActions::Done> cancellable(Task<PrivateSetupActions::Done> action);
    void finishCancelled(std::size_t index, std::int64_t generation);
    void setState(std::size_t index, State state);
    // A progress report from any thread: applied on the loop while its step still runs in
    // the current pass.
    void report(std::size_t index, std::int64_t generation, std::string text, std::optional<double> fraction);

    MainLoop& loop_;
    PrivateSetupActions& actions_;
    std::optional<ModelChoice> transcription_;
    std::optional<ModelChoice> writer_;
    std::int64_t generation_ = 0;
    // Shared with progress reports posted from other threads: false once the runner is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // Actions outlive the pass that started them; passes go first when the runner goes.
    TaskScope work_;
    TaskScope pass_;
};

}  // namespace nolt
