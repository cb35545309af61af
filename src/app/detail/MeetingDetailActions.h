// What the controls of a meeting's detail pane do: the primary step, the secondary actions and
// the more menu, the statement actions of the AI notes, the passage rows' actions, the saved
// recordings, the materials rows and the pinned moments, the consent menu and the recorder
// line's calendar link. Each reads the meeting again from the
// store by identifier and does nothing when it is gone; long operations of the app model run
// as tasks in this object's scope and the control returns at once. Sheets, dialogs and the
// importer are asked for through the main window's state, which presents them. Whether a
// control may be used at all is its presenter's rule; callers pass only enabled choices.
//
// Threads: main thread only; destroying the object stops the tasks it started.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/detail/MeetingDetailServices.h"
#include "core/async/TaskScope.h"
#include "core/notes/MeetingPrimaryAction.h"

namespace nolt {

class MeetingDetailActions {
public:
    explicit MeetingDetailActions(MeetingDetailServices services);
    MeetingDetailActions(const MeetingDetailActions&) = delete;
    MeetingDetailActions& operator=(const MeetingDetailActions&) = delete;

    // --- The header and the status bar -------------------------------------------------------

    void perform(MeetingPrimaryAction action, const UUID& meetingID);
    // A control of the secondary actions or an entry of their Add menu, by its key.
    void secondary(std::string_view key, const UUID& meetingID);
    // An entry of the more menu, by its key.
    void more(std::string_view key, const UUID& meetingID);
    void suggestSubject(const UUID& meetingID);
    void newFolder(const UUID& meetingID);
    void pauseOrResume();
    void checkRecording();
    // An entry of the consent menu, by its key; the note and the removal come after their
    // dialogs.
    void consent(std::string_view key, const UUID& meetingID);
    void setConsentNote(std::string_view note, const UUID& meetingID);
    // Links a recorder's meeting to the cached calendar event with this key.
    void linkCalendarEvent(std::string_view key, const UUID& meetingID);

    // --- The statements of the AI notes (the enhanced note view's callbacks) ----------------

    void play(const UUID& segmentID, const UUID& meetingID);
    // Confirms only a passage that was played from its current file; clears the statement being
    // linked when the confirmation was stored.
    void confirm(std::string_view claimKey, const UUID& segmentID, const UUID& meetingID);
    void chooseAnother(std::string_view claimKey, const UUID& meetingID);
    void showSource(const UUID& segmentID, const UUID& meetingID);
    void removeConfirmation(std::string_view claimKey, const UUID& meetingID);
    // Asks where to save the passage with 2 s of context on each side.
    void exportClip(const UUID& segmentID, const UUID& meetingID);

    // --- The notes column --------------------------------------------------------------------

    void insertOutline(const UUID& meetingID);

    // --- The passage rows --------------------------------------------------------------------

    // Takes the correction the row showed, when the passage still has the text it was made for.
    void useSpelling(const UUID& segmentID, const UUID& meetingID);
    void repair(const UUID& segmentID);
    void report(PassageProblem problem, const UUID& segmentID, const UUID& meetingID);
    void pin(const UUID& segmentID, const UUID& meetingID);

    // --- Saved recordings and materials ------------------------------------------------------

    // The meeting's transcription language: a language, automatic, or none for the settings'.
    void setTranscriptionLanguage(const std::optional<TranscriptionLanguage>& language, const UUID& meetingID);
    // Where the call played: before any audio through the app model (which steers a running
    // recording too), afterwards straight into the stored meeting.
    void chooseCaptureMode(MeetingCaptureMode mode, const UUID& meetingID);
    void playRecording(const UUID& firstArtifactID, const UUID& meetingID);
    void retryTranscription(const UUID& artifactID, const UUID& meetingID);
    void openMaterial(const UUID& attachmentID, const UUID& meetingID);
    void editMaterial(const UUID& attachmentID, const UUID& meetingID);
    void indexMaterial(const UUID& attachmentID, const UUID& meetingID);
    void removeMaterial(const UUID& attachmentID, const UUID& meetingID);
    void listen(const UUID& attachmentID, const UUID& meetingID);

    static constexpr double clipPadding = 2;
    // What the recap action says while no recap writer is given.
    static constexpr std::string_view recapUnavailable =
        "Copying the confirmed recap isn't available in this version of Nolt yet.";

private:
    const TranscriptSegment* passage(const UUID& segmentID, const UUID& meetingID) const;
    const MeetingAttachment* material(const UUID& attachmentID, const UUID& meetingID) const;
    void process(const UUID& meetingID, bool transcribeAudio);

    MeetingDetailServices services_;
    TaskScope tasks_;
};

}  // namespace nolt
