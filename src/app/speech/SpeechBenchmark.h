// The settings' transcription benchmark: transcribes one sample recording of this build with
// one engine and scores it against the sample's reference transcript. Not while a recording
// runs or a meeting is processed, nor while a run is in progress; a missing sample or a failure
// ends the run with its sentence as the result.
//
// Threads: the main loop's; the transcription runs where the AI service runs it.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/ai/MeetingAIService.h"
#include "app/base/Published.h"
#include "app/speech/MeetingWork.h"
#include "app/speech/SpeechBenchmarkEngine.h"
#include "app/speech/SpeechBenchmarkFixture.h"
#include "core/async/MainLoop.h"
#include "core/async/Task.h"
#include "core/files/FileSystem.h"

namespace nolt {

class SpeechBenchmark {
public:
    struct Services {
        MainLoop& loop;
        FileSystem& files;
        MeetingAIService& ai;
        // The folder of the sample recordings and their references; none in a build without them.
        std::filesystem::path samples;
        // While a recording runs or a meeting is processed no run starts.
        const MeetingWork& meetingWork;
    };

    explicit SpeechBenchmark(Services services) : services_(std::move(services)) {}

    Published<bool> speechBenchmarkRunning{false};
    Published<std::optional<std::string>> speechBenchmarkResult;
    Published<std::optional<std::string>> speechBenchmarkTranscript;

    Task<void> runSpeechBenchmark(SpeechBenchmarkFixture fixture, SpeechBenchmarkEngine engine);

    static constexpr std::string_view speechSamplesMissing =
        "Sample audio is missing from this build. Reinstall a complete Nolt package.";

private:
    void finishBenchmark(std::string result);

    Services services_;
};

}  // namespace nolt
