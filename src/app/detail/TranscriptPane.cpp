/*
 * Turns a meeting, the current activity and the pane's inputs into ready text and flags, section
 * by section, so a view needs no rules of its own. Optional texts stay empty when their section
 * has nothing to say. Saved recordings are built one row per group by the helpers above the public
 * functions, and those rows rely on groups without parts having been filtered out first. The
 * heading's count is taken from the finished rows, so it has to be made after them.
 */
#include "app/detail/TranscriptPane.h"

#include <algorithm>

#include "app/aisetup/AISetupSummary.h"
#include "app/playback/SavedAudioActions.h"
#include "core/notes/MeetingStatus.h"
#include "core/text/AudioTimeText.h"
#include "core/text/CaseMapping.h"

namespace nolt {

namespace {

std::optional<std::string> lastTranscription(const Meeting& meeting) {
    // Searches from the newest end of the list, skipping records that found no speech. With a
    // record that found speech followed by one that did not, the earlier one is named.
    const auto found = std::find_if(meeting.transcriptionRecords.rbegin(), meeting.transcriptionRecords.rend(),
                                    [](const TranscriptionRecord& record) { return !record.foundNoSpeech(); });
    if (found == meeting.transcriptionRecords.rend()) return std::nullopt;
    const std::string language = !found->language ? "language not recorded" : found->language->displayName();
    // Named as the AI setup names a transcription, with its model (whisper.cpp's v2 or v3).
    return "Last transcribed with " + AISetupSummary::transcriptionName(found->choice) + " · " + language;
}

std::optional<TranscriptPane::ClaimBanner> bannerOf(const std::vector<EvidenceClaim>& claims,
                                                    const std::optional<std::string>& key) {
    // No selected key and a key that matches no claim both give no banner, so a selection may
    // outlive its claim without harm here.
    if (!key) return std::nullopt;
    const auto found = std::ranges::find(claims, *key, &EvidenceClaim::key);
    if (found == claims.end()) return std::nullopt;
    // Lowercased because the claim's title continues a sentence here.
    return TranscriptPane::ClaimBanner{"Link audio to " + CaseMapping::lowercased(EvidenceClaim::title(found->kind)),
                                       found->text};
}

// Gives a total only when it covers the whole recording. Parts of 60 and 30 seconds make 90, but
// if one length is unknown the result is none, not a total that is too short.
std::optional<double> duration(const SavedRecordingGroup& group) {
    if (!group.isComplete) return std::nullopt;
    double total = 0;
    for (const AudioArtifact& part : group.artifacts) {
        if (!part.durationSeconds) return std::nullopt;
        total += *part.durationSeconds;
    }
    return total;
}

TranscriptPane::Recording recording(const Meeting& meeting, const MeetingActivity& activity,
                                    const SavedRecordingGroup& group, AvailableAudio available) {
    // `front()` requires at least one part. The caller skips empty groups, and any new caller must
    // do the same.
    const AudioArtifact& first = group.artifacts.front();
    TranscriptPane::Recording row;
    row.firstArtifactID = first.id;
    row.systemImage = first.source == AudioArtifact::Source::system ? "speaker.wave.2" : "mic";
    row.title = SavedRecordingGroup::title(first);
    if (group.artifacts.size() >= 2) row.parts = std::to_string(group.artifacts.size()) + " parts · plays continuously";
    // Two things have to hold: the group itself is complete, and the audio of every part in it is
    // available. The parts present can all be available while the group still lacks one.
    row.fullyAvailable = group.isComplete && std::ranges::all_of(group.artifacts, [&](const AudioArtifact& part) {
                             return available.has(part.id);
                         });
    if (const std::optional<double> seconds = duration(group)) row.duration = AudioTimeText::duration(*seconds);
    // Playback is matched by the first part's id alone, because that id stands for the whole
    // recording.
    row.playing = MeetingActivity::names(activity.playbackArtifactID, first.id);
    const bool otherDevice = meeting.captureMode == MeetingCaptureMode::otherDevice;
    for (const AudioArtifact& part : group.artifacts) {
        // Records are matched to a part by its id, so each silent part gets its own warning and
        // its neighbours in the group get none.
        const bool silent = std::ranges::any_of(meeting.transcriptionRecords, [&](const TranscriptionRecord& record) {
            return record.audioArtifactID == part.id && record.foundNoSpeech();
        });
        if (!silent) continue;
        // Only the system track is expected to be quiet when the call played elsewhere. A silent
        // microphone part in the same meeting is still a real warning.
        const bool quiet = otherDevice && part.source == AudioArtifact::Source::system;
        // Retrying needs three things at once: silence that was not expected, audio that is
        // available, and an open action gate. If one is lacking, the warning stays and only its
        // retry is disabled.
        row.warnings.push_back({part.id, TranscriptPane::recordingTitle(part), quiet,
                                !quiet && available.has(part.id) && !activity.actionBlocked()});
    }
    return row;
}

}  // namespace

std::string TranscriptPane::recordingTitle(const AudioArtifact& part) {
    // An empty label counts as no label, so a row never has a blank title for that reason.
    if (part.label && !part.label->empty()) return *part.label;
    // Segments count from zero and titles from one: segment 0 reads "part 1".
    return SavedAudioActions::sourceName(part.source) + " · part " + std::to_string(part.segment + 1);
}

TranscriptPane TranscriptPane::of(const Meeting& meeting, const MeetingActivity& activity, const Inputs& inputs,
                                  AvailableAudio available) {
    TranscriptPane pane;
    const bool hasPassages = !meeting.transcriptSegments.empty();
    if (hasPassages) {
        // The title names the view a press leads to, not the one on screen: while the raw text
        // shows, it reads "Passages".
        pane.toggleTitle = inputs.showRawTranscript ? "Passages" : "Full text";
        pane.toggleHelp = inputs.showRawTranscript
                              ? "Show playable passages"
                              : "Edit the full transcript text. Edits do not change the original recognized passages.";
    }
    pane.captureMode = meeting.captureMode;
    // The choice is offered only until the meeting has its first audio.
    pane.showsRememberChoice = meeting.audio.empty();
    pane.rememberChoice = inputs.rememberRecordingChoice;
    if (meeting.captureMode == MeetingCaptureMode::otherDevice) {
        pane.otherDeviceNote =
            meeting.recorderCapture.has_value()
                ? "The recorder microphone may contain everyone. Speaker labels stay unassigned until you review or "
                  "find speakers."
                : "This computer's microphone may contain everyone. Quiet system audio is expected. Speaker labels "
                  "stay unassigned until you review or find speakers. Update existing enhanced notes after "
                  "confirming speakers.";
    }
    // The unknown case is tested first, so `provider()` is called only for a choice whose provider
    // is known.
    pane.showsLanguage = !inputs.transcription.unknownProvider() && inputs.transcription.provider().isLocalSpeech();
    if (pane.showsLanguage) pane.lastTranscribed = lastTranscription(meeting);
    // Both conditions are needed: an imported meeting that has gained audio loses the note, whose
    // text says there is none.
    if (meeting.externalImportSource.has_value() && meeting.audio.empty()) {
        pane.importNote = "Imported from " + *meeting.externalImportSource +
                          ". This export has no audio; its notes and transcript cannot be confirmed against a "
                          "recording.";
    }
    pane.claimBanner = bannerOf(inputs.claims, inputs.selectedEvidenceClaimKey);
    pane.silenceGuidance = MeetingStatus::silentRecordingGuidance(meeting);
    pane.silenceExpected = meeting.captureMode == MeetingCaptureMode::otherDevice;
    for (const SavedRecordingGroup& group : inputs.recordings) {
        // Keeps the precondition of `recording()`, which reads the first part unchecked.
        if (!group.artifacts.empty()) pane.recordings.push_back(recording(meeting, activity, group, available));
    }
    // Counts the rows and not the input groups: three groups of which one is empty give "Saved
    // recordings (2)".
    pane.recordingsTitle = "Saved recordings (" + std::to_string(pane.recordings.size()) + ")";
    // Candidates alone are enough, so speakers can be looked for before any passage exists.
    pane.showsSpeakers = hasPassages || inputs.speakerCandidates;
    // False in two different cases, no passages at all or the raw text chosen. `toggleTitle` tells
    // them apart, as it is set only when there are passages.
    pane.showsPassages = hasPassages && !inputs.showRawTranscript;
    return pane;
}

}  // namespace nolt
