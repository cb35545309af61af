// Playing the moment of a saved recording that a material is linked to: the recording's file
// from the link's time, through the app's one player, titled "<meeting> · <material>". Before
// anything plays, the meeting, the material, its link, the recording and its file must all be
// there and the moment inside the recording; otherwise the app's alert says the linked audio
// is unavailable and nothing changes. Asking again for the same source with no error shown
// pauses or resumes it (the player's rule).
//
// Threads: main thread only; the file check is a quick metadata read.
#pragma once

#include <string_view>

#include "app/base/AlertSink.h"
#include "app/playback/SavedAudioPlayback.h"
#include "app/store/MeetingStore.h"
#include "core/files/FileSystem.h"

namespace nolt {

class AttachmentMomentPlayback {
public:
    static constexpr std::string_view unavailable =
        "The audio linked to this material is unavailable. Its caption and file are kept.";

    struct Services {
        const MeetingStore& store;
        FileSystem& files;
        SavedAudioPlayback& playback;
        AlertSink& alert;
    };

    explicit AttachmentMomentPlayback(Services services) : services_(std::move(services)) {}

    void play(const UUID& attachmentID, const UUID& meetingID);

private:
    Services services_;
};

}  // namespace nolt
