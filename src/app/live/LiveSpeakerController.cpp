/*
 * Runs the speaker guesses as a state machine on the main loop. A start builds an engine and a
 * pipeline, whose events come back through post() to receive(); predictions fill the timeline,
 * from which refreshLabels() names the transcript's rows. A generation number ties events and
 * timers to the start they came from, and tearDown() raises it so that late ones are dropped.
 * Changes are made in state_ and reach the views when publish() copies it out.
 */
#include "app/live/LiveSpeakerController.h"

#include <algorithm>
#include <utility>

#include "app/live/VoiceClusteringLiveSpeakerEngine.h"

namespace nolt {

using Kind = LiveSpeakerController::Phase::Kind;

LiveSpeakerController::LiveSpeakerController(Services services)
    : services_(std::move(services)), alive_(std::make_shared<LiveSpeakerController*>(this)) {
    // The switch is remembered between runs; without a stored value it is off.
    state_.enabled = services_.defaults.get<bool>(enabledKey).value_or(false);
    state_.phase.kind = state_.enabled ? Kind::waiting : Kind::off;
    publish();
}

LiveSpeakerController::~LiveSpeakerController() {
    // Goes first: a pipeline thread may still post an event while the destructor waits for it, and
    // that event then finds no controller.
    alive_.reset();
    services_.loop.cancel(watchdog_);
    router_->removeAll();
    // The pipelines' destructors cancel them and wait for their threads.
}

bool LiveSpeakerController::follows(const LiveTranscriptRow& row) const {
    return row.kind == LiveTranscriptRow::Kind::passage && row.source == state_.source;
}

std::optional<std::string> LiveSpeakerController::label(const LiveTranscriptRow& row) const {
    if (!state_.enabled || !follows(row)) return std::nullopt;
    const auto times = rowTimes_.find(row.id);
    // Rows can change before the posted refresh runs. A row labelled for 3.0 to 5.0 that has grown
    // to 3.0 to 6.0 has no label until the refresh has judged its new span.
    if (times == rowTimes_.end() || times->second != std::pair(row.start, row.end)) return std::nullopt;
    const auto found = state_.labels.find(row.id);
    if (found == state_.labels.end()) return std::nullopt;
    return found->second;
}

void LiveSpeakerController::begin(const AudioArtifact::Source& source, LiveTranscription& transcript) {
    // Clears the session before, its labels and its row observation, and resets the flags set
    // below, so it has to come first.
    stop();
    isRecording_ = true;
    recordingPaused_ = false;
    state_.source = source;
    transcript_ = &transcript;
    // A burst of changes makes one refresh, after the change has been applied.
    rowsObservation_ = transcript.observeRows([this] {
        if (std::exchange(refreshPosted_, true)) return;
        services_.loop.post([alive = std::weak_ptr(alive_)] {
            const std::shared_ptr<LiveSpeakerController*> self = alive.lock();
            if (!self) return;
            (*self)->refreshPosted_ = false;
            (*self)->refreshLabels();
        });
    });
    // start() sets the phase without publishing it; the publish() below does that.
    if (state_.enabled) start(false);
    publish();
}

void LiveSpeakerController::forget() {
    timeline_.clear();
    names_.clear();
    rowTimes_.clear();
    state_.labels.clear();
}

void LiveSpeakerController::stop() {
    isRecording_ = false;
    recordingPaused_ = false;
    tearDown();
    rowsObservation_.reset();
    transcript_ = nullptr;
    forget();
    // The person's choice outlives the recording: enabled guesses wait for the next one.
    state_.phase = {state_.enabled ? Kind::waiting : Kind::off, {}};
    publish();
}

void LiveSpeakerController::switchSource(const AudioArtifact::Source& source) {
    if (source == state_.source) return;
    state_.source = source;
    if (state_.enabled) {
        // Used as a restart: the voices learned from the old source say nothing about the new one,
        // so the timeline, names and labels begin afresh.
        setEnabled(true, false);
    } else {
        publish();
    }
}

void LiveSpeakerController::setEnabled(bool enabled, bool allowDownload) {
    state_.enabled = enabled;
    services_.defaults.set(enabledKey, enabled);
    // Turning the guesses off withdraws the permission to fetch. A restart after a source switch
    // or a resume passes true and false, and leaves the permission as it was.
    if (!enabled || allowDownload) allowedAtNextStart_ = enabled;
    tearDown();
    forget();
    // Goes with the names cleared by forget(), so the next voice is Probable Speaker 1 again.
    nextName_ = 1;
    if (!enabled) {
        state_.phase = {Kind::off, {}};
    } else if (recordingPaused_) {
        // Switched on during a pause, the guesses wait; setRecordingPaused(false) comes back here
        // and starts them.
        state_.phase = {Kind::paused, kRecordingPaused};
    } else if (isRecording_) {
        start(allowDownload);
    } else {
        state_.phase = {Kind::waiting, {}};
    }
    publish();
}

void LiveSpeakerController::setRecordingPaused(bool paused) {
    recordingPaused_ = paused;
    // The flag above is kept even when the guesses are off, since setEnabled() reads it later.
    if (!state_.enabled || !isRecording_) return;
    if (paused) {
        pause(kRecordingPaused);
    } else {
        setEnabled(true, false);
    }
}

void LiveSpeakerController::tearDown() {
    // Events already posted by the old pipeline carry the old number, and receive() ignores them.
    ++generation_;
    router_->removeAll();
    services_.loop.cancel(watchdog_);
    watchdog_ = 0;
    // Destroying a pipeline joins its thread, so only those whose thread has finished its work are
    // freed here.
    std::erase_if(retired_, [](const std::unique_ptr<LiveSpeakerPipeline>& p) { return p->done(); });
    if (pipeline_) {
        pipeline_->cancel();
        // The thread may be deep in an engine call. Parking the pipeline spares the main loop the
        // wait; a later tearDown() or the destructor frees it.
        retired_.push_back(std::move(pipeline_));
    }
}

// Unlike setEnabled(), this keeps the timeline and names, so labels already shown stay on their
// rows.
void LiveSpeakerController::pause(const char* reason) {
    tearDown();
    state_.phase = {Kind::paused, reason};
    publish();
}

void LiveSpeakerController::start(bool allowDownload) {
    if (!isRecording_ || !state_.enabled) return;
    // No pipeline and no watchdog run after this return, so cooling down alone does not restart
    // the guesses. The permission to fetch is left unused for a later start.
    if (runsHot()) {
        state_.phase = {Kind::paused, kHot};
        return;
    }
    const bool fetch = allowDownload || std::exchange(allowedAtNextStart_, false);
    state_.phase = {Kind::preparing, {}};
    const std::uint64_t generation = ++generation_;
    // Called on the pipeline's thread, so it touches nothing of the controller: it posts the
    // event, and the check for a living controller happens on the loop.
    auto emit = [alive = std::weak_ptr(alive_), loop = &services_.loop, generation](LiveSpeakerPipelineEvent event) {
        loop->post([alive, generation, event = std::move(event)]() mutable {
            if (const std::shared_ptr<LiveSpeakerController*> self = alive.lock()) {
                (*self)->receive(std::move(event), generation);
            }
        });
    };
    std::unique_ptr<LiveSpeakerEngine> engine =
        services_.makeEngine ? services_.makeEngine() : std::make_unique<VoiceClusteringLiveSpeakerEngine>();
    pipeline_ = std::make_unique<LiveSpeakerPipeline>(std::move(engine), services_.configuration.capacity,
                                                      services_.loop.clock(), std::move(emit));
    pipeline_->run(fetch);
    scheduleWatchdog(generation, services_.loop.clock().monotonicSeconds());
}

void LiveSpeakerController::receive(LiveSpeakerPipelineEvent event, std::uint64_t generation) {
    // Drops events that were posted before a teardown or restart but arrive after it.
    if (generation != generation_ || !state_.enabled || !isRecording_) return;
    switch (event.kind) {
        case LiveSpeakerPipelineEvent::Kind::prediction:
            timeline_.append(event.start, event.frameSeconds, event.probabilities, event.epoch);
            refreshLabels();
            return;
        case LiveSpeakerPipelineEvent::Kind::failed: {
            const std::string reason = "Guesses paused: " + event.message;
            tearDown();
            state_.phase = {Kind::paused, reason};
            publish();
            return;
        }
        case LiveSpeakerPipelineEvent::Kind::ready:
            state_.phase = {Kind::live, {}};
            // Audio begins to flow to the engine here. What was recorded while it prepared is not
            // queued, and so does not count as dropped.
            if (pipeline_) router_->install(pipeline_->handoff(), state_.source);
            publish();
            return;
    }
}

void LiveSpeakerController::scheduleWatchdog(std::uint64_t generation, double startedAt) {
    const Configuration& c = services_.configuration;
    // A one-shot timer that sets the next one at its end. A pause returns before that, which ends
    // the chain.
    watchdog_ = services_.loop.after(
        c.watchdogInterval, MainLoop::Precision::coarse, [alive = std::weak_ptr(alive_), generation, startedAt] {
            const std::shared_ptr<LiveSpeakerController*> self = alive.lock();
            if (!self) return;
            LiveSpeakerController& controller = **self;
            if (generation != controller.generation_ || !controller.pipeline_) return;
            const Configuration& limits = controller.services_.configuration;
            const double now = controller.services_.loop.clock().monotonicSeconds();
            const std::optional<double> busy = controller.pipeline_->busySince();
            if (controller.runsHot()) {
                return controller.pause(kHot);
            }
            // startedAt is passed on unchanged from check to check, so this measures the whole
            // preparation: begun at 100 s, it is given up at the first check after 220 s.
            if (controller.state_.phase.kind == Kind::preparing && now - startedAt > limits.startTimeoutSeconds) {
                return controller.pause(kSlowStart);
            }
            // Two signs of falling behind: a single engine call that has lasted more than 5 s, or
            // more than 0.25 s of audio dropped in total since this pipeline was made.
            if ((busy && controller.state_.phase.kind == Kind::live && now - *busy > limits.stallSeconds) ||
                controller.pipeline_->handoff()->counts().droppedSeconds > limits.droppedSeconds) {
                return controller.pause(kBehind);
            }
            controller.scheduleWatchdog(generation, startedAt);
        });
}

// Builds both maps anew from the current rows, so rows that have left the transcript lose their
// entries. Runs after row changes and after each prediction, since either can settle a label.
void LiveSpeakerController::refreshLabels() {
    if (!state_.enabled || !isRecording_ || !transcript_) return;
    std::vector<LiveTranscriptRow> rows = transcript_->rows();
    std::erase_if(rows, [&](const LiveTranscriptRow& row) { return !follows(row); });
    std::map<std::string, std::string> labels;
    std::map<std::string, std::pair<double, double>> times;
    for (const LiveTranscriptRow& row : rows) {
        const std::pair span(row.start, row.end);
        const auto stored = rowTimes_.find(row.id);
        // A row whose times have not changed carries its label over, in case the timeline has no
        // answer for it now. A row with new times gets no such fallback.
        if (stored != rowTimes_.end() && stored->second == span) {
            times.emplace(row.id, span);
            if (const auto kept = state_.labels.find(row.id); kept != state_.labels.end()) labels.insert(*kept);
        }
        const std::optional<std::string> voice = timeline_.voice(row.start, row.end);
        // Without a voice the row keeps what was carried over above, or stays unlabelled.
        if (!voice) continue;
        if (*voice == LiveSpeakerTimeline::kUnassigned) {
            labels[row.id] = "Unassigned voice";
        } else {
            auto name = names_.find(*voice);
            if (name == names_.end()) {
                // A new voice beyond 512 names pauses the guesses. The return leaves the stored
                // maps as they were, so the labels shown do not change.
                if (names_.size() >= kMaxVoices) return pause(kTooMany);
                // Numbers follow the order in which voices are first met: the first is 1, the
                // second 2, and the first is 1 again when it returns.
                name = names_.emplace(*voice, nextName_++).first;
            }
            labels[row.id] = "Probable Speaker " + std::to_string(name->second);
        }
        times[row.id] = span;
    }
    // Times and labels are replaced together, because label() trusts a label only while the stored
    // times match the row.
    rowTimes_ = std::move(times);
    state_.labels = std::move(labels);
    publish();
}

}  // namespace nolt
