// The live transcript engine where a whisper.cpp speech model is on this computer. Each
// source's recognizer runs the model over the passage being spoken each time two more seconds
// have come (the volatile result) and once more when the passage ends, at a pause or at its
// longest (the final result). The time its first runs take decides whether whisper.cpp keeps
// up on this computer: when a run takes longer than a tenth of the audio it heard, the
// recognizer hands the passage and everything after it to the fallback engine's recognizer
// (PocketSphinx's), so no speech is lost and the capture never waits.
//
// Threads: the main thread; its recognizers run on their pipelines' threads, and share the
// loaded model.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/live/LiveTranscriptEngine.h"
#include "platform/speech/NeuralSpeechEngine.h"

namespace nolt {

class WhisperLiveEngine final : public LiveTranscriptEngine {
public:
    static constexpr double kStepSeconds = 2;
    static constexpr double kLongestPassageSeconds = 8;
    static constexpr double kPauseSeconds = 0.6;
    // A run may take this share of the audio it heard: more, and the runs would hold up the
    // audio behind them.
    static constexpr double kKeepsUp = 0.1;
    // How many first runs are timed.
    static constexpr int kTimedRuns = 3;

    struct Services {
        // Must outlive the engine and its recognizers.
        NeuralSpeechEngine& speech;
        std::filesystem::path modelFile;
        // The language identifier the recording asks for, "auto" resolved.
        std::string language;
        // The engine that serves where whisper.cpp cannot, or none.
        std::shared_ptr<LiveTranscriptEngine> fallback;
        // Monotonic seconds, which time the runs: the system's steady clock, unless a test sets
        // its own.
        std::function<double()> seconds = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
        int threads = 1;
    };

    explicit WhisperLiveEngine(Services services);

    LiveModelAvailability checkAvailability() override;
    [[nodiscard]] std::expected<std::unique_ptr<LiveRecognizer>, LivePauseReason> makeRecognizer(
        const AudioArtifact::Source& source) override;

    struct SharedModel;

private:
    Services services_;
    std::shared_ptr<SharedModel> model_;
};

}  // namespace nolt
