/*
 * Takes a run from start() to the saved artifacts. The journal is opened and flushed before the
 * sources start; after that, buffers arrive on the capture queue, where each accepted one is
 * measured, placed on the timeline, handed to its source's writer, journaled and shown to the live
 * tap. stop() halts the sources first, takes the writers away on the queue, finishes them on the
 * caller's thread, then returns to the queue to close the timeline and after it the journal. Run
 * times are seconds since health_.startedAt, so that value must be set before anything calls
 * elapsed().
 */
#include "app/capture/AudioCapture.h"

#include <algorithm>
#include <cmath>

#include "app/capture/SystemAudioEngineName.h"
#include "core/base/MutexLock.h"

namespace nolt {

namespace {

// The engine by the name Settings gives it (displayName), which the report a person sends
// repeats; log values are literals.
DiagnosticValue engineValue(ResolvedSystemAudioEngine engine) {
    return engine == ResolvedSystemAudioEngine::applicationAudio ? DiagnosticValue::token("Other apps only (beta)")
                                                                 : DiagnosticValue::token("Standard");
}

}  // namespace

std::shared_ptr<AudioCapture> AudioCapture::make(Options options, Environment environment) {
    // The constructor is private, so std::make_shared could not reach it; shared ownership is
    // required because weak_from_this() and shared_from_this() are used throughout.
    return std::shared_ptr<AudioCapture>(new AudioCapture(std::move(options), environment));
}

AudioCapture::AudioCapture(Options options, Environment environment)
    : options_(std::move(options)), environment_(environment), sessionID_(UUID::random().text()) {
    // Gives elapsed() an origin even before start(), which takes a new one.
    health_.startedAt = environment_.clock.now();
    health_.sessionID = sessionID_;
}

AudioCapture::~AudioCapture() {
    if (heartbeatTimer_) environment_.queue.cancel(*heartbeatTimer_);
}

double AudioCapture::elapsed() const { return environment_.clock.now() - health_.startedAt; }

std::expected<void, CaptureStartError> AudioCapture::start() {
    onQueue([this] {
        // The run's zero is taken again here, so time between construction and start() is not
        // counted. A fresh CaptureHealth loses the session identifier, which is why it is put
        // back.
        health_ = CaptureHealth{};
        health_.startedAt = environment_.clock.now();
        health_.sessionID = sessionID_;
        timeline_ = CaptureTimelineBuilder{};
    });
    if (auto made = environment_.files.createFolder(options_.directory); !made)
        return std::unexpected(CaptureSourceError{made.error().message(), {}});
    // The pointer is copied out on the queue and flushed on the caller's thread: the start line is
    // written before any source runs, and the queue is not held up by the disk.
    std::shared_ptr<CaptureJournal> journal = onQueue([this] {
        beginJournal();
        return journal_;
    });
    journal->flush();

    if (auto started = startWithFallbacks(); !started) {
        discardFailedStart();
        return started;
    }

    // After a fallback the running plan differs from options_.plan, so the health and the log must
    // describe activePlan_.
    const CapturePlan plan = onQueue([this] { return activePlan_.value_or(options_.plan); });
    // True only if the plan asks for voice processing and a running source reports it active;
    // asking alone is not enough. sources_ is read here, outside the queue, because it belongs to
    // the caller's thread.
    const bool echoReduction =
        plan.microphone.isVoiceProcessingEngine() &&
        std::ranges::any_of(sources_, [](const auto& source) { return source->voiceProcessingActive() == true; });
    onQueue([&] {
        health_.systemAudioEngine =
            plan.recordsSystemAudio ? std::optional<std::string>(storedText(plan.system)) : std::nullopt;
        health_.systemAudioFallback = fallback_ ? std::optional(fallback_->notice()) : std::nullopt;
        health_.microphoneOnly = !plan.recordsSystemAudio;
        health_.echoReduction = echoReduction;
        // No fallback means the first plan ran; a fallback of any kind but standardEngine is
        // logged as microphoneOnly.
        const DiagnosticValue result = !fallback_ ? DiagnosticValue::token("asPlanned")
                                       : fallback_->kind == SystemAudioFallback::Kind::standardEngine
                                           ? DiagnosticValue::token("fellBack")
                                           : DiagnosticValue::token("microphoneOnly");
        environment_.log.log(DiagnosticCategory::capture, "systemAudio.engine",
                             {{DiagnosticField::engine, engineValue(plan.system)},
                              {DiagnosticField::echoReduction, DiagnosticValue::boolean(echoReduction)},
                              {DiagnosticField::result, result}});
        recording_ = true;
        scheduleHeartbeat();
    });
    return {};
}

void AudioCapture::scheduleHeartbeat() {
    std::weak_ptr<AudioCapture> weak = weak_from_this();
    // Each timer fires once and arms the next one. The weak pointer keeps a waiting timer from
    // prolonging the run's life.
    heartbeatTimer_ = environment_.queue.after(CaptureJournal::heartbeatSeconds, MainLoop::Precision::precise, [weak] {
        std::shared_ptr<AudioCapture> self = weak.lock();
        // stop() clears heartbeatTimer_, so a callback that was already due neither writes a line
        // nor arms another timer.
        if (!self || !self->heartbeatTimer_) return;
        self->journalChanges(self->elapsed(), false);
        self->scheduleHeartbeat();
    });
}

std::vector<AudioArtifact> AudioCapture::stop() {
    // Read before the sources stop, so the time they take to stop does not lengthen the run.
    const double stoppedAt = onQueue([this] { return elapsed(); });
    stopSources();
    // Setting stopped_ and taking the writers is one step on the queue. If a buffer could run
    // between the two, writer() would open a new file that nobody finishes.
    auto writers = onQueue([this] {
        recording_ = false;
        stopped_ = true;
        if (heartbeatTimer_) environment_.queue.cancel(*heartbeatTimer_);
        heartbeatTimer_.reset();
        return std::move(writers_);
    });
    // No source ever got as far as a writer, but the timeline and the journal still need their
    // endings.
    if (writers.empty()) {
        onQueue([&] {
            finishTimeline(stoppedAt, {});
            finishJournal();
        });
        return {};
    }

    const std::vector<ClosedSegment> closed = finishWriters(writers);
    // Read once every writer is finished: finishing can fail too.
    std::vector<std::optional<std::string>> failures;
    for (const auto& [source, writer] : writers) failures.push_back(writer->failureReason());
    std::vector<AudioArtifact> saved;
    std::set<std::string> savedPaths;
    for (const ClosedSegment& segment : closed) {
        if (!segment.saved) continue;
        saved.push_back(segment.artifact);
        savedPaths.insert(segment.artifact.relativePath);
    }
    onQueue([&] {
        // A segment the writer reported closed is journaled once, whichever report comes first.
        for (const ClosedSegment& segment : closed) journalSegmentClose(segment);
        // The first error is kept: a writer's failure does not replace a stream error already in
        // the health.
        for (const auto& failure : failures)
            if (failure && !health_.streamError) health_.streamError = failure;
        // The order matters: journalSegmentClose() above fills salvagedSeconds_, which
        // finishTimeline() reads, and finishJournal() compares its lines with the finished
        // timeline in health_.
        finishTimeline(stoppedAt, savedPaths);
        finishJournal();
    });
    // Writers finish source by source, so the list is regrouped: (1, a), (2, a), (1, b) becomes
    // (1, a), (1, b), (2, a).
    std::ranges::stable_sort(saved, [](const AudioArtifact& a, const AudioArtifact& b) {
        if (a.segment != b.segment) return a.segment < b.segment;
        return a.source.rawValue < b.source.rawValue;
    });
    return saved;
}

std::vector<ClosedSegment> AudioCapture::finishWriters(std::map<Source, std::unique_ptr<SegmentWriter>>& writers) {
    std::vector<ClosedSegment> closed;
    for (auto& [source, writer] : writers) {
        std::vector<ClosedSegment> finished = writer->finish();
        closed.insert(closed.end(), finished.begin(), finished.end());
    }
    return closed;
}

// savedPaths names the files whose writers reported them saved; it is empty when the run kept
// none.
void AudioCapture::finishTimeline(double stoppedAt, const std::set<std::string>& savedPaths) {
    health_.timeline = timeline_.finish(stoppedAt, savedPaths, salvagedSeconds_);
}

void AudioCapture::pause() {
    onQueue([this] {
        // Does nothing after a failed start, during a pause or after stop(), so a repeated call
        // cannot move pausedAt.
        if (!accepting_ || paused_ || stopped_) return;
        paused_ = true;
        const Timestamp now = environment_.clock.now();
        const double at = now - health_.startedAt;
        health_.pausedAt = now;
        timeline_.pause(at);
        // Ends the open files at the pause; their closing reports are posted and journaled after
        // this step.
        for (auto& [source, writer] : writers_) writer->closeOpenSegment();
        health_.timeline = timeline_.timeline();
        // Passing true writes a heartbeat line at once instead of waiting for the interval to
        // pass.
        journalChanges(at, true);
        environment_.log.log(DiagnosticCategory::capture, "recording.paused",
                             {{DiagnosticField::sinceStartSeconds, DiagnosticValue::seconds(at)}});
    });
}

void AudioCapture::resume() {
    onQueue([this] {
        if (!paused_) return;
        paused_ = false;
        const Timestamp now = environment_.clock.now();
        const double at = now - health_.startedAt;
        // Must be read before health_.resume(now) ends the pause it measures.
        const double pauseSeconds = health_.currentPauseSeconds(now);
        health_.resume(now);
        timeline_.resume(at);
        health_.timeline = timeline_.timeline();
        journalChanges(at, true);
        environment_.log.log(DiagnosticCategory::capture, "recording.resumed",
                             {{DiagnosticField::sinceStartSeconds, DiagnosticValue::seconds(at)},
                              {DiagnosticField::durationSeconds, DiagnosticValue::seconds(pauseSeconds)}});
    });
}

CaptureHealth AudioCapture::snapshot() {
    return onQueue([this] {
        CaptureHealth copy = health_;
        copy.snapshotAt = environment_.clock.now();
        return copy;
    });
}

void AudioCapture::setLiveAudioTap(LiveTap tap) {
    onQueue([&] { liveTap_ = std::move(tap); });
}

void AudioCapture::setSegmentSavedHandler(SegmentSavedHandler handler) {
    MutexLock lock(callbackLock_);
    // An empty handler is stored as null. journalSegmentClose() copies the shared pointer, so a
    // handler replaced meanwhile stays alive until its last pending call is done.
    segmentSavedHandler_ = handler ? std::make_shared<SegmentSavedHandler>(std::move(handler)) : nullptr;
}

std::optional<CapturePlan> AudioCapture::activePlan() {
    return onQueue([this] { return activePlan_; });
}

std::optional<SystemAudioFallback> AudioCapture::fallback() {
    return onQueue([this] { return fallback_; });
}

void AudioCapture::append(const CaptureBuffer& buffer, const Source& source) {
    // The run's state has no lock of its own; being on the queue is its only protection, so a call
    // from another thread ends the process rather than race.
    if (!environment_.queue.isCurrent()) std::abort();  // a source broke the delivery contract
    appendOnQueue(buffer, source);
}

void AudioCapture::sourceFailed(std::string message) {
    std::weak_ptr<AudioCapture> weak = weak_from_this();
    // Posted, so a source may report from its own thread without waiting. The time of the error is
    // therefore when this body runs, and the newest message replaces an earlier one.
    environment_.queue.post([weak, message = std::move(message)] {
        std::shared_ptr<AudioCapture> self = weak.lock();
        if (!self) return;
        const double at = self->elapsed();
        self->health_.streamError = message;
        self->timeline_.recordStreamError(message, at);
        self->health_.timeline = self->timeline_.timeline();
        self->journalChanges(at, true);
    });
}

void AudioCapture::systemAudioIssue(std::optional<std::string> message) {
    std::weak_ptr<AudioCapture> weak = weak_from_this();
    environment_.queue.post([weak, message = std::move(message)] {
        // An empty message clears an issue reported before.
        if (std::shared_ptr<AudioCapture> self = weak.lock()) self->health_.systemAudioIssue = message;
    });
}

// Makes the writer at the source's first placed buffer, so a source that delivers nothing leaves
// no writer behind.
SegmentWriter& AudioCapture::writer(const Source& source) {
    auto found = writers_.find(source);
    if (found != writers_.end()) return *found->second;
    std::unique_ptr<SegmentWriter> made = options_.writers(source, options_.directory, sessionID_);
    std::weak_ptr<AudioCapture> weak = weak_from_this();
    made->setOnClosed([weak](const ClosedSegment& closed) {
        std::shared_ptr<AudioCapture> self = weak.lock();
        if (!self) return;
        // Posted even if the writer reports from the queue itself: the step under way then
        // journals the segment's opening before its closing line is written.
        self->environment_.queue.post([weak, closed] {
            if (std::shared_ptr<AudioCapture> capture = weak.lock()) capture->journalSegmentClose(closed);
        });
    });
    return *writers_.emplace(source, std::move(made)).first->second;
}

void AudioCapture::appendOnQueue(const CaptureBuffer& buffer, const Source& source) {
    // Once stop() has taken the writers, nothing may open one again.
    if (!buffer.isValid() || !accepting_ || stopped_) return;
    // Covers a buffer that arrives without start() having opened the journal.
    if (!journal_) beginJournal();
    const Timestamp now = environment_.clock.now();
    const double at = now - health_.startedAt;
    // Buffers in a pause are not counted, measured or written, yet they still let a due heartbeat
    // through.
    if (paused_) {
        journalChanges(at, false);
        return;
    }

    const std::optional<double> measured = level(buffer.samples);
    const bool audible = measured && *measured >= audibleLevel;
    if (source == Source::system) {
        ++health_.systemBuffers;
        health_.lastSystemAt = now;
        health_.systemLevel = measured;
        if (measured) health_.maxSystemLevel = std::max(health_.maxSystemLevel.value_or(0), *measured);
        if (audible) health_.lastSystemAudibleAt = now;
        // Only a measured level of exactly 0 counts as zero. A buffer with no finite sample has no
        // level, and it moves this time forward too.
        if (!measured || *measured != 0) health_.lastSystemNonZeroAt = now;
    } else {
        ++health_.microphoneBuffers;
        health_.lastMicrophoneAt = now;
        health_.microphoneLevel = measured;
        if (measured) health_.maxMicrophoneLevel = std::max(health_.maxMicrophoneLevel.value_or(0), *measured);
        if (audible) health_.lastMicrophoneAudibleAt = now;
    }
    if (audible) health_.lastAudibleAt = now;

    const double rate = buffer.samples.sampleRate();
    const std::int64_t frames = buffer.samples.frameCount();
    // Such a buffer is already counted in the health but has no length to place. Written as !(rate
    // > 0), the test also catches a rate that is not a number.
    if (frames <= 0 || !(rate > 0)) return;
    // 480 frames at 48000 Hz last 0.01 seconds.
    const double duration = static_cast<double>(frames) / rate;
    std::optional<double> pts = buffer.presentationSeconds;
    // A time that is not finite is treated as missing, leaving place() with the arrival time.
    if (pts && !std::isfinite(*pts)) pts.reset();
    const CaptureTimelineBuilder::Placement placement =
        timeline_.place(source, pts, duration, rate, buffer.samples.channelCount(), at);

    SegmentWriter& target = writer(source);
    // The writer finds holes, clock steps and the rollover from the capture times themselves.
    PCMBuffer samples = buffer.samples;
    // The time is set on a copy because the buffer is const; the live tap below still gets the
    // original.
    samples.setPresentationTime(pts);
    const bool ok = target.append(samples, health_.startedAt + placement.start, placement.startsNewSegment);
    std::optional<std::string> failure;
    if (!ok) {
        ++health_.droppedBuffers;
        failure = target.failureReason();
        if (failure) health_.streamError = failure;
    }
    // Asked after the append, which may have moved on to another file, so the timeline names the
    // file now open.
    const std::optional<std::filesystem::path> url = target.currentURL();
    const std::string relativePath = url ? url->filename().string() : std::string();
    // Only the first buffer written to a file sets its start. This must come before
    // journalChanges(), which copies the start into the segment's opening line.
    if (ok && !relativePath.empty() && !segmentStarts_.contains(relativePath))
        segmentStarts_.emplace(relativePath,
                               std::pair(health_.startedAt + placement.start, environment_.clock.monotonicSeconds()));
    // A failed append is recorded as well, with its reason, so the timeline knows of the dropped
    // buffer.
    timeline_.recordAppend(source, placement, target.segmentIndex(), relativePath, ok, failure);
    health_.clockRestarts = timeline_.clockRestarts();
    health_.timeline = timeline_.timeline();
    journalChanges(at, false);
    // Called last, and also for a buffer the writer refused. It runs on the queue, so a slow tap
    // delays the buffers behind it.
    if (liveTap_) liveTap_(buffer, source, placement.start, duration);
}

std::optional<double> AudioCapture::level(const PCMBuffer& buffer) {
    std::optional<double> loudest;
    for (int index = 0; index < buffer.bufferCount(); ++index) {
        const std::span<const float> samples = buffer.buffer(index);
        double sum = 0;
        std::size_t kept = 0;
        // Reading every 16th sample keeps this cheap enough for each buffer: 480 samples cost 30
        // reads.
        for (std::size_t i = 0; i < samples.size(); i += 16) {
            const double sample = samples[i];
            if (!std::isfinite(sample)) continue;
            sum += sample * sample;
            ++kept;
        }
        // Nothing finite was read, which differs from silence: silence gives 0, this gives no
        // level.
        if (kept == 0) continue;
        const double rms = std::sqrt(sum / static_cast<double>(kept));
        // Takes the loudest rather than the mean, so levels of 0.3 and 0 give 0.3 and one silent
        // channel cannot hide the other.
        loudest = std::max(loudest.value_or(0), rms);
    }
    // Float samples may exceed full scale, so the result is capped.
    if (loudest) loudest = std::min(*loudest, 1.0);
    return loudest;
}

}  // namespace nolt
