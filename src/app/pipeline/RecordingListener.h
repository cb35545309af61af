// Who hears that a recording started or ended: the model tells it as its active meeting comes
// and goes; the feedback area answers it (DiagnosticsCenter keeps the running marker's
// recording flag, so a crash during a recording is known as one).
//
// Threads: main thread.
#pragma once

namespace nolt {

class RecordingListener {
public:
    virtual ~RecordingListener() = default;

    virtual void recordingChanged(bool recording) = 0;

    // What the model holds until the composition wires the feedback area: no one hears.
    static RecordingListener& standIn();
};

}  // namespace nolt
