// The consent actions a stop asks for: finishing a recording the person chose to discard, and
// removing the other participants' audio from one kept. The pipeline asks them as it stops; the
// guards area answers them (MeetingConsentActions).
//
// Threads: main thread; both return at once.
#pragma once

#include <vector>

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/model/AudioArtifact.h"

namespace nolt {

class ConsentAfterStop {
public:
    virtual ~ConsentAfterStop() = default;

    virtual void finishDiscardedRecording(const std::vector<AudioArtifact>& artifacts, const UUID& meetingID,
                                          Timestamp sessionStartedAt) = 0;
    virtual void removeOtherParticipants(const UUID& meetingID) = 0;

    // What the model holds while no window offers the consent actions: a stop deletes nothing.
    static ConsentAfterStop& standIn();
};

inline ConsentAfterStop& ConsentAfterStop::standIn() {
    struct DeleteNothing final : ConsentAfterStop {
        void finishDiscardedRecording(const std::vector<AudioArtifact>&, const UUID&, Timestamp) override {}
        void removeOtherParticipants(const UUID&) override {}
    };
    static DeleteNothing deleteNothing;
    return deleteNothing;
}

}  // namespace nolt
