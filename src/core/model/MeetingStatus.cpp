// The meeting's phase, primary action and no-speech messages (Meeting.h).
#include "core/model/Meeting.h"

#include "core/text/Whitespace.h"

#include <set>
#include <unordered_set>

namespace nolt {

namespace {

constexpr std::string_view kNoSpeechNote =
    "No speech was detected in this recording. Play the saved audio, or retry with another recognizer.";

// Notes made only of white space count as no notes.
bool hasNotes(const Meeting& meeting) { return !Whitespace::isBlank(meeting.enhancedNotes); }

// The message for the set of tracks whose records found no speech, and whether the two
// closing sentences follow it.
std::pair<std::string_view, bool> silentSourcesMessage(const std::set<std::string>& sources,
                                                       MeetingCaptureMode captureMode) {
    // Only a lone source gets a message of its own. Two or more silent sources, or one that
    // matches none of the names below, fall through to the general message at the end.
    if (sources.size() == 1) {
        const std::string& source = *sources.begin();
        if (source == AudioArtifact::Source::system.rawValue) {
            // Silence is the normal case here, so the false leaves out the closing advice to retry
            // the track.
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

bool Meeting::hasUntranscribedAudio() const {
    // A removed track does not count: with tracks A and B, where B is removed and only A is
    // transcribed, the answer is false.
    const std::unordered_set<UUID> transcribed(transcribedArtifactIDs.begin(), transcribedArtifactIDs.end());
    for (const AudioArtifact& artifact : audio) {
        if (!artifact.isRemoved() && !transcribed.contains(artifact.id)) {
            return true;
        }
    }
    return false;
}

bool Meeting::hasSourceMaterial() const {
    return !Whitespace::isBlank(roughNotes) || !Whitespace::isBlank(transcript());
}

std::optional<std::string> Meeting::noSpeechNote() const {
    // The note speaks for the whole meeting and tells the person to play the saved audio, so it
    // needs at least one record and one available track, nothing still waiting for transcription,
    // and no text of any kind to work from.
    if (transcriptionRecords.empty() || availableAudio().empty() || hasUntranscribedAudio() || hasSourceMaterial() ||
        hasNotes(*this)) {
        return std::nullopt;
    }
    bool someSilent = false;
    for (const TranscriptionRecord& record : transcriptionRecords) {
        if (record.foundNoSpeech()) {
            someSilent = true;
        } else if (!Whitespace::isBlank(record.text)) {
            // One record with text that is not marked as silent rules the note out, even though
            // the transcript itself was found blank above.
            return std::nullopt;
        }
    }
    // Blank records alone are not enough: at least one must report that it found no speech.
    if (!someSilent) {
        return std::nullopt;
    }
    return std::string(kNoSpeechNote);
}

std::optional<std::string> Meeting::silentRecordingGuidance() const {
    // The note for the whole meeting wins. The guidance by track below serves meetings that have a
    // silent track but also text, notes or audio still to transcribe.
    if (std::optional<std::string> note = noSpeechNote()) {
        return note;
    }
    // A set, so that two silent records of the same source count as one and still get that
    // source's own message.
    std::set<std::string> silentSources;
    bool otherTrackSpoke = false;
    for (const TranscriptionRecord& record : transcriptionRecords) {
        if (record.foundNoSpeech()) {
            silentSources.insert(record.source.rawValue);
        } else if (!Whitespace::isBlank(record.text)) {
            otherTrackSpoke = true;
        }
    }
    if (silentSources.empty()) {
        return std::nullopt;
    }
    // With a silent microphone and a system track that has text, the result is the microphone
    // message, then the sentence about preserved speech, then the advice to retry.
    const auto [message, followed] = silentSourcesMessage(silentSources, captureMode);
    std::string guidance(message);
    if (followed) {
        if (otherTrackSpoke) {
            guidance += " Speech from another track is preserved in the transcript.";
        }
        guidance +=
            " If you hear voices in a flagged track, choose another transcription model and use Retry on that "
            "track.";
    }
    return guidance;
}

// The stored state decides while a meeting is recording, processing or failed. A draft or ready
// meeting is judged by its content instead, and the first test that holds wins.
MeetingPhase Meeting::phase() const {
    switch (state) {
        case State::recording:
            return MeetingPhase::capture;
        case State::processing:
            return MeetingPhase::processing;
        case State::failed:
            return MeetingPhase::recover;
        case State::draft:
        case State::ready:
            break;
    }
    // Tested before the notes, so a meeting that already has notes goes back to transcribing when
    // a new track is added.
    if (hasUntranscribedAudio()) {
        return MeetingPhase::transcribe;
    }
    // This cannot hide the two phases below, because the note is absent as soon as there are notes
    // or source material.
    if (noSpeechNote()) {
        return MeetingPhase::noSpeech;
    }
    if (hasNotes(*this)) {
        return MeetingPhase::review;
    }
    if (hasSourceMaterial()) {
        return MeetingPhase::write;
    }
    return MeetingPhase::prepare;
}

// Follows the caller's isRecording and the content, not the stored state, so it can differ from
// what phase() suggests. A failed meeting with untranscribed audio gets processAudio, and one
// whose recordings were all silent ends at startRecording.
MeetingPrimaryAction Meeting::primaryAction(bool isRecording, std::int64_t openKeyClaims) const {
    if (isRecording) {
        return MeetingPrimaryAction::stopRecording;
    }
    if (hasUntranscribedAudio()) {
        return MeetingPrimaryAction::processAudio;
    }
    if (hasNotes(*this)) {
        return openKeyClaims > 0 ? MeetingPrimaryAction::reviewClaims : MeetingPrimaryAction::copyRecap;
    }
    if (hasSourceMaterial()) {
        return MeetingPrimaryAction::createNotes;
    }
    return MeetingPrimaryAction::startRecording;
}

}  // namespace nolt
