// What follows once a meeting's notes are stored and ready: the pipeline tells it; the
// assistant area answers it (NotesReadyHook runs the person's script).
//
// Threads: main thread.
#pragma once

namespace nolt {

class Meeting;
class MeetingStore;

class NotesReadyListener {
public:
    virtual ~NotesReadyListener() = default;

    virtual void notesReady(const Meeting& meeting, MeetingStore& store) = 0;

    // What the model holds until the composition wires the assistant area: nothing follows.
    static NotesReadyListener& standIn();
};

inline NotesReadyListener& NotesReadyListener::standIn() {
    struct Nothing final : NotesReadyListener {
        void notesReady(const Meeting&, MeetingStore&) override {}
    };
    static Nothing nothing;
    return nothing;
}

}  // namespace nolt
