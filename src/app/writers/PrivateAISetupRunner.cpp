/*
 * Drives a setup as a chain of coroutines on the main loop. start() plans the steps and resume()
 * spawns a pass, which takes the steps in order through perform() and publishes each outcome.
 * Every pass carries the generation number it was started with, and after a wait it compares that
 * number with generation_ before changing steps or phase. Actions run in work_ and passes in
 * pass_, so stopping a pass leaves its action running. Progress comes back through report(), which
 * applies the same generation test on the loop.
 */
#include "app/writers/PrivateAISetupRunner.h"

#include <algorithm>
#include <cmath>
#include <stop_token>
#include <utility>

#include "app/writers/OllamaPullProgress.h"
#include "app/writers/PrivateSetupPlanner.h"
#include "core/async/Awaitables.h"
#include "core/async/Completion.h"

namespace nolt {

namespace {

using Case = PrivateSetupStep::Kind::Case;
using Done = PrivateSetupActions::Done;

// The error that stands for a stop; runRemaining recognises it with isCancelled() and shows a
// cancelled phase instead of a failed one.
AIError stopped() { return AIError::transport(HTTPError::of(HTTPError::Kind::cancelled)); }

// Cuts off instead of rounding, so 0.999 reads 99 and 100 is not shown early.
std::string percent(double fraction) { return std::to_string(static_cast<long long>(std::trunc(fraction * 100))); }

constexpr const char* kCheckingSystemSpeech = "Checking the system speech model\u2026";

// Holds the action in a task of its own and passes its result to whoever waits on `done`, even if
// that waiter has already gone.
Task<void> deliver(Task<Done> action, Completion<Done> done) {
    Done result = co_await std::move(action);
    done.complete(std::move(result));
}

}  // namespace

PrivateAISetupRunner::PrivateAISetupRunner(MainLoop& loop, PrivateSetupActions& actions)
    : loop_(loop), actions_(actions), work_(loop), pass_(loop) {}

// Reports still queued on the loop share this flag and return when they find it false, before they
// use the runner.
PrivateAISetupRunner::~PrivateAISetupRunner() { *alive_ = false; }

// reset() comes first because resume() does nothing while the phase is running. It also makes an
// earlier pass stale before the new steps are published.
void PrivateAISetupRunner::start(const LocalAIPlan& plan, const std::optional<LocalWriterOption>& writer) {
    reset();
    steps.set(PrivateSetupPlanner::steps(plan, writer));
    transcription_ = plan.transcription;
    writer_ = writer ? std::optional(PrivateSetupPlanner::writerChoice(*writer)) : std::nullopt;
    resume();
}

void PrivateAISetupRunner::resume() {
    // A plan without steps therefore stays idle and never reaches onReady.
    if (phase.get().kind == Phase::Case::running || steps.get().empty()) return;
    phase.set({Phase::Case::running, {}});
    // A fresh number for each pass. On a new runner, start() raises it to 1 in reset() and to 2
    // here, so the first pass runs as 2.
    const std::int64_t generation = ++generation_;
    pass_.spawn(runRemaining(generation));
}

void PrivateAISetupRunner::cancel() {
    // Only asks the pass to stop. The generation stays the same, so the pass can still put its
    // step back to pending and set the cancelled phase itself; until it does, the phase remains
    // running and resume() is ignored.
    if (phase.get().kind == Phase::Case::running) pass_.stopAll();
}

void PrivateAISetupRunner::reset() {
    pass_.stopAll();
    // Unlike cancel(), this makes the pass stale, so its late finishCancelled() cannot overwrite
    // the idle phase set below.
    ++generation_;
    steps.set({});
    phase.set({});
}

void PrivateAISetupRunner::setState(std::size_t index, State state) {
    // The list is copied, changed and set again, so that a change of one step is published like
    // any other.
    std::vector<PrivateSetupStep> changed = steps.get();
    if (index >= changed.size()) return;
    changed[index].state = std::move(state);
    steps.set(std::move(changed));
}

Task<void> PrivateAISetupRunner::runRemaining(std::int64_t generation) {
    const std::size_t count = steps.get().size();
    for (std::size_t index = 0; index < count; ++index) {
        // Skips what earlier passes finished, and also a model step that the runtime check marked
        // as done ahead of its turn.
        if (steps.get()[index].state.kind == State::Case::done) continue;
        const bool stoppedBefore = co_await cancelled();
        if (stoppedBefore) {
            finishCancelled(index, generation);
            co_return;
        }
        auto outcome = co_await perform(index, generation);
        if (!outcome) {
            const bool stoppedNow = co_await cancelled();
            // Any error counts as a cancellation if the current pass has been stopped, so a
            // download that breaks off during a stop is not shown as failed. For a stale pass,
            // finishCancelled() does nothing.
            if (outcome.error().isCancelled() || (generation == generation_ && stoppedNow)) {
                finishCancelled(index, generation);
                co_return;
            }
            if (generation != generation_) co_return;
            const std::string message = outcome.error().message();
            setState(index, State::failed(message));
            phase.set({Phase::Case::failed, message});
            co_return;
        }
        // After a reset the list may be empty or hold other steps, so `index` no longer has a
        // meaning for this pass.
        if (generation != generation_) co_return;
        // Needing the person is a normal outcome, not an error. The step is left not done, so the
        // next resume() performs it again.
        if (outcome->kind == State::Case::needsAction) {
            setState(index, *outcome);
            phase.set({Phase::Case::needsAction, outcome->text});
            co_return;
        }
        setState(index, std::move(*outcome));
    }
    if (generation != generation_) co_return;
    phase.set({Phase::Case::ready, {}});
    // Called last, when the steps and the phase already show the finished setup.
    if (transcription_ && onReady) onReady(*transcription_, writer_);
}

void PrivateAISetupRunner::finishCancelled(std::size_t index, std::int64_t generation) {
    if (generation != generation_ || index >= steps.get().size()) return;
    // A step that is already done keeps its state; an interrupted one becomes pending so that the
    // next pass picks it up.
    if (steps.get()[index].state.kind != State::Case::done) setState(index, State::pending());
    phase.set({Phase::Case::cancelled, {}});
}

void PrivateAISetupRunner::report(std::size_t index, std::int64_t generation, std::string text,
                                  std::optional<double> fraction) {
    // The closure keeps its own share of the flag and tests it before reading any member. The
    // generation is compared only when the closure runs, since the pass may have been replaced
    // while it was queued.
    loop_.post([this, alive = alive_, index, generation, text = std::move(text), fraction]() mutable {
        if (!*alive || generation != generation_ || index >= steps.get().size()) return;
        // A report that arrives after its step has ended must not turn a done, failed or pending
        // step back to running.
        if (steps.get()[index].state.kind != State::Case::running) return;
        setState(index, State::running(std::move(text), fraction));
    });
}

Task<Done> PrivateAISetupRunner::cancellable(Task<Done> action) {
    Completion<Done> done;
    // Spawned in work_ instead of awaited directly, so that stopping the pass does not stop the
    // action.
    work_.spawn(deliver(std::move(action), done));
    const std::stop_token stop = co_await stopToken();
    // Wakes the wait below as soon as a stop is requested. If the stop came before this line, the
    // callback runs at once during construction.
    std::stop_callback onStop(stop, [done] { done.complete(std::unexpected(stopped())); });
    Done result = co_await done;
    const bool stoppedMeanwhile = co_await cancelled();
    // A success that coincides with a stop is reported as stopped, so the step returns to pending
    // and its action is run again on resume.
    if (result && stoppedMeanwhile) co_return std::unexpected(stopped());
    co_return result;
}

Task<std::expected<PrivateSetupStep::State, AIError>> PrivateAISetupRunner::perform(std::size_t index,
                                                                                    std::int64_t generation) {
    // Copied, because the list is replaced by each setState() during the waits below.
    const PrivateSetupStep::Kind kind = steps.get()[index].kind;
    if (kind.kind == Case::writerRuntime) {
        setState(index, State::running("Looking for Ollama\u2026"));
        const LocalRuntimeStatus status = co_await actions_.writerRuntimeStatus();
        // The status is awaited directly, so a reset may have happened meanwhile; without this
        // test the loop below could mark a step of a newer plan.
        if (generation != generation_) co_return std::unexpected(stopped());
        if (status.kind == LocalRuntimeStatus::Kind::notInstalled) {
            co_return State::needsAction("Install Ollama, open it, then choose Continue setup.");
        }
        if (status.kind == LocalRuntimeStatus::Kind::notRunning) {
            co_return State::needsAction("Open Ollama, then choose Continue setup.");
        }
        // A model the service already has needs no download.
        const std::vector<PrivateSetupStep>& current = steps.get();
        // With the runtime check at index 1 and an installed model at index 2, step 2 becomes done
        // here and runRemaining() goes on to step 3. The loop ends right after setState(), which
        // replaces the list being read.
        for (std::size_t other = 0; other < current.size(); ++other) {
            if (current[other].kind.kind == Case::writerModel &&
                std::ranges::find(status.models, current[other].kind.name) != status.models.end()) {
                setState(other, State::done("Already downloaded"));
                break;
            }
        }
        co_return State::done("Running");
    }

    // The other kinds: a start text, the action, and what a success reads.
    auto textProgress = [this, index, generation](std::string (*format)(const std::string&, std::optional<double>)) {
        // Returns the callback given to an action. It captures the step and generation by value,
        // so reports that come after the pass has ended still carry their old number and are
        // dropped.
        return [this, index, generation, format](const std::string& text, std::optional<double> fraction) {
            report(index, generation, format(text, fraction), fraction);
        };
    };
    std::string startText = "Starting download\u2026";
    std::string doneText;
    std::optional<Task<Done>> action;
    switch (kind.kind) {
        case Case::transcription:
            startText = "Preparing\u2026 the first download can take a few minutes.";
            doneText = "Ready";
            action.emplace(actions_.prepareTranscription(kind.choice));
            break;
        case Case::systemSpeechAnalyzer: {
            startText = kCheckingSystemSpeech;
            doneText = "Ready";
            auto progress = [this, index, generation](std::optional<double> fraction) {
                std::string text = fraction ? "Downloading the system speech model\u2026 " + percent(*fraction) + "%"
                                            : kCheckingSystemSpeech;
                report(index, generation, std::move(text), fraction);
            };
            action.emplace(actions_.prepareSystemSpeechAnalyzer(std::move(progress)));
            break;
        }
        case Case::writerModel:
            doneText = "Downloaded";
            action.emplace(actions_.downloadWriter(
                kind.name, textProgress(+[](const std::string& status, std::optional<double> fraction) {
                    return OllamaPullProgress::plainStatus(status) +
                           (fraction ? " " + percent(*fraction) + "%" : std::string());
                })));
            break;
        case Case::embeddedModel:
            doneText = "Downloaded and checked";
            action.emplace(actions_.downloadEmbedded(
                kind.name, textProgress(+[](const std::string& message, std::optional<double> fraction) {
                    // A fraction of 0.5 adds " (50%)" to the message.
                    return message + (fraction ? " (" + percent(*fraction) + "%)" : std::string());
                })));
            break;
        case Case::verify:
            startText = "Writing a short test note\u2026";
            doneText = "Works on this computer";
            action.emplace(actions_.verifyWriter(kind.choice));
            break;
        // Has returned above, so `action` holds a task whenever the switch is left.
        case Case::writerRuntime: break;
    }
    setState(index, State::running(std::move(startText)));
    Task<Done> started = std::move(*action);
    Done done = co_await cancellable(std::move(started));
    if (!done) co_return std::unexpected(std::move(done.error()));
    co_return State::done(std::move(doneText));
}

}  // namespace nolt
