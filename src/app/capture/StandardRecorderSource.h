// The standard recorder: everything the default output plays except this process's own playback
// as the system track and, when asked, the default input as the microphone track, from one
// source. A sink's monitor would carry the app's own sound too (a meeting it plays back), so
// the output's monitor only times the track: its blocks are silenced and carry the mix of one
// recording per playback stream of every other process on that output (streams that come,
// go or move there are followed); with none playing the track is silence of the right length.
// It follows the default output when that changes and rebuilds when the computer wakes
// (once for requests within 0.2 s), logs each rebuild and each failed one (retried after 0.25,
// 0.5, 1 ... 10 s), and tells the capture when the sound server goes away.
//
// Threads: as SoundServerSource; blocks arrive on the server's thread, where the mix is shared
// under a lock.
#pragma once

#include "app/capture/PlaybackMix.h"
#include "app/capture/SoundServerSource.h"
#include "core/base/Mutex.h"
#include "platform/audio/ApplicationAudioRecording.h"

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

    // What the other processes' streams delivered since the monitor's last block.
    struct Mix {
        Mutex lock;
        PlaybackMix pending GUARDED_BY(lock);
    };

    const bool includeMicrophone_;
    const std::shared_ptr<Mix> mix_ = std::make_shared<Mix>();
    std::unique_ptr<RecordingStream> systemStream_;
    std::unique_ptr<ApplicationAudioRecording> others_;
    std::unique_ptr<RecordingStream> microphoneStream_;
};

}  // namespace nolt
