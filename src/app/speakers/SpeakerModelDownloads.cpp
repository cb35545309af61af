/*
 * Runs one model preparation as a task and publishes it through `download`: a message while it
 * works, an error after a failure, nothing otherwise. Every outcome then releases the engine and
 * raises `modelsVersion`.
 */
#include "app/speakers/SpeakerModelDownloads.h"

#include "app/speakers/SpeakerModelProgress.h"
#include "core/async/Awaitables.h"

namespace nolt {

SpeakerModelDownloads::SpeakerModelDownloads(Services services)
    : services_(std::move(services)), tasks_(services_.loop) {}

void SpeakerModelDownloads::start(SpeakerEngine engine) {
    if (running_ || services_.findingSpeakers()) return;
    download.set(SpeakerModelDownload{.engine = engine,
                                      .message = services_.modelIsDownloaded(engine)
                                                     ? SpeakerModelProgress::loadingMessage(engine)
                                                     : SpeakerModelProgress::downloadingMessage(engine)});
    // Set before the spawn, so that a task that has already ended cannot have its reset
    // overwritten.
    running_ = true;
    tasks_.spawn(run(engine));
}

Task<void> SpeakerModelDownloads::run(SpeakerEngine engine) {
    std::expected<void, SpeakerDiarizationError> prepared = services_.diarizer.prepare(engine);
    const bool stopped = co_await cancelled();
    // A stop wins over an error that arrived with it, so cancelling never leaves a failure in the
    // row.
    if (stopped || prepared || prepared.error().kind == SpeakerDiarizationError::Kind::stopped) {
        download.set(std::nullopt);
    } else {
        download.set(SpeakerModelDownload{
            .engine = engine, .error = SpeakerModelProgress::failureMessage(engine, prepared.error().message())});
    }
    services_.diarizer.release(engine);
    modelsChanged();
    // Cleared last: until here start() refuses, so no new preparation overlaps the release.
    running_ = false;
}

}  // namespace nolt
