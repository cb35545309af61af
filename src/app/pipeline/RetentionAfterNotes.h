// The audio retention pass over a meeting whose notes were just written: the pipeline asks it
// after storing the notes; the cost area answers it (AudioRetention).
//
// Threads: main thread.
#pragma once

#include "core/async/Task.h"
#include "core/base/UUID.h"

namespace nolt {

class RetentionAfterNotes {
public:
    virtual ~RetentionAfterNotes() = default;

    virtual Task<void> afterProcessing(UUID meetingID) = 0;

    // What the model holds until the composition wires the cost area: keeps every file.
    static RetentionAfterNotes& standIn();
};

}  // namespace nolt
