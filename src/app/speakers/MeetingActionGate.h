// Whether the meeting actions are held by another long operation (a recording, processing, a
// question, an audio check or a speaker analysis): what the speakers section asks before it
// offers Find speakers. The library window answers it, as its one gate of those operations.
//
// Threads: main thread.
#pragma once

namespace nolt {

class MeetingActionGate {
public:
    virtual ~MeetingActionGate() = default;

    virtual bool actionBlocked() const = 0;
};

}  // namespace nolt
