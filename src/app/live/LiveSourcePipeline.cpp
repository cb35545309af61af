/*
 * Carries one source's audio from its handoff through the converter into the recognizer, and hands
 * the results to `emit`. drain() is the body of the thread and makes the recognizer calls; the
 * main thread reaches in through cancel() and watch(). The mutex guards the watch times and the
 * flag that lets one ending through, while the atomics tell the thread to stop and the owner that
 * it has.
 */
#include "app/live/LiveSourcePipeline.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/base/MutexLock.h"
#include "core/base/ThreadStart.h"

namespace nolt {

namespace {

// Root mean square of the block: samples of 0.003 and -0.003 give 0.003, which passes
// kAudibleLevel, though their plain mean is 0. An empty block answers 0 and avoids the division by
// zero.
double level(std::span<const float> samples) {
    if (samples.empty()) return 0;
    double sum = 0;
    for (const float sample : samples) sum += static_cast<double>(sample) * sample;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

}  // namespace

LiveSourcePipeline::LiveSourcePipeline(std::shared_ptr<LiveAudioHandoff> handoff,
                                       std::unique_ptr<LiveRecognizer> recognizer, const Clock& clock, Emit emit)
    : handoff_(std::move(handoff)), recognizer_(std::move(recognizer)), clock_(clock), emit_(std::move(emit)) {
    watch_.lastWordsAt = clock_.monotonicSeconds();
}

LiveSourcePipeline::~LiveSourcePipeline() {
    cancel();
    if (thread_.joinable()) thread_.join();
}

void LiveSourcePipeline::run() {
    // A thread that has ended but was not joined is still joinable, so a pipeline cannot be run a
    // second time.
    if (thread_.joinable()) return;
    thread_ = std::thread([this] {
        ThreadStart::run();
        drain();
        // Freeing a recognizer can take seconds (a decoder's dictionary): done here, so that
        // whoever destroys the finished pipeline, the main thread included, does not wait.
        recognizer_.reset();
        done_.store(true);
    });
}

void LiveSourcePipeline::cancel() {
    {
        const MutexLock lock(mutex_);
        // Set before the thread is told to stop, so that an ending it reaches meanwhile is
        // swallowed by end().
        ended_ = true;
    }
    cancelled_.store(true);
    handoff_->finish();
}

LiveSourcePipeline::Watch LiveSourcePipeline::watch() const {
    const MutexLock lock(mutex_);
    return watch_;
}

void LiveSourcePipeline::setBusy(std::optional<double> since, bool starting) {
    const MutexLock lock(mutex_);
    watch_.busySince = since;
    watch_.busyStarting = starting;
}

void LiveSourcePipeline::end(LivePipelineEvent event) {
    {
        const MutexLock lock(mutex_);
        if (std::exchange(ended_, true)) return;
    }
    // Emitted after the lock is released, so the callback may call watch().
    emit_(std::move(event));
}

void LiveSourcePipeline::publish(std::vector<LiveRecognizerResult>& results) {
    for (LiveRecognizerResult& result : results) {
        if (cancelled_.load()) break;
        // A result without words is still emitted, but it does not count as progress for the
        // watchdog.
        if (hasWords(result.passage.text)) {
            const MutexLock lock(mutex_);
            watch_.lastWordsAt = clock_.monotonicSeconds();
            watch_.audibleSecondsWithoutWords = 0;
        }
        emit_({.kind = LivePipelineEvent::Kind::result, .result = std::move(result)});
    }
    results.clear();
}

void LiveSourcePipeline::drain() {
    LiveAudioConverter converter;
    bool started = false;
    bool firstChunk = true;
    double inputEnd = 0;
    double expectedNext = 0;
    std::vector<LiveRecognizerResult> results;
    while (std::optional<LiveAudioChunk> chunk = handoff_->take()) {
        if (cancelled_.load()) return;
        // The recognizer starts with the first chunk, so a source that delivers no audio loads no
        // model. It then still reports finished, without a ready before it.
        if (!started) {
            setBusy(clock_.monotonicSeconds(), true);
            const std::expected<void, LivePauseReason> start = recognizer_->start();
            setBusy(std::nullopt, false);
            if (cancelled_.load()) return;
            if (!start) return end({.kind = LivePipelineEvent::Kind::failed, .reason = start.error()});
            started = true;
            {
                const MutexLock lock(mutex_);
                // Restarted here so that the time spent loading does not count as time without
                // words.
                watch_.lastWordsAt = clock_.monotonicSeconds();
            }
            emit_({.kind = LivePipelineEvent::Kind::ready});
        }
        const double at = chunk->sessionSeconds;
        std::optional<double> startTime;
        // Example: a chunk at 10.0 s lasting 0.1 s makes 10.1 the expected start. One at 10.12 is
        // 0.02 off and continues it; one at 10.5 is 0.4 off and is passed on as a jump.
        if (firstChunk || std::abs(at - expectedNext) > kContinuity) {
            // A chunk at 11.5 s after input that already reaches 12.0 s starts at 12.0, so starts
            // given to the recognizer do not go back.
            startTime = std::max(at, inputEnd);
            converter.reset();
        }
        if (const std::optional<std::span<const float>> samples = converter.convert(chunk->buffer)) {
            if (level(*samples) >= kAudibleLevel) {
                const MutexLock lock(mutex_);
                watch_.lastAudibleAt = clock_.monotonicSeconds();
                watch_.audibleSecondsWithoutWords += chunk->duration;
            }
            setBusy(clock_.monotonicSeconds(), false);
            const std::expected<void, LivePauseReason> appended = recognizer_->append(*samples, startTime, results);
            setBusy(std::nullopt, false);
            if (cancelled_.load()) return;
            if (!appended) return end({.kind = LivePipelineEvent::Kind::failed, .reason = appended.error()});
            // Counts what the recognizer was really given: 1600 samples add 0.1 s. It can differ
            // from expectedNext, which follows the session clock.
            inputEnd = startTime.value_or(inputEnd) +
                       std::max(0.0, static_cast<double>(samples->size()) / LiveAudioConverter::kSampleRate);
            publish(results);
        }
        firstChunk = false;
        expectedNext = at + chunk->duration;
    }
    if (cancelled_.load()) return;
    setBusy(clock_.monotonicSeconds(), false);
    if (started) recognizer_->finish(results);
    setBusy(std::nullopt, false);
    // The last results go out before the ending, so a listener can treat finished as the end of
    // the text.
    publish(results);
    end({.kind = LivePipelineEvent::Kind::finished});
}

}  // namespace nolt
