// Finds who spoke when in one saved recording, entirely on this machine. It makes an engine on
// request and keeps it until released, reads the recording as 16 kHz mono samples, and turns
// the engine's stretches into SpeakerTurns on the recording's clock: clamped to the recording,
// empty ones dropped, sorted by start and then by speaker. The engines are this platform's: the
// standard engine is Nolt's own voice clustering, and the others have no model here and fail to
// prepare; a test may give a maker of its own.
//
// Threads: the app makes one and calls it from its loop's thread; reading and diarizing run on
// its own serial queue. A release while a diarization of the same engine runs takes effect for
// later calls; the running one keeps its engine.
#pragma once

#include <array>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/speech/SpeakerDiarizationError.h"
#include "app/speech/SpeakerEngine.h"
#include "core/async/Task.h"
#include "core/base/SerialQueue.h"
#include "core/capture/AudioFileOpener.h"
#include "core/model/SpeakerTurn.h"
#include "platform/speech/SpeakerDiarizationEngine.h"

namespace nolt {

class LocalSpeakerDiarizer {
public:
    // Makes the engine of a case; null for an engine this platform does not have.
    using EngineMaker = std::function<std::unique_ptr<SpeakerDiarizationEngine>(SpeakerEngine)>;

    // `audio` must outlive the diarizer; without a maker, the engines are this platform's.
    explicit LocalSpeakerDiarizer(AudioFileOpener& audio, EngineMaker maker = {});
    ~LocalSpeakerDiarizer();
    LocalSpeakerDiarizer(const LocalSpeakerDiarizer&) = delete;
    LocalSpeakerDiarizer& operator=(const LocalSpeakerDiarizer&) = delete;

    // Makes the engine unless it is loaded.
    [[nodiscard]] std::expected<void, SpeakerDiarizationError> prepare(SpeakerEngine engine);
    // Drops the engine's loaded object; nothing when it is not loaded.
    void release(SpeakerEngine engine);
    bool isLoaded(SpeakerEngine engine) const;

    Task<std::expected<std::vector<SpeakerTurn>, SpeakerDiarizationError>> diarize(std::filesystem::path file,
                                                                                   SpeakerEngine engine);

    // Whether the engine's model is on disk: the standard engine is built in and always is;
    // the others have no model here.
    static bool modelIsDownloaded(SpeakerEngine engine);

    // The stretches as turns on a recording of `duration` seconds (see the header comment);
    // none for a duration that is not a positive finite number.
    static std::vector<SpeakerTurn> turns(const std::vector<SpeakerSegment>& segments, double duration);

private:
    AudioFileOpener& audio_;
    EngineMaker maker_;
    std::array<std::shared_ptr<SpeakerDiarizationEngine>, 4> engines_;
    // Last: destroyed first, so that no job outlives what it uses.
    SerialQueue queue_;
};

}  // namespace nolt
