// Where call detection learns which programs use audio input now. The sound server's recording
// streams are the Linux source: a stream that moves sound (not corked) is running input; the
// app's own streams never count. A client names itself, so any program can pass for a call app
// (see CallApp.h: detection only offers).
//
// Threads: the caller's; the sound server source reads the audio system's cache and never
// waits for the server.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"

namespace nolt {

struct CallAudioClient {
    pid_t pid = 0;  // 0 when the client gave none
    // The Flatpak id, the executable's name and the application name, those given, in that order.
    std::vector<std::string> identities;

    bool operator==(const CallAudioClient&) const = default;
};

class CallActivitySource {
public:
    virtual ~CallActivitySource() = default;
    virtual std::vector<CallAudioClient> clientsUsingInput() const = 0;
};

class SoundServerCallActivitySource final : public CallActivitySource {
public:
    // `ownPID` is this process's: its streams are skipped.
    SoundServerCallActivitySource(const AudioSystem& sound, pid_t ownPID) : sound_(sound), ownPID_(ownPID) {}

    std::vector<CallAudioClient> clientsUsingInput() const override;

private:
    const AudioSystem& sound_;
    pid_t ownPID_;
};

}  // namespace nolt
