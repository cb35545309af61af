// Where a meeting stands, its main action and what it says about silent recordings.
#include "core/model/Meeting.h"
#include "core/model/ModelTestSupport.h"
#include "core/notes/MeetingStatus.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using namespace MeetingStatus;

// Starts with a blank because it is appended to a finished sentence; the expected texts below put
// it last.
const std::string kRetryHint =
    " If you hear voices in a flagged track, choose another transcription model and use Retry on that track.";
// Both noSpeechNote and silentRecordingGuidance give this text when the whole meeting is silent,
// with no retry hint behind it.
const std::string kNoSpeech =
    "No speech was detected in this recording. Play the saved audio, or retry with another recognizer.";

// noSpeech has three states: true for a recording found silent, false for one with speech, and
// nullopt where the record does not say. The cases below rely on nullopt being treated differently
// from true.
TranscriptionRecord record(const AudioArtifact::Source& source, std::string text, std::optional<bool> noSpeech) {
    return TranscriptionRecord{.source = source, .text = std::move(text), .noSpeech = noSpeech};
}

// A meeting with one saved recording per record, every one transcribed.
Meeting transcribed(std::vector<TranscriptionRecord> records) {
    Meeting meeting{Timestamp(1)};
    for (const TranscriptionRecord& r : records) {
        AudioArtifact artifact{.source = r.source};
        // The identifier is copied before the artifact is moved into the meeting on the next line;
        // in the other order it would be read from a moved-from object.
        meeting.transcribedArtifactIDs.push_back(artifact.id);
        meeting.audio.push_back(std::move(artifact));
    }
    // Moved only after the loop, which still reads the source of each record.
    meeting.transcriptionRecords = std::move(records);
    return meeting;
}

TEST(MeetingPhaseTest, ANewMeetingIsReadyToCapture) {
    const Meeting meeting{Timestamp(1)};
    EXPECT_EQ(phase(meeting), MeetingPhase::prepare);
    EXPECT_EQ(phaseLabel(meeting), "Ready to capture");
    // The flag tells whether a recording is live right now, independently of the state stored in
    // the meeting.
    EXPECT_EQ(primaryAction(meeting, false), MeetingPrimaryAction::startRecording);
    EXPECT_EQ(MeetingPrimaryAction(MeetingPrimaryAction::startRecording).systemImage(), "record.circle");
}

// Phase and action are decided separately, so a stored state can change one without the other: a
// failed meeting with notes is in recover, yet its action stays copyRecap. An untranscribed
// recording comes before finished notes in both.
TEST(MeetingPhaseTest, PhaseAndActionFollowTheirRuleOrder) {
    Meeting withNotes{Timestamp(1)};
    withNotes.enhancedNotes = "## Decisions\n- Ship.";
    Meeting untranscribed = withNotes;
    untranscribed.audio.push_back(AudioArtifact{.source = AudioArtifact::Source::microphone});
    Meeting removedOnly = withNotes;
    // A set removedAt takes the recording out of the count, so this meeting is judged by its notes
    // alone.
    removedOnly.audio.push_back(AudioArtifact{.removedAt = Timestamp(2)});
    Meeting recordingState = untranscribed;
    recordingState.state = Meeting::State::recording;
    Meeting failedState = withNotes;
    failedState.state = Meeting::State::failed;
    Meeting processingState = withNotes;
    processingState.state = Meeting::State::processing;
    Meeting roughOnly{Timestamp(1)};
    roughOnly.roughNotes = "call Ann";

    struct Case {
        const char* name;
        // Holds a reference, so the meetings above must outlive the table; a temporary given here
        // would dangle.
        const Meeting& meeting;
        MeetingPhase phase;
        MeetingPrimaryAction action;
    };
    const std::vector<Case> cases = {
        {"notes", withNotes, MeetingPhase::review, MeetingPrimaryAction::copyRecap},
        {"untranscribed recording beats notes", untranscribed, MeetingPhase::transcribe,
         MeetingPrimaryAction::processAudio},
        {"a removed recording never counts", removedOnly, MeetingPhase::review, MeetingPrimaryAction::copyRecap},
        // The action follows the live recording, not a state left behind.
        {"left in recording", recordingState, MeetingPhase::capture, MeetingPrimaryAction::processAudio},
        {"failed", failedState, MeetingPhase::recover, MeetingPrimaryAction::copyRecap},
        {"processing", processingState, MeetingPhase::processing, MeetingPrimaryAction::copyRecap},
        {"rough notes only", roughOnly, MeetingPhase::write, MeetingPrimaryAction::createNotes},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(phase(c.meeting), c.phase) << c.name;
        EXPECT_EQ(primaryAction(c.meeting, false), c.action) << c.name;
        // A live recording wins in every row, even where nothing is left to transcribe.
        EXPECT_EQ(primaryAction(c.meeting, true), MeetingPrimaryAction::stopRecording) << c.name;
    }
    // The optional third argument moves the same meeting from copyRecap to reviewClaims; left out,
    // as in the table, it has no such effect.
    EXPECT_EQ(primaryAction(withNotes, false, 3), MeetingPrimaryAction::reviewClaims);
    EXPECT_EQ(MeetingPrimaryAction(MeetingPrimaryAction::reviewClaims).title(), "Review decisions & actions");
}

TEST(MeetingPhaseTest, AnEmptyEditHidesTheGeneratedTranscript) {
    Meeting meeting{Timestamp(1)};
    meeting.generatedTranscript = "Words.";
    EXPECT_TRUE(hasSourceMaterial(meeting));
    // An empty string is a set value, unlike a missing one. It replaces the generated words, so
    // clearing the transcript puts the meeting back in prepare instead of bringing the old text
    // back.
    meeting.transcriptEdits = "";
    EXPECT_FALSE(hasSourceMaterial(meeting));
    EXPECT_EQ(phase(meeting), MeetingPhase::prepare);
}

TEST(MeetingPhaseTest, NoSpeechWhenEveryRecordingIsSilentAndNothingElseExists) {
    // The second record does not claim silence, but its text is only white space, which is not
    // speech. Together with one record marked true, that is enough for the note.
    const Meeting silent = transcribed({record(AudioArtifact::Source::microphone, "", true),
                                        record(AudioArtifact::Source::system, " \n", std::nullopt)});
    EXPECT_EQ(noSpeechNote(silent), kNoSpeech);
    EXPECT_EQ(silentRecordingGuidance(silent), kNoSpeech);
    EXPECT_EQ(phase(silent), MeetingPhase::noSpeech);
    EXPECT_EQ(phaseLabel(silent), "No speech detected");

    // A single typed note ends the whole-meeting message, and the guidance turns to single tracks.
    // Only the microphone is named, as the system record is not marked silent. The sentence on
    // preserved speech is absent because that record's text is blank.
    Meeting typed = silent;
    typed.roughNotes = "note";
    EXPECT_FALSE(noSpeechNote(typed));
    EXPECT_EQ(phase(typed), MeetingPhase::write);
    EXPECT_EQ(primaryAction(typed, false), MeetingPrimaryAction::createNotes);
    EXPECT_EQ(silentRecordingGuidance(typed),
              "The microphone track had no detected speech. If you spoke, play that track and check the selected "
              "microphone in Recording setup." +
                  kRetryHint);

    // A record that does not say it found no speech counts as speaking: alone it blocks the note.
    EXPECT_FALSE(noSpeechNote(transcribed({record(AudioArtifact::Source::system, "", std::nullopt)})));
    // Real text in one record blocks the note even though the other is marked silent.
    EXPECT_FALSE(noSpeechNote(transcribed({record(AudioArtifact::Source::system, "", true),
                                           record(AudioArtifact::Source::microphone, "Hi", std::nullopt)})));
}

// One silent track gets advice for its own source; several, or one of a source without its own
// wording such as "watch", get the general text. A silent system track is expected with
// otherDevice, so neither the preserved sentence nor the retry hint follows there.
TEST(MeetingPhaseTest, SilentRecordingGuidanceByTrack) {
    // Added only where another track has text. In the "watch" row the system text is a single
    // blank, so the sentence is missing.
    const std::string preserved = " Speech from another track is preserved in the transcript.";
    struct Case {
        const char* name;
        std::vector<TranscriptionRecord> records;
        MeetingCaptureMode mode;
        std::optional<std::string> guidance;
    };
    const std::vector<Case> cases = {
        {"silent microphone, speaking system",
         {record(AudioArtifact::Source::microphone, "", true), record(AudioArtifact::Source::system, "Hello", {})},
         MeetingCaptureMode::thisComputer,
         "The microphone track had no detected speech. If you spoke, play that track and check the selected "
         "microphone in Recording setup." +
             preserved + kRetryHint},
        {"silent system on another device",
         {record(AudioArtifact::Source::system, "", true), record(AudioArtifact::Source::microphone, "Hello", {})},
         MeetingCaptureMode::otherDevice,
         "System audio had no detected speech, as expected for a meeting played on another device. Review the "
         "microphone recording for all voices."},
        {"silent system on a call",
         {record(AudioArtifact::Source::system, "", true), record(AudioArtifact::Source::microphone, "Hello", {})},
         MeetingCaptureMode::thisComputer,
         "System audio had no detected speech. If you expected call audio, play that track and run Recording setup "
         "while another app plays sound." +
             preserved + kRetryHint},
        {"silent import",
         {record(AudioArtifact::Source::imported, "", true), record(AudioArtifact::Source::microphone, "Hi", {})},
         MeetingCaptureMode::thisComputer,
         "The imported recording had no detected speech. Play it to check the source file." + preserved + kRetryHint},
        {"two silent tracks",
         {record(AudioArtifact::Source::microphone, "", true), record(AudioArtifact::Source::system, "", true),
          record(AudioArtifact::Source::imported, "Hi", {})},
         MeetingCaptureMode::thisComputer,
         "Some saved recordings had no detected speech. Play the affected tracks and check both audio sources in "
         "Recording setup." +
             preserved + kRetryHint},
        {"a silent track of another kind",
         {record(AudioArtifact::Source("watch"), "", true), record(AudioArtifact::Source::system, " ", {})},
         MeetingCaptureMode::thisComputer,
         "Some saved recordings had no detected speech. Play the affected tracks and check both audio sources in "
         "Recording setup." +
             kRetryHint},
        {"nothing silent",
         {record(AudioArtifact::Source::system, "Hi", false)},
         MeetingCaptureMode::thisComputer,
         std::nullopt},
    };
    for (const Case& c : cases) {
        Meeting meeting = transcribed(c.records);
        meeting.captureMode = c.mode;
        // Transcript text keeps the whole-meeting message from taking over. The "watch" row needs
        // it: its records hold no words and one is marked silent, the same shape that gives
        // kNoSpeech in a meeting with nothing else.
        meeting.generatedTranscript = "Hello";
        EXPECT_EQ(silentRecordingGuidance(meeting), c.guidance) << c.name;
    }
}

}  // namespace
}  // namespace nolt
