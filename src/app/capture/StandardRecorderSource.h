// The standard recorder: everything the default output plays (its sink's monitor, in stereo)
// as the system track and, when asked, the default input as the microphone track, from one
// source. It follows the default output when that changes and rebuilds when the computer wakes
// (once for requests within 0.2 s), logs each rebuild and each failed one (retried after 0.25,
// 0.5, 1 ... 10 s), and tells the capture when the sound server goes away.
//
// Threads: as SoundServerSource.
#pragma once

#include "app/capture/SoundServerSource.h"

namespace nolt {

class StandardRecorderSource final : public SoundServerSource {
public:
    StandardRecorderSource(AudioSystem& system, DiagnosticLog& log, bool includeMicrophone,
                           MainLoop* control = nullptr);
    ~StandardRecorderSource() override;

private:
    [[nodiscard]] std::expected<void, CaptureStartError> open() override;
    void close() override;
    void changed(const AudioEvent& event) override;
    void rebuilt(ConstantText reason, const std::optional<CaptureStartError>& error, int failures,
                 double seconds) override;

    const bool includeMicrophone_;
    std::unique_ptr<RecordingStream> systemStream_;
    std::unique_ptr<RecordingStream> microphoneStream_;
};

}  // namespace nolt
