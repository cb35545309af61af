// The call app's own audio as the system track: one monitor recording per playback stream of
// the call application on the default output (ApplicationAudioRecording), followed as streams
// appear, move and end, mixed into one stereo track. A watchdog checks every second: when no
// sound has come for more than 2 s the recording is rebuilt after 0.2, 2 and 4 s, then it gives
// up and tells the capture that system audio isn't arriving, until sound returns (which clears
// the notice) or the default output changes or the computer wakes (either starts the watchdog
// afresh and rebuilds once for requests within 0.2 s). A rebuild that fails is retried after
// 0.25, 0.5, 1 ... 10 s while the source runs.
//
// Threads: as SoundServerSource; blocks arrive on the server's thread, the watchdog is shared
// with it under a lock.
#pragma once

#include <functional>
#include <optional>

#include "app/capture/PlaybackMix.h"
#include "app/capture/SoundServerSource.h"
#include "app/capture/TapStallWatchdog.h"
#include "core/base/Mutex.h"
#include "platform/audio/ApplicationAudioRecording.h"

namespace nolt {

class CallAudioSource final : public SoundServerSource {
public:
    // The call application to record; none when none is chosen.
    using CallApplication = std::function<std::optional<AudioApplication>()>;

    CallAudioSource(AudioSystem& system, DiagnosticLog& log, CallApplication application, MainLoop* control = nullptr);
    ~CallAudioSource() override;

    // Successful rebuilds so far.
    int rebuilds() const;

private:
    [[nodiscard]] std::expected<void, CaptureStartError> open() override;
    void close() override;
    void changed(const AudioEvent& event) override;
    void awake() override;
    void rebuilt(ConstantText reason, const std::optional<CaptureStartError>& error, int failures,
                 double seconds) override;
    void started() override;
    void stopped() override;

    // A fresh watchdog (which also ends a give-up) and a rebuild after 0.2 s.
    void restart(ConstantText reason);
    void scheduleCheck();
    void checkForStall();
    // On the server's thread.
    void receive(std::uint32_t stream, const AudioBlock& block);

    CallApplication application_;
    // On the control queue.
    std::unique_ptr<ApplicationAudioRecording> recording_;
    bool probed_ = false;
    int rebuilds_ = 0;

    mutable Mutex callbackLock_;  // guards the watchdog, the mix and rebuilds_ for reading
    TapStallWatchdog stall_ GUARDED_BY(callbackLock_);
    // The stream whose blocks carry the mix, when it last delivered, and what the others
    // delivered since.
    std::optional<std::uint32_t> primary_ GUARDED_BY(callbackLock_);
    double primaryAt_ GUARDED_BY(callbackLock_) = 0;
    PlaybackMix pending_ GUARDED_BY(callbackLock_);
};

}  // namespace nolt
