/*
 * Carries out what the detail pane's controls ask for. A control passes a key or ids rather than
 * objects; where content is needed, the method finds it in the store at that moment, so a stale id
 * usually ends in a quiet return. The result is a call on a service, an edit of the store, or
 * window state that asks for a sheet, pane or confirmation. Work the model or the file service
 * returns as a task is handed to `tasks_`.
 */
#include "app/detail/MeetingDetailActions.h"

#include <algorithm>

#include "app/detail/MoreMenu.h"
#include "app/exports/MeetingExportFormat.h"
#include "app/detail/NotesWorkspaceEdits.h"
#include "app/detail/SecondaryActions.h"
#include "app/detail/TranscriptEdits.h"
#include "app/detail/ConsentHeaderControl.h"
#include "app/detail/ConsentRecordingStrip.h"
#include "core/model/MeetingCalendarLink.h"
#include "core/retention/RetentionPlanner.h"
#include "core/notes/EvidenceReview.h"
#include "core/notes/QuoteCandidates.h"
#include "core/transcript/MeetingTermContext.h"
#include "core/transcript/TranscriptTimeline.h"

namespace nolt {

MeetingDetailActions::MeetingDetailActions(MeetingDetailServices services)
    : services_(std::move(services)), tasks_(services_.loop) {}

// Null stands for both an unknown meeting and an unknown passage. The pointer leads into the
// stored meeting's own list, so use it at once and don't keep it across a change to that meeting.
const TranscriptSegment* MeetingDetailActions::passage(const UUID& segmentID, const UUID& meetingID) const {
    const Meeting* meeting = services_.store.meeting(meetingID);
    if (!meeting) return nullptr;
    const auto found = std::ranges::find(meeting->transcriptSegments, segmentID, &TranscriptSegment::id);
    return found == meeting->transcriptSegments.end() ? nullptr : &*found;
}

// The same contract as passage(): null when either id is unknown, otherwise a pointer into the
// stored meeting, for immediate use.
const MeetingAttachment* MeetingDetailActions::material(const UUID& attachmentID, const UUID& meetingID) const {
    const Meeting* meeting = services_.store.meeting(meetingID);
    if (!meeting) return nullptr;
    const auto found = std::ranges::find(meeting->attachments, attachmentID, &MeetingAttachment::id);
    return found == meeting->attachments.end() ? nullptr : &*found;
}

// `transcribeAudio` is what separates the callers: true for processing audio, false for creating
// or updating notes.
void MeetingDetailActions::process(const UUID& meetingID, bool transcribeAudio) {
    tasks_.spawn(services_.model.process(meetingID, transcribeAudio, std::nullopt, false));
}

// --- The header and the status bar -----------------------------------------------------------

void MeetingDetailActions::perform(MeetingPrimaryAction action, const UUID& meetingID) {
    switch (action.value()) {
        case MeetingPrimaryAction::stopRecording:
            tasks_.spawn(services_.model.stop(RecordingStopIntent::keep, true));
            return;
        case MeetingPrimaryAction::processAudio: process(meetingID, true); return;
        case MeetingPrimaryAction::createNotes:
        case MeetingPrimaryAction::updateNotes: process(meetingID, false); return;
        case MeetingPrimaryAction::startRecording: services_.model.requestStart(meetingID); return;
        case MeetingPrimaryAction::reviewClaims: services_.window.showingClaimReview.set(true); return;
        case MeetingPrimaryAction::copyRecap: {
            const Meeting* meeting = services_.store.meeting(meetingID);
            if (!meeting) return;
            // The recap service may be absent. The user then gets an alert, and `recapCopiedID` is
            // left alone so that the meeting isn't marked as copied.
            if (!services_.recap) {
                services_.model.alert.set(std::string(recapUnavailable));
                return;
            }
            services_.recap->copyConfirmed(*meeting);
            services_.window.recapCopiedID.set(meetingID);
            return;
        }
    }
}

// The meeting isn't looked up here, so the id is passed on as it came. A key that matches no
// branch does nothing.
void MeetingDetailActions::secondary(std::string_view key, const UUID& meetingID) {
    MainWindowState& window = services_.window;
    if (key == SecondaryActions::updateNotes) {
        process(meetingID, false);
    } else if (key == SecondaryActions::recordMore) {
        services_.model.requestStart(meetingID);
    } else if (key == SecondaryActions::importAudio) {
        // The target is set before the importer is shown, so that whatever opens already finds the
        // meeting the audio belongs to.
        window.importTargetID.set(meetingID);
        window.showingImporter.set(true);
    } else if (key == SecondaryActions::storyChapters) {
        window.chapterMeetingID.set(meetingID);
    } else if (key == SecondaryActions::attachFile) {
        tasks_.spawn(services_.meetingFiles.attachFiles(meetingID));
    } else if (key == SecondaryActions::brief) {
        services_.briefs.preparationEvent.set(services_.briefs.briefEvent(meetingID));
    } else if (key == SecondaryActions::ask) {
        window.showQuestions.set(true);
    }
}

void MeetingDetailActions::more(std::string_view key, const UUID& meetingID) {
    // Checked once for all the entries: with an unknown meeting even those that only raise a
    // window flag do nothing, and the branches below can dereference `meeting` freely.
    const Meeting* meeting = services_.store.meeting(meetingID);
    if (!meeting) return;
    MainWindowState& window = services_.window;
    if (key == MoreMenu::followUp) {
        window.showFollowUp.set(true);
    } else if (key == MoreMenu::compareModels) {
        window.showComparison.set(true);
    } else if (key == MoreMenu::exportMarkdown) {
        // The export service may be absent; the three exports that use it then do nothing. The
        // bundle goes through the file service and doesn't depend on it.
        if (services_.exports) services_.exports->exportMarkdown(*meeting);
    } else if (const std::optional<MeetingExportFormat> format = MeetingExportFormats::named(key)) {
        if (services_.exports) services_.exports->exportFile(*meeting, *format);
    } else if (key == MoreMenu::exportConfirmedNotes) {
        if (services_.exports) services_.exports->exportConfirmedNotes(*meeting);
    } else if (key == MoreMenu::exportBundle) {
        tasks_.spawn(services_.meetingFiles.exportBundle(*meeting));
    } else if (key == MoreMenu::copyQuotes) {
        const EvidenceActions& evidence = services_.evidence;
        // Whether a passage has saved audio is answered by the same evidence actions that playback
        // and confirmation use. When there are no quotes to render, the clipboard keeps what it
        // held.
        const std::optional<std::string> quotes = QuoteCandidates::render(
            *meeting, [&](const TranscriptSegment& passage) { return evidence.hasSavedAudio(passage, *meeting); });
        if (quotes) services_.clipboard.copyText(*quotes);
    } else if (key == MoreMenu::keepAudioForever) {
        // A toggle worked out from the meeting as stored now, not from what the menu showed: a
        // meeting that keeps its audio forever gets false, any other gets true.
        services_.retention.setKeepForever(!RetentionPlanner::keepsAudioForever(*meeting), meetingID);
    } else if (key == MoreMenu::deleteAudio) {
        services_.audioDeletion.start({meetingID});
    } else if (key == MoreMenu::deleteMeeting) {
        // Nothing is deleted here; the flag only asks for the confirmation. DemoTour::deleteDemo
        // relies on this.
        window.showDelete.set(true);
    }
}

// Serves two sets of keys, those of the header's menu and those of the recording strip. Plain keys
// are compared whole; the status and replay keys carry their value after a prefix.
void MeetingDetailActions::consent(std::string_view key, const UUID& meetingID) {
    const Meeting* meeting = services_.store.meeting(meetingID);
    if (!meeting) return;
    MeetingConsentActions& consent = services_.consent;
    if (key == ConsentHeaderControl::copyDisclosure) {
        services_.clipboard.copyText(consent.disclosureText(meetingID));
    } else if (key.starts_with(ConsentHeaderControl::statusPrefix)) {
        // The prefix is cut off and the rest becomes the status: "status:abc" gives Status("abc").
        // The text isn't checked here, so the menu's keys must carry real status values.
        consent.setStatus(ConsentRecord::Status(std::string(key.substr(ConsentHeaderControl::statusPrefix.size()))),
                          meetingID);
    } else if (key == ConsentHeaderControl::markMoment) {
        consent.markMoment(meetingID);
    } else if (key.starts_with(ConsentHeaderControl::replayPrefix)) {
        // The rest of the key must parse as a marker's id. A malformed id, a meeting without a
        // consent record, or a marker that is no longer listed all end without playing anything.
        const std::optional<UUID> markerID = UUID::parse(key.substr(ConsentHeaderControl::replayPrefix.size()));
        if (!markerID || !meeting->consent) return;
        const std::vector<ConsentMarker>& markers = meeting->consent->markers;
        const auto marker = std::ranges::find(markers, *markerID, &ConsentMarker::id);
        if (marker != markers.end()) consent.playMarker(*marker, meetingID);
    } else if (key == ConsentHeaderControl::removeOthers) {
        consent.removeOtherParticipants(meetingID);
    } else if (key == ConsentRecordingStrip::sharedIt) {
        consent.setStatus(ConsentRecord::Status::disclosedInChat, meetingID);
    } else if (key == ConsentRecordingStrip::notNow) {
        consent.dismissDisclosureReminder(meetingID);
    } else if (key == ConsentRecordingStrip::stopRemovingOthers || key == ConsentRecordingStrip::stopDiscarding) {
        // Only the recording of this meeting is stopped for an objection in it.
        if (!MeetingActivity::names(services_.model.activeID.get(), meetingID)) return;
        // Both answers to an objection run the same stop as the header's button and differ only in
        // the intent: that button keeps the recording, these drop the whole run or the other
        // side's audio. No question is asked here, so the confirmation must come before the key is
        // sent.
        tasks_.spawn(services_.model.stop(key == ConsentRecordingStrip::stopDiscarding
                                              ? RecordingStopIntent::discard
                                              : RecordingStopIntent::removeOthers,
                                          true));
    }
}

void MeetingDetailActions::setConsentNote(std::string_view note, const UUID& meetingID) {
    services_.consent.setNote(note, meetingID);
}

void MeetingDetailActions::linkCalendarEvent(std::string_view key, const UUID& meetingID) {
    if (!services_.calendar) return;
    // A local list, so `event` stays valid while the store is being modified below.
    const std::vector<CalendarEvent> events = services_.calendar->events();
    const auto event =
        std::ranges::find_if(events, [&](const CalendarEvent& candidate) { return candidate.key() == key; });
    // The calendar may have changed since the entry was offered; an event that is gone links
    // nothing and leaves the meeting unsaved.
    if (event == events.end()) return;
    services_.store.modify(
        meetingID, [&](Meeting& meeting) { MeetingCalendarLink::apply(*event, meeting, services_.loop.clock().now()); },
        MeetingStore::SaveTiming::immediate);
}

void MeetingDetailActions::setTranscriptionLanguage(const std::optional<TranscriptionLanguage>& language,
                                                    const UUID& meetingID) {
    services_.store.modify(
        meetingID, [&](Meeting& meeting) { meeting.transcriptionLanguage = language; },
        MeetingStore::SaveTiming::immediate);
}

void MeetingDetailActions::chooseCaptureMode(MeetingCaptureMode mode, const UUID& meetingID) {
    const Meeting* meeting = services_.store.meeting(meetingID);
    if (!meeting) return;
    // Without saved audio parts the mode goes through the model as a live change. Once there is at
    // least one part, it is an edit of the stored meeting instead.
    if (meeting->audio.empty()) {
        services_.model.changeLiveCaptureMode(mode, meetingID);
    } else {
        TranscriptEdits::setCaptureMode(services_.store, meetingID, mode);
    }
}

void MeetingDetailActions::suggestSubject(const UUID& meetingID) {
    tasks_.spawn(services_.model.requestRecordingTitle(meetingID));
}

void MeetingDetailActions::newFolder(const UUID& meetingID) {
    // Cleared before the prompt is set, so a name typed into an earlier prompt doesn't appear in
    // this one. `thenFile` carries the meeting along for when the folder has been made.
    services_.window.folderName.set("");
    services_.window.folderPrompt.set(
        MainWindowState::FolderPrompt{.kind = MainWindowState::FolderPrompt::Kind::create, .thenFile = meetingID});
}

// Takes no meeting id: it acts on the app's running recording, and the model's published flag at
// the moment of the press picks the direction.
void MeetingDetailActions::pauseOrResume() {
    if (services_.model.recordingPaused.get()) {
        services_.model.resumeRecording();
    } else {
        services_.model.pauseRecording();
    }
}

void MeetingDetailActions::checkRecording() { services_.model.showingRecordingSetup.set(true); }

// --- The statements of the AI notes ---------------------------------------------------------

void MeetingDetailActions::play(const UUID& segmentID, const UUID& meetingID) {
    // Unlike most lookups here, a missing passage is reported, so that a press on play doesn't
    // pass without any response. DemoTour also plays through this method.
    if (const TranscriptSegment* found = passage(segmentID, meetingID)) {
        services_.savedAudio.play(*found, meetingID);
    } else {
        services_.model.alert.set(std::string(SavedAudioActions::passageUnavailable));
    }
}

void MeetingDetailActions::confirm(std::string_view claimKey, const UUID& segmentID, const UUID& meetingID) {
    const TranscriptSegment* found = passage(segmentID, meetingID);
    // A statement can only be confirmed against a passage that counts as played in this meeting.
    // The check is repeated here, whatever state the button was in.
    if (!found || !services_.evidence.hasPlayedEvidence(*found, meetingID)) return;
    // The selection made by chooseAnother() ends only when the confirmation is accepted; after a
    // refusal the statement stays selected and another passage can be tried.
    if (services_.evidence.confirm(claimKey, segmentID, meetingID)) {
        services_.window.selectedEvidenceClaimKey.set(std::nullopt);
    }
}

void MeetingDetailActions::chooseAnother(std::string_view claimKey, const UUID& meetingID) {
    const Meeting* meeting = services_.store.meeting(meetingID);
    if (!meeting) return;
    // The statements are derived again from the current notes, so a key whose statement was edited
    // away stops here, before any window state changes.
    const std::vector<EvidenceClaim> claims = EvidenceReview::claims(meeting->enhancedNotes);
    const auto claim = std::ranges::find(claims, claimKey, &EvidenceClaim::key);
    if (claim == claims.end()) return;
    MainWindowState& window = services_.window;
    // First step of confirming against a different passage: the statement is remembered as
    // selected and its text becomes the transcript query, as a starting point for the search.
    // confirm() later clears the selection.
    window.selectedEvidenceClaimKey.set(claim->key);
    window.transcriptQuery.set(claim->text);
    window.showTranscript.set(true);
    window.showRawTranscript.set(false);
}

void MeetingDetailActions::showSource(const UUID& segmentID, const UUID& meetingID) {
    const TranscriptSegment* found = passage(segmentID, meetingID);
    if (!found) return;
    MainWindowState& window = services_.window;
    // Both the id and the text are set because two passages can hold the same words; only the id
    // tells which one is the source.
    window.highlightedSegmentID.set(found->id);
    window.transcriptQuery.set(found->text);
    window.showTranscript.set(true);
    window.showRawTranscript.set(false);
}

void MeetingDetailActions::removeConfirmation(std::string_view claimKey, const UUID& meetingID) {
    services_.evidence.remove(claimKey, meetingID);
}

void MeetingDetailActions::exportClip(const UUID& segmentID, const UUID& meetingID) {
    const Meeting* meeting = services_.store.meeting(meetingID);
    const TranscriptSegment* found = passage(segmentID, meetingID);
    if (meeting && found) services_.evidence.exportClip(*found, *meeting, clipPadding);
}

// --- The notes column ------------------------------------------------------------------------

void MeetingDetailActions::insertOutline(const UUID& meetingID) {
    // The pane moves to the draft only when an outline was really inserted; otherwise the user
    // stays where they were.
    if (NotesWorkspaceEdits::insertOutline(services_.store, meetingID)) {
        services_.window.notesPane.set(MainWindowState::NotesPane::draft);
    }
}

// --- The passage rows ------------------------------------------------------------------------

void MeetingDetailActions::useSpelling(const UUID& segmentID, const UUID& meetingID) {
    const Meeting* meeting = services_.store.meeting(meetingID);
    const TranscriptSegment* found = passage(segmentID, meetingID);
    if (!meeting || !found) return;
    // Worked out again from the passage as it is now rather than taken from the row, so a
    // suggestion that no longer applies changes nothing.
    const std::optional<MeetingTermSuggestion> suggestion = MeetingTermContext::suggestion(*found, *meeting);
    if (suggestion) TranscriptEdits::useSpelling(services_.store, meetingID, *suggestion, services_.loop.clock().now());
}

void MeetingDetailActions::repair(const UUID& segmentID) { services_.window.repairSegmentID.set(segmentID); }

void MeetingDetailActions::report(PassageProblem problem, const UUID& segmentID, const UUID& meetingID) {
    const TranscriptSegment* found = passage(segmentID, meetingID);
    // The mark is kept on the meeting, then offered as a report.
    if (found && services_.model.passageIssues().markPassageIssue(problem, *found, meetingID)) {
        services_.feedback.openFeedback();
    }
}

void MeetingDetailActions::pin(const UUID& segmentID, const UUID& meetingID) {
    const Meeting* meeting = services_.store.meeting(meetingID);
    const TranscriptSegment* found = passage(segmentID, meetingID);
    if (!meeting || !found) return;
    // The passage is paired with its time in the meeting, which needs the whole meeting to work
    // out and not just the passage.
    const TranscriptHit hit{.passage = found, .meetingSeconds = TranscriptTimeline::meetingSeconds(*found, *meeting)};
    // The name from the synced settings goes along with the passage. As with the outline, the
    // draft pane comes up only when something was added.
    if (TranscriptEdits::addPassage(services_.store, meetingID, hit,
                                    services_.store.settings().get().synced.yourName)) {
        services_.window.notesPane.set(MainWindowState::NotesPane::draft);
    }
}

// --- Saved recordings and materials ----------------------------------------------------------

void MeetingDetailActions::playRecording(const UUID& firstArtifactID, const UUID& meetingID) {
    services_.savedAudio.playRecording(firstArtifactID, meetingID);
}

void MeetingDetailActions::retryTranscription(const UUID& artifactID, const UUID& meetingID) {
    const Meeting* meeting = services_.store.meeting(meetingID);
    if (!meeting) return;
    const auto part = std::ranges::find(meeting->audio, artifactID, &AudioArtifact::id);
    // A part that has been removed since the row was drawn is skipped without an alert.
    if (part != meeting->audio.end()) tasks_.spawn(services_.model.retryTranscription(*part, meetingID));
}

void MeetingDetailActions::openMaterial(const UUID& attachmentID, const UUID& meetingID) {
    const Meeting* meeting = services_.store.meeting(meetingID);
    if (const MeetingAttachment* found = material(attachmentID, meetingID)) {
        // `meeting` needs no null check of its own: material() looks up the same id and finds
        // nothing unless the meeting exists.
        services_.meetingFiles.openAttachment(*found, *meeting);
    }
}

void MeetingDetailActions::editMaterial(const UUID& attachmentID, const UUID& meetingID) {
    if (const MeetingAttachment* found = material(attachmentID, meetingID)) {
        services_.window.editingAttachment.set(*found);
    }
}

void MeetingDetailActions::indexMaterial(const UUID& attachmentID, const UUID& meetingID) {
    if (const MeetingAttachment* found = material(attachmentID, meetingID)) {
        services_.meetingFiles.indexAttachment(*found, meetingID);
    }
}

void MeetingDetailActions::removeMaterial(const UUID& attachmentID, const UUID& meetingID) {
    if (const MeetingAttachment* found = material(attachmentID, meetingID)) {
        // Only the request is stored here, and the material stays until it is confirmed. The name
        // travels with the ids so that the question can show it without another lookup.
        services_.window.attachmentRemoval.set(MainWindowState::AttachmentRemoval{
            .meetingID = meetingID, .attachmentID = attachmentID, .name = found->displayName});
    }
}

void MeetingDetailActions::listen(const UUID& attachmentID, const UUID& meetingID) {
    services_.moments.play(attachmentID, meetingID);
}

}  // namespace nolt
