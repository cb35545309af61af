// The live transcript controller's side that reacts to its pipelines: their events, the
// watchdog's checks, and the one failure path.
#include <algorithm>
#include <utility>

#include "app/live/LiveTranscriptController.h"
#include "core/diagnostics/DiagnosticLog.h"

namespace nolt {

namespace {

using Source = AudioArtifact::Source;
using Phase = LiveTranscriptPhase::Kind;

}  // namespace

// The generation captured when the pipeline started is compared with the source's present one, so
// a late event that was already posted cannot change the state of its successor.
void LiveTranscriptController::receive(LivePipelineEvent event, const Source& source, std::int64_t started) {
    // An event of a pipeline that was replaced, cancelled or switched off.
    if (!generations_.contains(source) || generation(source) != started) return;
    switch (event.kind) {
        case LivePipelineEvent::Kind::result: {
            const LiveTranscriptPhase current = phase(source);
            // Words still count while stopping, because the drain delivers the last ones then; in
            // other phases they are dropped.
            if (!(current.is(Phase::live) || current.is(Phase::stopping))) return;
            if (!hasWords(event.result.passage.text)) return;
            LiveTranscript& transcript = state_.states[source].transcript;
            transcript.apply(event.result.passage, event.result.isFinal);
            // Text the recognizer has settled past must not linger as tentative: settled through
            // 12.5, a volatile passage ending at 12.4 is removed and one ending at 12.6 stays.
            if (event.result.settledThrough && transcript.volatilePassage &&
                transcript.volatilePassage->end <= *event.result.settledThrough) {
                transcript.volatilePassage.reset();
            }
            break;
        }
        case LivePipelineEvent::Kind::failed: fail(source, event.reason); break;
        case LivePipelineEvent::Kind::ready:
            // Drops from the start-up are booked before the phase changes, so the watchdog's next
            // check does not take them for a live recognizer falling behind.
            accountDrops(source);
            handle(source, Event::of(Event::Kind::ready));
            break;
        case LivePipelineEvent::Kind::finished:
            // The state machine moves first, then the pipeline goes and the state is published, so
            // whoever waits for the stop finds the final state already visible.
            handle(source, Event::of(Event::Kind::finished));
            cancelPipeline(source);
            publish();
            resumeFinishWaitersIfDone();
            return;
    }
    publish();
}

// The handoff's counters are running totals, so the last seen values are kept per source and the
// difference is added: a total of 7 after 5 adds 2. The return value is that difference, which the
// watchdog uses as the drops since the previous look. Without a pipeline it is 0.
std::int64_t LiveTranscriptController::accountDrops(const Source& source) {
    const auto found = pipelines_.find(source);
    if (found == pipelines_.end()) return 0;
    const LiveAudioHandoff::Counts counts = found->second->handoff().counts();
    const std::int64_t added = counts.dropped - lastDropped_[source];
    lastDropped_[source] = counts.dropped;
    SourceState& state = state_.states[source];
    state.droppedBuffers += added;
    state.maxQueued = std::max(state.maxQueued, counts.maxQueued);
    state.droppedSeconds += std::max(0.0, counts.droppedSeconds - droppedSecondsSeen_[source]);
    droppedSecondsSeen_[source] = counts.droppedSeconds;
    return added;
}

// The failure path for both the pipelines' own failures and the watchdog's findings. The state
// machine chooses between restart and pause; this method only carries out its answer. In the log,
// reasons other than noResults share the token recognizerFailure, while the notice carries the
// reason's own sentence.
void LiveTranscriptController::fail(const Source& source, const LivePauseReason& reason) {
    // Two tokens only: never the transcript or the language.
    DiagnosticLog::event(DiagnosticCategory::transcription, "liveTranscript.failed", DiagnosticLevel::warning,
                         {{DiagnosticField::track, source == Source::microphone ? DiagnosticValue::token("microphone")
                                                                                : DiagnosticValue::token("system")},
                          {DiagnosticField::reason, reason.kind == LivePauseReason::Kind::noResults
                                                        ? DiagnosticValue::token("noResults")
                                                        : DiagnosticValue::token("recognizerFailure")}});
    // Read before the event is handled, since handling it can change the phase and the notice
    // below depends on the old one.
    const LiveTranscriptPhase before = phase(source);
    const Action action = handle(source, Event::failed(reason));
    const double at =
        state_.sessionStartedAt ? std::max(0.0, services_.loop.clock().now() - *state_.sessionStartedAt) : 0.0;
    const std::string label = LiveTranscriptRows::sourceLabel(source);
    auto addNotice = [&](std::string text) {
        // The list's size serves as the next number, which stays unique only as long as single
        // notices are never removed.
        state_.notices.push_back({static_cast<std::int64_t>(state_.notices.size()), at, std::move(text)});
    };
    if (action == Action::pause) {
        cancelPipeline(source);
        // Takes the source's receiver out of the router, so the capture no longer feeds a pipeline
        // that was just cancelled.
        router_->install(nullptr, source);
        // A failure during the drain ends the source without a notice, as the recording is
        // stopping anyway.
        if (!before.is(Phase::stopping)) {
            addNotice(label + ": live transcript paused. " + reason.message() + " Recording continues.");
        }
        publish();
        // A source that fails while draining counts as done too; without this a waiting stop would
        // have to sit out its time-out.
        resumeFinishWaitersIfDone();
        return;
    }
    if (action == Action::restart) {
        addNotice(label + ": live transcript restarted. " + reason.message() + " Recording continues.");
        startPipeline(source);
    }
    publish();
}

void LiveTranscriptController::startWatchdog() {
    if (watchdog_ != 0) return;
    // The timer fires once and is armed again after the checks, so checks never overlap. The
    // callback clears the stored id first; otherwise the guard above would see a running timer and
    // the watchdog would end after one round.
    watchdog_ = services_.loop.after(services_.configuration.watchdogInterval, MainLoop::Precision::coarse,
                                     [alive = std::weak_ptr(alive_)] {
                                         const std::shared_ptr<LiveTranscriptController*> self = alive.lock();
                                         if (!self) return;
                                         (*self)->watchdog_ = 0;
                                         (*self)->checkPipelines();
                                         (*self)->startWatchdog();
                                     });
}

void LiveTranscriptController::stopWatchdog() { services_.loop.cancel(std::exchange(watchdog_, 0)); }

void LiveTranscriptController::checkPipelines() {
    const Configuration& limits = services_.configuration;
    const double now = services_.loop.clock().monotonicSeconds();
    // Walks the fixed source list rather than the pipeline map, because a failure handled inside
    // the loop can remove or replace a pipeline. For the same reason nothing reads the found entry
    // after fail().
    for (const Source& source : sources()) {
        const auto found = pipelines_.find(source);
        if (found == pipelines_.end() || !generations_.contains(source)) continue;
        const std::int64_t started = generation(source);
        const std::int64_t added = accountDrops(source);
        const LiveSourcePipeline::Watch watch = found->second->watch();
        auto stillCurrent = [&] { return generation(source) == started; };
        // One call into the recognizer has lasted too long. Starting gets the longer limit because
        // the model loads then: with the defaults, 10 busy seconds are fine while starting but a
        // stall afterwards.
        if (watch.busySince &&
            now - *watch.busySince > (watch.busyStarting ? limits.startTimeoutSeconds : limits.stallSeconds)) {
            if (stillCurrent()) fail(source, LivePauseReason::of(LivePauseReason::Kind::stalled));
            continue;
        }
        const bool live = phase(source).is(Phase::live);
        // Silence is no failure, so sound must be recent, long enough and unanswered. With the
        // defaults, sound 1 second ago, 6 audible seconds without words and the last words 16
        // seconds ago fail the source; had the sound ended 2 seconds ago, it would be left alone.
        if (live && watch.lastAudibleAt && now - *watch.lastAudibleAt < 2 &&
            watch.audibleSecondsWithoutWords >= limits.minimumAudibleSeconds &&
            now - watch.lastWordsAt > limits.resultTimeoutSeconds) {
            if (stillCurrent()) fail(source, LivePauseReason::of(LivePauseReason::Kind::noResults));
            continue;
        }
        if (live && added >= 1) {
            // One check with drops may be a short hiccup; the second without a drop-free check
            // between them fails the source.
            if (++droppingChecks_[source] >= 2 && stillCurrent()) {
                fail(source, LivePauseReason::of(LivePauseReason::Kind::fellBehind));
            }
            continue;
        }
        // Reached when nothing was dropped or the source is not live, so the count covers
        // consecutive trouble only.
        droppingChecks_[source] = 0;
    }
    publish();
}

}  // namespace nolt
