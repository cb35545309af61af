// The live transcript engine of Linux: PocketSphinx's streaming decoder with Debian's US English
// model, one decoder per source. It serves English; any other language is unsupported (a
// recording in it shows no live text and says why). "auto" is the language of the current
// locale.
//
// Threads: the main thread; its recognizers run on their pipelines' threads.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/live/LiveTranscriptEngine.h"

namespace nolt {

class PocketSphinxLiveEngine final : public LiveTranscriptEngine {
public:
    // None when `modelFolder` holds no model: then this computer has no live recognizer.
    static std::unique_ptr<LiveTranscriptEngine> make(std::string locale, std::filesystem::path modelFolder);

    LiveModelAvailability checkAvailability() override;
    [[nodiscard]] std::expected<std::unique_ptr<LiveRecognizer>, LivePauseReason> makeRecognizer(
        const AudioArtifact::Source& source) override;

private:
    PocketSphinxLiveEngine(std::string language, std::filesystem::path modelFolder)
        : language_(std::move(language)), modelFolder_(std::move(modelFolder)) {}

    // The language identifier the recording asks for, "auto" resolved.
    std::string language_;
    std::filesystem::path modelFolder_;
};

}  // namespace nolt
