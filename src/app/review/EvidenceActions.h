// Confirming a statement of a meeting's AI notes with a passage of its saved recording: when a
// passage's audio counts as available, when it counts as played (to its end, from the file as
// it is now), confirming and un-confirming a statement, and exporting a passage as a clip.
// A confirmation needs a played passage: confirm() itself refuses one that was not, so no
// caller can record a check nobody listened to. A clip is never exported from audio that the
// meeting marks removed, even when its file is still on disk.
//
// Threads: main thread only. The clip export runs as a task in this object's scope.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "app/base/AlertSink.h"
#include "app/base/FilePanelRequest.h"
#include "app/base/FileQuestions.h"
#include "app/pipeline/ClipExporter.h"
#include "app/playback/SavedAudioPlayback.h"
#include "app/store/MeetingStore.h"
#include "core/async/TaskScope.h"
#include "core/base/Clock.h"
#include "core/files/FileSystem.h"

namespace nolt {

class EvidenceActions {
public:
    static constexpr std::string_view clipAudioGone =
        "This recording is no longer saved, so its audio can't be exported. The transcript text is kept.";
    static constexpr std::string_view clipFailedLead = "Could not export the clip: ";

    struct Services {
        MainLoop& loop;
        MeetingStore& store;
        FileSystem& files;
        const Clock& clock;
        const SavedAudioPlayback& playback;
        ClipExporter& clips;
        // Asks the person where to save; none when cancelled.
        FileQuestions& panels;
        AlertSink& alert;
    };

    explicit EvidenceActions(Services services);
    EvidenceActions(const EvidenceActions&) = delete;
    EvidenceActions& operator=(const EvidenceActions&) = delete;

    // The passage's file is in `meeting`, not removed, and has a version.
    bool hasSavedAudio(const TranscriptSegment& passage, const Meeting& meeting) const;
    // Played to its end from its stored file as it is now.
    bool hasPlayedEvidence(const TranscriptSegment& passage, const UUID& meetingID) const;
    // The passages of the meeting played from their current files; each file read at most once.
    std::set<UUID> playedEvidenceIDs(const UUID& meetingID) const;
    // Links the statement to the played passage, replacing its earlier link; false when
    // nothing was stored.
    bool confirm(std::string_view claimKey, const UUID& segmentID, const UUID& meetingID);
    void remove(std::string_view claimKey, const UUID& meetingID);
    // Asks where to save the passage with `padding` seconds of context, then exports it.
    void exportClip(const TranscriptSegment& passage, const Meeting& meeting, double padding);

    // The save panel's request for a clip of `passage` with `padding` seconds of context.
    FilePanelRequest clipPanel(const TranscriptSegment& passage, const Meeting& meeting, double padding) const;

private:
    std::optional<SavedAudioVersion> version(const Meeting& meeting, const UUID& artifactID) const;
    Task<void> saveClip(std::filesystem::path recording, TranscriptSegment passage, double padding,
                        FilePanelRequest panel);

    Services services_;
    TaskScope tasks_;
};

}  // namespace nolt
