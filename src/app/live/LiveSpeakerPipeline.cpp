/*
 * Gives a speaker engine one worker thread for its whole life, from prepare through a loop over
 * the handoff's chunks to release. The owner thread starts and cancels the run; the two sides
 * share the handoff, two atomic flags and a mutex-guarded busy time. Predictions leave through the
 * emit callback, timed from the session time of the epoch's first accepted chunk plus the engine's
 * own frame count.
 */
#include "app/live/LiveSpeakerPipeline.h"

#include <cmath>
#include <utility>

#include "app/live/LiveAudioConverter.h"
#include "core/base/MutexLock.h"
#include "core/base/ThreadStart.h"
#include "core/base/UUID.h"

namespace nolt {

LiveSpeakerPipeline::LiveSpeakerPipeline(std::unique_ptr<LiveSpeakerEngine> engine, std::int64_t capacity,
                                         const Clock& clock, Emit emit)
    : handoff_(std::make_shared<LiveAudioHandoff>(capacity)), engine_(std::move(engine)), clock_(clock),
      emit_(std::move(emit)) {}

LiveSpeakerPipeline::~LiveSpeakerPipeline() {
    // The thread uses this object's members, so it has to end before they are destroyed.
    cancel();
    if (thread_.joinable()) thread_.join();
}

void LiveSpeakerPipeline::run(bool allowDownload) {
    // Still joinable after its work has ended, as the join is left to the destructor; a second run
    // therefore does nothing.
    if (thread_.joinable()) return;
    thread_ = std::thread([this, allowDownload] {
        ThreadStart::run();
        drain(allowDownload);
        engine_->release();
        // Stored after the release, so an owner who sees done() can destroy the pipeline without
        // waiting for engine work.
        done_.store(true);
    });
}

void LiveSpeakerPipeline::cancel() {
    cancelled_.store(true);
    handoff_->finish();
}

std::optional<double> LiveSpeakerPipeline::busySince() const {
    const MutexLock lock(mutex_);
    return busySince_;
}

void LiveSpeakerPipeline::setBusy(std::optional<double> since) {
    const MutexLock lock(mutex_);
    busySince_ = since;
}

void LiveSpeakerPipeline::feed(std::span<const float> samples, double epochStart, const std::string& epoch) {
    setBusy(clock_.monotonicSeconds());
    std::optional<LiveSpeakerPrediction> prediction = engine_->process(samples);
    setBusy(std::nullopt);
    // Drops a result whose engine call was still running when cancel() came.
    if (!prediction || cancelled_.load()) return;
    // With an epoch begun at 12.0 s, frame 50 of 0.08 s frames starts at 12.0 + 50 * 0.08 = 16.0
    // s.
    emit_({.kind = LiveSpeakerPipelineEvent::Kind::prediction,
           .start = epochStart + static_cast<double>(prediction->startFrame) * prediction->frameSeconds,
           .frameSeconds = prediction->frameSeconds,
           .probabilities = std::move(prediction->probabilities),
           .epoch = epoch});
}

void LiveSpeakerPipeline::drain(bool allowDownload) {
    setBusy(clock_.monotonicSeconds());
    const std::expected<void, std::string> prepared = engine_->prepare(allowDownload);
    setBusy(std::nullopt);
    // Checked before the error, so a preparation that fails after a cancel stays silent.
    if (cancelled_.load()) return;
    if (!prepared) {
        emit_({.kind = LiveSpeakerPipelineEvent::Kind::failed, .message = prepared.error()});
        return;
    }
    emit_({.kind = LiveSpeakerPipelineEvent::Kind::ready});
    LiveAudioConverter converter;
    std::string epoch = UUID::random().text();
    std::optional<double> expectedNext;
    double epochStart = 0;
    while (std::optional<LiveAudioChunk> chunk = handoff_->take()) {
        if (cancelled_.load()) return;
        const double at = chunk->sessionSeconds;
        // Skipping leaves expectedNext alone: the next good chunk is measured against the last
        // good one.
        if (!std::isfinite(at) || at < 0 || !std::isfinite(chunk->duration) || chunk->duration <= 0) continue;
        if (!expectedNext) {
            epochStart = at;
        } else if (at > *expectedNext + kContinuity) {
            // The engine counts from frame 0 again, so epochStart must move with it. If 10.0 s was
            // expected, a chunk at 10.1 continues, one at 10.2 lands here and one at 9.8 fails.
            engine_->reset();
            converter.reset();
            epoch = UUID::random().text();
            epochStart = at;
        } else if (at < *expectedNext - kContinuity) {
            emit_({.kind = LiveSpeakerPipelineEvent::Kind::failed, .message = kClockChanged});
            return;
        }
        if (const std::optional<std::span<const float>> samples = converter.convert(chunk->buffer)) {
            feed(*samples, epochStart, epoch);
            if (cancelled_.load()) return;
        }
        // Advances even when the converter gave no samples, so that chunk does not look like a
        // gap.
        expectedNext = at + chunk->duration;
    }
}

}  // namespace nolt
