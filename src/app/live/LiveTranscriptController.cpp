/*
 * Runs live transcription for the microphone and the system audio, each with its own phase
 * machine, transcript and pipeline. Beginning or resuming starts pipelines, whose events are
 * posted back to the main loop; stopping lets them drain, waits for them or a timeout, then tears
 * everything down. Two counters let late work be recognized: a generation per source, raised at
 * each pipeline start and switch-off, and a session number raised at each begin. Posted work holds
 * the controller weakly, so it does nothing once the controller is gone.
 */
#include "app/live/LiveTranscriptController.h"

#include <algorithm>
#include <utility>

namespace nolt {

namespace {

using Source = AudioArtifact::Source;
using Phase = LiveTranscriptPhase::Kind;

// The order matters as well as the content: setCaptureMode compares this list with the active one
// as a whole.
std::vector<Source> sourcesFor(MeetingCaptureMode mode) {
    if (mode == MeetingCaptureMode::otherDevice) return {Source::microphone};
    return {Source::microphone, Source::system};
}

}  // namespace

// The full fixed set, whatever the capture mode; used where an inactive source's leftovers must be
// reached too.
const std::vector<AudioArtifact::Source>& LiveTranscriptController::sources() {
    static const std::vector<Source> all{Source::microphone, Source::system};
    return all;
}

LiveTranscriptController::LiveTranscriptController(Services services)
    : services_(std::move(services)), alive_(std::make_shared<LiveTranscriptController*>(this)) {
    state_.activeSources = sources();
    state_.preference = services_.defaults.get<bool>(enabledKey);
    publish();
}

LiveTranscriptController::~LiveTranscriptController() {
    // Goes first, so tasks already posted to the loop, or posted while the pipelines wind down,
    // find no controller to call.
    alive_.reset();
    services_.loop.cancel(watchdog_);
    services_.loop.cancel(finishTimer_);
    router_->removeAll();
    // Each pipeline's destructor cancels it and waits for its thread.
    pipelines_.clear();
    retired_.clear();
}

LiveTranscriptController::Action LiveTranscriptController::handle(const Source& source, const Event& event) {
    const auto found = state_.states.find(source);
    // Before the first begin there are no states, so events are dropped here instead of creating
    // one.
    if (found == state_.states.end()) return Action::none;
    return found->second.machine.handle(event);
}

std::int64_t LiveTranscriptController::generation(const Source& source) const {
    const auto found = generations_.find(source);
    // A start raises the counter before using it, so 0 never matches a started pipeline.
    return found == generations_.end() ? 0 : found->second;
}

LiveTranscriptPhase LiveTranscriptController::phase(const Source& source) const {
    const auto found = state_.states.find(source);
    return found == state_.states.end() ? LiveTranscriptPhase{} : found->second.machine.phase;
}

bool LiveTranscriptController::anyStopping() const {
    return std::ranges::any_of(sources(), [&](const Source& source) { return phase(source).is(Phase::stopping); });
}

// Retires the pipeline instead of destroying it, because its destructor would make the main thread
// wait for the worker. Retired ones whose thread is done are destroyed at a later cancel, or at
// this one if already finished.
void LiveTranscriptController::cancelPipeline(const Source& source) {
    const auto found = pipelines_.find(source);
    if (found == pipelines_.end()) return;
    found->second->cancel();
    retired_.push_back(std::move(found->second));
    pipelines_.erase(found);
    std::erase_if(retired_, [](const std::unique_ptr<LiveSourcePipeline>& pipeline) { return pipeline->done(); });
}

// Replaces whatever pipeline the source has. The caller moves the phase machine first; this method
// only supplies the generation, the handoff, the recognizer and the thread. Without an engine it
// leaves everything as it was.
void LiveTranscriptController::startPipeline(const Source& source) {
    if (!engine_) return;
    cancelPipeline(source);
    const std::int64_t started = ++generations_[source];
    SourceState& state = state_.states[source];
    // The new recognizer will not settle the old one's unfinished words; the final passages stay.
    state.transcript.volatilePassage.reset();
    auto handoff = std::make_shared<LiveAudioHandoff>(services_.configuration.capacity);
    lastDropped_[source] = 0;
    droppedSecondsSeen_[source] = 0;
    droppingChecks_[source] = 0;
    // Installed before the recognizer is made, so the router already has the new handoff during
    // that step.
    router_->install(handoff, source);
    ++state.pipelinesStarted;
    std::expected<std::unique_ptr<LiveRecognizer>, LivePauseReason> recognizer = engine_->makeRecognizer(source);
    if (!recognizer) {
        // Posted, as a recognizer made elsewhere would answer: the caller finishes its own step first.
        services_.loop.post([alive = std::weak_ptr(alive_), source, started, reason = recognizer.error()] {
            const std::shared_ptr<LiveTranscriptController*> self = alive.lock();
            // A restart or switch-off between the post and this turn has raised the generation,
            // which makes the failure stale. For example, a failure of start 3 is ignored once the
            // source is at 4.
            if (self && (*self)->generation(source) == started) (*self)->fail(source, reason);
        });
        return;
    }
    // Carries each event over to the main loop together with the source and generation it belongs
    // to. The loop is held by plain pointer, so it must outlive the pipelines.
    auto emit = [alive = std::weak_ptr(alive_), loop = &services_.loop, source, started](LivePipelineEvent event) {
        loop->post([alive, source, started, event = std::move(event)]() mutable {
            if (const std::shared_ptr<LiveTranscriptController*> self = alive.lock()) {
                (*self)->receive(std::move(event), source, started);
            }
        });
    };
    auto pipeline = std::make_unique<LiveSourcePipeline>(std::move(handoff), std::move(*recognizer),
                                                         services_.loop.clock(), std::move(emit));
    pipeline->run();
    pipelines_[source] = std::move(pipeline);
}

void LiveTranscriptController::startAll() {
    for (const Source& source : state_.activeSources) {
        const LiveTranscriptPhase current = phase(source);
        // Starts only sources at rest; one that is paused, starting, live or stopping keeps its
        // phase and pipeline.
        if (!state_.states.contains(source) || !(current.is(Phase::off) || current.is(Phase::stopped))) continue;
        handle(source, Event::of(Event::Kind::start));
        startPipeline(source);
    }
    startWatchdog();
}

void LiveTranscriptController::begin(Timestamp sessionStartedAt, std::string locale, MeetingCaptureMode captureMode) {
    // Pipelines of an earlier session are cancelled before its states are replaced below.
    tearDownAll();
    ++session_;
    // A stop still waiting from the earlier session can now finish; it sees the changed session
    // number and skips its own teardown.
    releaseFinishWaiters();
    state_.sessionStartedAt = sessionStartedAt;
    state_.isRecording = true;
    state_.activeSources = sourcesFor(captureMode);
    state_.states.clear();
    // Both sources get a state, even one the capture mode leaves out: resume skips a source
    // without one, so a later change of mode could not start it otherwise.
    for (const Source& source : sources()) state_.states[source] = SourceState{};
    state_.notices.clear();
    state_.availability.reset();
    engine_ = services_.engines.make(locale);
    if (!engine_) {
        state_.availability = LiveModelAvailability{LiveModelAvailability::Kind::unavailable, {}};
        publish();
        return;
    }
    publish();
    // Asked after this turn, as the engine's answer may take one.
    services_.loop.post([alive = std::weak_ptr(alive_), session = session_] {
        const std::shared_ptr<LiveTranscriptController*> self = alive.lock();
        if (!self) return;
        LiveTranscriptController& controller = **self;
        // Before this turn came, the recording may have stopped or another begin may have replaced
        // the session, so the answer would belong to something else.
        if (controller.session_ != session || !controller.state_.isRecording || !controller.engine_) return;
        const LiveModelAvailability availability = controller.engine_->checkAvailability();
        controller.state_.availability = availability;
        if (availability.kind == LiveModelAvailability::Kind::ready) {
            // A ready model does not start anything by itself; the switch must allow it.
            if (controller.switchAllows()) controller.startAll();
        } else if (controller.state_.preference == true) {
            // The missing model is shown as a pause only to someone who has turned the feature on;
            // otherwise only the availability changes.
            const LivePauseReason reason =
                availability.kind == LiveModelAvailability::Kind::unsupported
                    ? LivePauseReason{LivePauseReason::Kind::unsupportedLanguage, availability.language}
                    : LivePauseReason::of(LivePauseReason::Kind::modelMissing);
            for (const Source& source : controller.state_.activeSources) {
                const LiveTranscriptPhase current = controller.phase(source);
                if (current.is(Phase::off) || current.is(Phase::stopped))
                    controller.handle(source, Event::of(Event::Kind::start));
                controller.handle(source, Event::failed(reason));
                // No pipeline will read this source, so the router is given no handoff for it.
                controller.router_->install(nullptr, source);
            }
        }
        controller.publish();
    });
}

// Brings the active sources to a running state: paused ones resume, and those off or stopped
// start. Sources already starting or live are left alone unless restarting is true; a stopping one
// is left to finish in either case.
void LiveTranscriptController::resume(bool restarting) {
    if (!state_.isRecording || !engine_) return;
    for (const Source& source : state_.activeSources) {
        if (!state_.states.contains(source)) continue;
        const LiveTranscriptPhase current = phase(source);
        if (current.is(Phase::paused)) {
            handle(source, Event::of(Event::Kind::resume));
            startPipeline(source);
        } else if (current.is(Phase::off) || current.is(Phase::stopped)) {
            handle(source, Event::of(Event::Kind::start));
            startPipeline(source);
        } else if ((current.is(Phase::starting) || current.is(Phase::live)) && restarting) {
            // A fresh machine lets the source take a start event as if new; startPipeline then
            // cancels the running pipeline.
            state_.states[source].machine = {};
            handle(source, Event::of(Event::Kind::start));
            startPipeline(source);
        }
    }
    startWatchdog();
    publish();
}

// Ends one source without draining it. Its machine returns to the initial phase, while the
// transcript gathered so far is kept.
void LiveTranscriptController::switchOff(const Source& source) {
    // Makes a recognizer failure still posted from the last start fail its generation check.
    ++generations_[source];
    cancelPipeline(source);
    router_->install(nullptr, source);
    if (state_.states.contains(source)) state_.states[source].machine = {};
}

void LiveTranscriptController::setEnabled(bool enabled) {
    state_.preference = enabled;
    // Saved outside a recording too, where it is the only lasting effect.
    services_.defaults.set(enabledKey, enabled);
    if (state_.isRecording) {
        if (!enabled) {
            // Goes over both sources, so nothing of an inactive one is left behind.
            for (const Source& source : sources()) switchOff(source);
            stopWatchdog();
        } else if (engine_) {
            // Asked anew, as the answer may have changed since the recording began.
            state_.availability = engine_->checkAvailability();
            if (state_.availability->kind == LiveModelAvailability::Kind::ready) {
                // It publishes the state itself, hence the return.
                resume(false);
                return;
            }
        }
    }
    publish();
}

void LiveTranscriptController::setCaptureMode(MeetingCaptureMode captureMode) {
    const std::vector<Source> wanted = sourcesFor(captureMode);
    if (wanted == state_.activeSources) return;
    for (const Source& source : state_.activeSources) {
        // Only a source that drops out is ended. Going from both sources to the other device
        // switches the system audio off while the microphone's pipeline runs on without a break.
        if (std::ranges::find(wanted, source) == wanted.end()) switchOff(source);
    }
    // Set before resume, which works through this list.
    state_.activeSources = wanted;
    if (state_.isRecording && switchAllows() && state_.availability &&
        state_.availability->kind == LiveModelAvailability::Kind::ready) {
        resume(false);
        return;
    }
    publish();
}

// A coroutine that returns once the sources have finished or been forced to. A call for another
// session, or a second call for the same one, returns at once because the first has already
// cleared the recording flag.
Task<void> LiveTranscriptController::stop(std::int64_t session) {
    if (!state_.isRecording || session != session_) co_return;
    state_.isRecording = false;
    stopWatchdog();
    for (const Source& source : sources()) {
        if (!state_.states.contains(source)) continue;
        const Action action = handle(source, Event::of(Event::Kind::stop));
        // Only a machine that answers with finish has something to drain.
        if (action != Action::finish) continue;
        if (const auto found = pipelines_.find(source); found != pipelines_.end()) {
            found->second->finishInput();
        } else {
            // With no pipeline nobody would report the end, and the source would keep the stop
            // waiting until the timeout.
            handle(source, Event::of(Event::Kind::finished));
        }
    }
    // The drained pipelines' handoffs are already finished: the router only lets go of them.
    router_->removeAll();
    publish();
    if (!drains_) forceStop();
    if (anyStopping()) {
        Completion<void> finished;
        finishWaiters_.push_back(finished);
        // Bounds the wait: sources still stopping when it fires are failed and cancelled, which
        // lets the coroutine go on.
        finishTimer_ = services_.loop.after(services_.configuration.finishTimeout, MainLoop::Precision::coarse,
                                            [alive = std::weak_ptr(alive_), session] {
                                                const std::shared_ptr<LiveTranscriptController*> self = alive.lock();
                                                if (self && (*self)->session_ == session) (*self)->forceStop();
                                            });
        co_await finished;
        services_.loop.cancel(std::exchange(finishTimer_, 0));
    }
    // A new begin may have run during the wait, and a teardown now would cancel the new session's
    // pipelines.
    if (session_ == session) tearDownAll();
}

// Acts on a stop that is already waiting and, through the flag, on one that comes later.
void LiveTranscriptController::endWithoutDrain() {
    drains_ = false;
    if (anyStopping()) forceStop();
}

// Gives up on the sources still stopping: each is marked as stalled and loses its pipeline, with
// any results not yet delivered. Sources in other phases are untouched.
void LiveTranscriptController::forceStop() {
    finishTimer_ = 0;
    for (const Source& source : sources()) {
        if (!phase(source).is(Phase::stopping)) continue;
        handle(source, Event::failed(LivePauseReason::of(LivePauseReason::Kind::stalled)));
        cancelPipeline(source);
    }
    publish();
    resumeFinishWaitersIfDone();
}

void LiveTranscriptController::resumeFinishWaitersIfDone() {
    // One finished source is not enough; the wait goes on while the other is stopping.
    if (!anyStopping()) releaseFinishWaiters();
}

void LiveTranscriptController::releaseFinishWaiters() {
    // The list is emptied before any waiter is completed, so a coroutine that resumes and adds a
    // new waiter cannot disturb the loop.
    for (const Completion<void>& waiter : std::exchange(finishWaiters_, {})) waiter.complete();
}

// Lets go of pipelines, handoffs and drop counters but not of the source states, so rows() can
// still show the text after a stop.
void LiveTranscriptController::tearDownAll() {
    stopWatchdog();
    for (const Source& source : sources()) cancelPipeline(source);
    router_->removeAll();
    lastDropped_.clear();
    droppedSecondsSeen_.clear();
    droppingChecks_.clear();
}

// Merges copies of the transcripts with the notices and passes the row limit along; the stored
// state does not change.
std::vector<LiveTranscriptRow> LiveTranscriptController::rows() const {
    std::map<Source, LiveTranscript> transcripts;
    for (const auto& [source, state] : state_.states) transcripts.emplace(source, state.transcript);
    return LiveTranscriptRows::merge(transcripts, state_.notices, LiveTranscriptRows::kShownRows);
}

LiveTranscriptStatusLine LiveTranscriptController::statusLine() const {
    std::map<Source, LiveTranscriptPhase> phases;
    for (const auto& [source, state] : state_.states) phases.emplace(source, state.machine.phase);
    return LiveTranscriptRows::statusLine(phases, state_.availability, state_.activeSources);
}

LiveTranscriptPhase LiveTranscriptController::summaryPhase() const {
    std::map<Source, LiveTranscriptPhase> phases;
    for (const auto& [source, state] : state_.states) phases.emplace(source, state.machine.phase);
    return LiveTranscriptRows::summaryPhase(phases, state_.activeSources);
}

std::optional<LiveAudioHandoff::Counts> LiveTranscriptController::handoffCounts(const Source& source) const {
    const auto found = pipelines_.find(source);
    // Also the case after a failed recognizer start, where a handoff was installed but no pipeline
    // was stored.
    if (found == pipelines_.end()) return std::nullopt;
    return found->second->handoff().counts();
}

}  // namespace nolt
