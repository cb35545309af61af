// The microphone track of a recording: the input the person chose (a source id), or the sound
// server's default input when none is chosen or the chosen one is gone; with echo reduction,
// the echo-cancelled source of a module-echo-cancel that this source loads for the recording
// (over that input and the default output) and unloads after. When echo cancellation
// cannot start it says so once, in an event and in the system log's own words, and records the
// plain input for the rest of its life. It
// rebuilds itself when the default input changes or the computer wakes (once for requests
// within 0.2 s) and retries a failed rebuild after 0.5, 1, 2, 4, 8 and then every 10 s while
// it runs. Blocks become mono buffers stamped with their capture time. Echo-cancel modules
// that crashed runs left loaded are unloaded at start.
//
// Threads: as SoundServerSource; voiceProcessingActive() from any thread.
#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "app/capture/SoundServerSource.h"
#include "core/base/Mutex.h"

namespace nolt {

class MicrophoneSource final : public SoundServerSource {
public:
    // "No microphone input is available. ..."
    static std::string noInputMessage();
    static constexpr std::string_view echoCancelModule = "module-echo-cancel";

    // `input` names the chosen source; none: the default input.
    MicrophoneSource(AudioSystem& system, DiagnosticLog& log, bool voiceProcessing,
                     std::optional<std::string> input = std::nullopt, MainLoop* control = nullptr);
    ~MicrophoneSource() override;

    std::optional<bool> voiceProcessingActive() const override {
        return voiceProcessing_ && !voiceProcessingFailed_.load();
    }
    // The echo-cancelled source recorded now, if any.
    std::optional<std::string> echoCancelledSource() const;

    // Unloads the echo-cancel modules of runs that are gone; how many.
    static int removeLeftovers(AudioSystem& system, DiagnosticLog& log);

private:
    [[nodiscard]] std::expected<void, CaptureStartError> open() override;
    void close() override;
    void changed(const AudioEvent& event) override;
    void rebuilt(ConstantText reason, const std::optional<CaptureStartError>& error, int failures,
                 double seconds) override;

    [[nodiscard]] std::expected<void, CaptureStartError> openEchoCancelled(const std::string& master);
    [[nodiscard]] std::expected<void, CaptureStartError> record(const AudioInput& input);

    const bool voiceProcessing_;
    const std::optional<std::string> input_;
    std::atomic<bool> voiceProcessingFailed_{false};
    // On the control queue.
    std::unique_ptr<RecordingStream> stream_;
    std::optional<std::uint32_t> module_;
    std::string moduleSource_ GUARDED_BY(moduleMutex_);
    mutable Mutex moduleMutex_;  // guards moduleSource_ for echoCancelledSource()
};

}  // namespace nolt
