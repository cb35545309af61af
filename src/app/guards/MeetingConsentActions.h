// The app model's consent actions on one meeting: the disclosure text to paste into the call's
// chat, the consent status and note, dismissing the disclosure reminder, marking the moment
// consent was asked for and playing the audio around such a mark, removing the other
// participants' audio after a recording, and finishing a recording the person chose to
// discard. Every edit reads the stored meeting by id and is saved at once; a meeting that left
// the store is skipped.
//
// Threads: main thread only; everything returns at once.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/base/AlertSink.h"
#include "app/guards/ConsentPreferencesStore.h"
#include "app/guards/ConsentRemoval.h"
#include "app/pipeline/ConsentAfterStop.h"
#include "app/playback/SavedAudioActions.h"
#include "app/speech/MeetingWork.h"
#include "app/store/MeetingStore.h"
#include "core/base/Clock.h"
#include "core/model/ConsentRecord.h"

namespace nolt {

class MeetingConsentActions final : public ConsentAfterStop {
public:
    struct Services {
        MeetingStore& store;
        const Clock& clock;
        // The disclosure message, and whether to remind the person to share it.
        const ConsentPreferencesStore& preferences;
        ConsentRemoval& removal;
        SavedAudioPlayback& playback;
        SavedAudioActions& savedAudio;
        // Whether the meeting records or is processed.
        const MeetingWork& work;
        AlertSink& alert;
    };

    explicit MeetingConsentActions(Services services) : services_(std::move(services)) {}

    std::string disclosureText(const UUID& meetingID) const;
    // Whether a recording meeting still asks the person to share the disclosure.
    bool remindsToShare(const Meeting& meeting) const;
    const ConsentPreferencesStore& preferences() const { return services_.preferences; }
    void setStatus(const ConsentRecord::Status& status, const UUID& meetingID);
    void setNote(std::string_view note, const UUID& meetingID);
    void dismissDisclosureReminder(const UUID& meetingID);
    void markMoment(const UUID& meetingID);
    // Plays the recording from 3 s before the mark to 15 s after it.
    void playMarker(const ConsentMarker& marker, const UUID& meetingID);
    void removeOtherParticipants(const UUID& meetingID) override;
    void finishDiscardedRecording(const std::vector<AudioArtifact>& artifacts, const UUID& meetingID,
                                  Timestamp sessionStartedAt) override;

    // The passage that plays around a mark: the same mark always gives the same passage id.
    static TranscriptSegment markerWindow(const ConsentMarker& marker, const AudioArtifact& recording, double offset);

private:
    void edit(const UUID& meetingID, const std::function<void(Meeting&)>& change);

    Services services_;
};

}  // namespace nolt
