/*
 * Derives what a meeting needs next from its stored records, without changing or storing anything.
 * The phase and the main button are both found by asking a few shared yes-or-no tests in a fixed
 * order, where the first that holds decides. Untranscribed audio is asked about before notes, and
 * notes before source material. The messages about silent recordings build on the same tests: the
 * note for a wholly silent meeting also decides the no-speech phase and takes precedence over the
 * advice on single tracks.
 */
#include "core/notes/MeetingStatus.h"

#include "core/model/Meeting.h"
#include "core/text/Whitespace.h"

#include <algorithm>
#include <set>

namespace nolt::MeetingStatus {

namespace {

constexpr std::string_view kNoSpeechNote =
    "No speech was detected in this recording. Play the saved audio, or retry with another recognizer.";

// Notes of nothing but white space count as none.
bool hasNotes(const Meeting& meeting) { return !Whitespace::isBlank(meeting.enhancedNotes); }

// The message for the set of tracks whose records found no speech, and whether the two
// closing sentences follow it.
std::pair<std::string_view, bool> silentSourcesMessage(const std::set<std::string>& sources,
                                                       MeetingCaptureMode captureMode) {
    // Only a single silent source gets its own advice; several, or one that is not named below,
    // fall through to the general text.
    if (sources.size() == 1) {
        const std::string& source = *sources.begin();
        if (source == AudioArtifact::Source::system.rawValue) {
            // Silence on this track is expected in this mode, so `false` leaves out the advice to
            // retry it.
            if (captureMode == MeetingCaptureMode::otherDevice) {
                return {
                    "System audio had no detected speech, as expected for a meeting played on another device. "
                    "Review the microphone recording for all voices.",
                    false};
            }
            return {
                "System audio had no detected speech. If you expected call audio, play that track and run "
                "Recording setup while another app plays sound.",
                true};
        }
        if (source == AudioArtifact::Source::microphone.rawValue) {
            return {
                "The microphone track had no detected speech. If you spoke, play that track and check the "
                "selected microphone in Recording setup.",
                true};
        }
        if (source == AudioArtifact::Source::imported.rawValue) {
            return {"The imported recording had no detected speech. Play it to check the source file.", true};
        }
    }
    return {
        "Some saved recordings had no detected speech. Play the affected tracks and check both audio sources in "
        "Recording setup.",
        true};
}

}  // namespace

// Removed recordings are ignored, and a meeting without audio gives false.
bool hasUntranscribedAudio(const Meeting& meeting) {
    // A meeting holds a handful of tracks: a scan costs less than building a set for each one
    // of a large library's rows.
    return std::ranges::any_of(meeting.audio, [&](const AudioArtifact& artifact) {
        return !artifact.isRemoved() &&
               std::ranges::find(meeting.transcribedArtifactIDs, artifact.id) == meeting.transcribedArtifactIDs.end();
    });
}

bool hasSourceMaterial(const Meeting& meeting) {
    return !Whitespace::isBlank(meeting.roughNotes) || !Whitespace::isBlank(meeting.transcript());
}

std::optional<std::string> noSpeechNote(const Meeting& meeting) {
    // The note speaks for the whole meeting, so it needs at least one transcription record, audio
    // that can still be played, no track waiting, and no text from any origin.
    if (meeting.transcriptionRecords.empty() || meeting.availableAudio().empty() || hasUntranscribedAudio(meeting) ||
        hasSourceMaterial(meeting) || hasNotes(meeting)) {
        return std::nullopt;
    }
    bool someSilent = false;
    for (const TranscriptionRecord& record : meeting.transcriptionRecords) {
        // One silent record is enough, but a single record with text cancels the note. A blank
        // record that is not marked silent does neither.
        if (record.foundNoSpeech()) {
            someSilent = true;
        } else if (!Whitespace::isBlank(record.text)) {
            return std::nullopt;
        }
    }
    if (!someSilent) {
        return std::nullopt;
    }
    return std::string(kNoSpeechNote);
}

std::optional<std::string> silentRecordingGuidance(const Meeting& meeting) {
    if (std::optional<std::string> note = noSpeechNote(meeting)) {
        return note;
    }
    // Collected by source name, so two silent microphone recordings count as one source and still
    // get the microphone's own message.
    std::set<std::string> silentSources;
    bool otherTrackSpoke = false;
    for (const TranscriptionRecord& record : meeting.transcriptionRecords) {
        if (record.foundNoSpeech()) {
            silentSources.insert(record.source.rawValue);
        } else if (!Whitespace::isBlank(record.text)) {
            otherTrackSpoke = true;
        }
    }
    if (silentSources.empty()) {
        return std::nullopt;
    }
    const auto [message, followed] = silentSourcesMessage(silentSources, meeting.captureMode);
    std::string guidance(message);
    if (followed) {
        // With a silent microphone and a system track that has text, the guidance is the
        // microphone message, then this sentence, then the retry advice.
        if (otherTrackSpoke) {
            guidance += " Speech from another track is preserved in the transcript.";
        }
        guidance +=
            " If you hear voices in a flagged track, choose another transcription model and use Retry on that "
            "track.";
    }
    return guidance;
}

// Recording, processing and failed states decide at once, whatever the meeting holds. Draft and
// ready are treated alike and go on to the tests of content.
MeetingPhase phase(const Meeting& meeting) {
    switch (meeting.state) {
        case Meeting::State::recording: return MeetingPhase::capture;
        case Meeting::State::processing: return MeetingPhase::processing;
        case Meeting::State::failed: return MeetingPhase::recover;
        case Meeting::State::draft:
        case Meeting::State::ready: break;
    }
    // Asked before the notes, so a meeting that already has notes returns to `transcribe` when a
    // new recording is added.
    if (hasUntranscribedAudio(meeting)) {
        return MeetingPhase::transcribe;
    }
    // Has to come before the final return, or a wholly silent meeting would look like one that was
    // never recorded.
    if (noSpeechNote(meeting)) {
        return MeetingPhase::noSpeech;
    }
    if (hasNotes(meeting)) {
        return MeetingPhase::review;
    }
    if (hasSourceMaterial(meeting)) {
        return MeetingPhase::write;
    }
    return MeetingPhase::prepare;
}

// Recording is taken from the caller's flag and `meeting.state` is not read, so a failed meeting
// still gets an action by its content. A wholly silent one ends at `startRecording`.
MeetingPrimaryAction primaryAction(const Meeting& meeting, bool isRecording, std::int64_t openKeyClaims) {
    if (isRecording) {
        return MeetingPrimaryAction::stopRecording;
    }
    if (hasUntranscribedAudio(meeting)) {
        return MeetingPrimaryAction::processAudio;
    }
    if (hasNotes(meeting)) {
        // With notes and two open claims the button offers the review; at zero it offers the
        // recap.
        return openKeyClaims > 0 ? MeetingPrimaryAction::reviewClaims : MeetingPrimaryAction::copyRecap;
    }
    if (hasSourceMaterial(meeting)) {
        return MeetingPrimaryAction::createNotes;
    }
    return MeetingPrimaryAction::startRecording;
}

}  // namespace nolt::MeetingStatus
