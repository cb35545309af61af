// Preparing a speaker engine's model ahead of Find speakers, from the speaker settings: one at
// a time, never while Find speakers runs. The row shows the running or failed preparation; a
// finished or cancelled one clears it. The engine is released afterwards (preparing only
// fetches), and `modelsVersion` grows so the views re-check which models are present.
//
// Threads: main thread only; the task runs in this object's scope.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/base/Published.h"
#include "app/speech/LocalSpeakerDiarizer.h"
#include "core/async/TaskScope.h"

namespace nolt {

struct SpeakerModelDownload {
    SpeakerEngine engine = SpeakerEngine::offlineVBx;
    // Empty after a failure.
    std::string message;
    std::optional<double> fraction;
    std::optional<std::string> error;

    bool operator==(const SpeakerModelDownload&) const = default;
};

class SpeakerModelDownloads {
public:
    struct Services {
        MainLoop& loop;
        LocalSpeakerDiarizer& diarizer;
        // True while Find speakers runs.
        std::function<bool()> findingSpeakers;
        std::function<bool(SpeakerEngine)> modelIsDownloaded = &LocalSpeakerDiarizer::modelIsDownloaded;
    };

    explicit SpeakerModelDownloads(Services services);
    SpeakerModelDownloads(const SpeakerModelDownloads&) = delete;
    SpeakerModelDownloads& operator=(const SpeakerModelDownloads&) = delete;

    Published<std::optional<SpeakerModelDownload>> download;
    Published<std::int64_t> modelsVersion{0};

    bool running() const { return running_; }
    void start(SpeakerEngine engine);
    void cancel() { tasks_.stopAll(); }
    // Another preparation (a Find speakers run) may have fetched a model.
    void modelsChanged() { modelsVersion.set(modelsVersion.get() + 1); }

private:
    Task<void> run(SpeakerEngine engine);

    Services services_;
    bool running_ = false;
    TaskScope tasks_;
};

}  // namespace nolt
