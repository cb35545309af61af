/*
 * Checks two builders that turn a meeting and a snapshot of its current activity into interface
 * text: the status card's title, sentence and symbol, and the status bar's clock, track states and
 * buttons. Tests start from a shared fixture meeting, change fields until a given branch applies,
 * and compare the result, often in several steps within one test. Since a step inherits what
 * earlier steps set, the order of the assignments matters. Much of what is pinned down is
 * precedence: two or more conditions hold at once and the expectation shows which one wins. The
 * bar also needs a primary control, which is built from the same meeting and activity before the
 * bar is.
 */
#include <gtest/gtest.h>

#include "app/detail/StatusBar.h"
#include "app/detail/WorkflowStatus.h"
#include "app/detail/DetailTesting.h"

namespace nolt {
namespace {

using Source = AudioArtifact::Source;
using test::detailMeeting;

// Empty set of ids handed to AvailableAudio in primaryOf, so the bar tests run with no audio
// listed as available.
const std::set<UUID> noAudio;

// The meeting stays the same for both results; the receipt flag alone moves the card from the
// audio check to the ready text.
TEST(WorkflowStatus, aNewMeetingAsksForAnAudioCheckUntilOneHasPassed) {
    const Meeting meeting = detailMeeting();
    MeetingActivity activity;
    const WorkflowStatus before = WorkflowStatus::of(meeting, activity);
    EXPECT_EQ(before.title, "Check recording before your next call");
    EXPECT_EQ(before.detail, "A short test confirms your microphone and call audio both reach Nolt.");
    EXPECT_EQ(before.systemImage, "checkmark.shield");

    activity.hasAudioCheckReceipt = true;
    const WorkflowStatus after = WorkflowStatus::of(meeting, activity);
    EXPECT_EQ(after.title, "Ready for the conversation");
    EXPECT_EQ(after.detail, "Start recording, or import audio you already have. Jot important details as you go.");
    EXPECT_EQ(after.systemImage, "bubble.left.and.waveform.bubble.right");
}

TEST(WorkflowStatus, theAudioCheckOfAnotherDeviceMeetingNamesThisComputersMicrophone) {
    Meeting meeting = detailMeeting();
    meeting.captureMode = MeetingCaptureMode::otherDevice;
    // The braces build a default MeetingActivity: nothing is running and no audio check has
    // passed, so the card reaches its audio check sentence and the capture mode picks the wording.
    EXPECT_EQ(WorkflowStatus::of(meeting, {}).detail,
              "Check that the selected microphone of this computer can hear the meeting on your other device.");
}

// The stored error stays set for both halves, so this covers a running recording as well as a
// paused one: either hides the error. The second argument of recordingActivity is what makes it
// paused.
TEST(WorkflowStatus, aRecordingTellsItsPauseBeforeAStoredError) {
    Meeting meeting = detailMeeting();
    meeting.error = "The writer failed.";
    const WorkflowStatus paused = WorkflowStatus::of(meeting, test::recordingActivity(meeting.id, true));
    EXPECT_EQ(paused.title, "Recording paused");
    EXPECT_EQ(paused.detail,
              "Nothing is being captured. Resume to continue in a new segment; the transcript will show the pause.");
    EXPECT_EQ(paused.systemImage, "pause.circle.fill");

    const WorkflowStatus running = WorkflowStatus::of(meeting, test::recordingActivity(meeting.id));
    EXPECT_EQ(running.title, "Recording in progress");
    EXPECT_EQ(running.systemImage, "record.circle.fill");
}

// Three steps build on each other. Without health the sentence promises separate tracks, a
// microphone-only health replaces it, and the other-device mode then wins although microphoneOnly
// is still true.
TEST(WorkflowStatus, theRecordingSentenceFollowsTheCaptureModeThenTheLiveHealth) {
    Meeting meeting = detailMeeting();
    MeetingActivity activity = test::recordingActivity(meeting.id);
    // Health not yet published.
    EXPECT_EQ(WorkflowStatus::of(meeting, activity).detail,
              "Keep your own notes here. Nolt saves microphone and system audio separately.");

    CaptureHealth health;
    health.microphoneOnly = true;
    // Health is assigned whole, after its flag is set; later changes to the local variable would
    // not reach the activity.
    activity.captureHealth = health;
    EXPECT_EQ(WorkflowStatus::of(meeting, activity).detail,
              "Recording this computer's microphone only. System audio is unavailable for this recording.");

    meeting.captureMode = MeetingCaptureMode::otherDevice;
    EXPECT_EQ(WorkflowStatus::of(meeting, activity).detail,
              "This computer's microphone may hear everyone. Add notes here while the meeting plays on your other "
              "device.");
}

TEST(WorkflowStatus, anotherMeetingsRecordingIsIgnored) {
    Meeting meeting = detailMeeting();
    meeting.roughNotes = "Agenda";
    // A random id stands for some other meeting. The card must compare ids and not merely see that
    // a recording runs; here it falls through to the text for a meeting with rough notes.
    const MeetingActivity activity = test::recordingActivity(UUID::random());
    EXPECT_EQ(WorkflowStatus::of(meeting, activity).title, "Your source material is ready");
}

// All the competing conditions are set up front and then removed from the strongest down: busy,
// then speaker analysis, then the error. Each removal uncovers the next text, so the resets must
// keep this order.
TEST(WorkflowStatus, processingIsToldBeforeSpeakerFindingAndBothBeforeAStoredError) {
    Meeting meeting = detailMeeting();
    meeting.error = "Transcription failed.";
    MeetingActivity activity;
    activity.busyID = meeting.id;
    activity.speakerAnalysisID = meeting.id;
    const WorkflowStatus processing = WorkflowStatus::of(meeting, activity);
    EXPECT_EQ(processing.title, "Creating your note");
    EXPECT_EQ(processing.detail, "Nolt is transcribing new audio and shaping the note. Your draft stays available.");
    EXPECT_EQ(processing.systemImage, WorkflowStatus::threeStars);

    // The failed writer's question is open: the notes are not being shaped.
    activity.writerQuestionID = meeting.id;
    // busyID is still set here, so the open question outranks the processing text and not just the
    // idle states.
    const WorkflowStatus asking = WorkflowStatus::of(meeting, activity);
    EXPECT_EQ(asking.title, "Notes weren't written");
    EXPECT_EQ(asking.detail, "Choose how to go on in Nolt's question. Your transcript and rough notes are saved.");
    // While the meeting cannot be written (a full disk) the card says what is not saved, the
    // one sentence beside the meeting's "Not saved" mark; a write that succeeds brings it back.
    EXPECT_EQ(
        WorkflowStatus::of(meeting, activity, false).detail,
        "Choose how to go on in Nolt's question. Your transcript and rough notes are not saved yet; Nolt will try "
        "again.");
    // Passing true must equal leaving the third argument out. This compares the whole status, so
    // title, sentence and symbol are covered together.
    EXPECT_EQ(WorkflowStatus::of(meeting, activity, true), asking);
    // Closes the question before the speaker step, so that what follows depends on
    // speakerAnalysisID alone.
    activity.writerQuestionID.reset();

    activity.busyID.reset();
    const WorkflowStatus speakers = WorkflowStatus::of(meeting, activity);
    EXPECT_EQ(speakers.title, "Finding speakers");
    EXPECT_EQ(speakers.detail,
              "Nolt is separating voices in call audio on this computer. Name each speaker once and "
              "every passage follows.");
    meeting.captureMode = MeetingCaptureMode::otherDevice;
    EXPECT_EQ(WorkflowStatus::of(meeting, activity).detail,
              "Nolt is separating voices in the microphone recording. Check each suggested speaker against the audio.");

    // With the last activity gone, the error stored at the start finally shows, word for word.
    activity.speakerAnalysisID.reset();
    const WorkflowStatus failed = WorkflowStatus::of(meeting, activity);
    EXPECT_EQ(failed.title, "This meeting needs attention");
    EXPECT_EQ(failed.detail, "Transcription failed.");
    EXPECT_EQ(failed.systemImage, "exclamationmark.triangle.fill");
}

// The odd capitals in "NO Speech" prove that the match ignores case and finds the phrase inside a
// longer message. A matching error is replaced by guidance, and rough notes switch that guidance
// to the version that says something is already saved.
TEST(WorkflowStatus, aNoSpeechErrorInAnyCaseGivesItsGuidance) {
    Meeting meeting = detailMeeting();
    meeting.error = "The recording held NO Speech at all.";
    EXPECT_EQ(WorkflowStatus::of(meeting, {}).detail,
              "No speech was detected. Play the saved tracks, then retry transcription if they contain speech.");
    meeting.roughNotes = "We met.";
    EXPECT_EQ(WorkflowStatus::of(meeting, {}).detail,
              "Some speech or notes are saved. Play the unprocessed tracks, then choose Process audio to finish the "
              "note.");
    // Rough notes are still present, yet an error without the phrase is passed through unchanged:
    // the notes alter the guidance, not other errors.
    meeting.error = "Something else went wrong; the long text is kept whole.";
    EXPECT_EQ(WorkflowStatus::of(meeting, {}).detail, "Something else went wrong; the long text is kept whole.");
}

TEST(WorkflowStatus, recordingsThatHeldNoSpeechTellTheirNote) {
    Meeting meeting = detailMeeting();
    // The empty last argument is the transcript text: the audio counts as transcribed but yielded
    // nothing, which is a different case from audio still waiting for transcription.
    test::addTranscribed(meeting, Source::microphone, "");
    const WorkflowStatus status = WorkflowStatus::of(meeting, {});
    EXPECT_EQ(status.title, "No speech detected");
    EXPECT_EQ(status.systemImage, "waveform.slash");
    // The sentence is required to exist but its wording is left open here, unlike the title and
    // symbol.
    EXPECT_FALSE(status.detail.empty());
}

TEST(WorkflowStatus, untranscribedAudioNamesWhereItCameFrom) {
    Meeting meeting = detailMeeting();
    meeting.audio.push_back(test::recordingPart(Source::microphone));
    const WorkflowStatus here = WorkflowStatus::of(meeting, {});
    EXPECT_EQ(here.title, "Audio saved and ready");
    EXPECT_EQ(here.detail, "Transcribe the recording, then check the note against the source.");
    EXPECT_EQ(here.systemImage, "waveform");

    // The same untranscribed part stays in place; adding a recorder origin is enough to change
    // both title and sentence.
    meeting.recorderCapture = test::recorderOrigin();
    const WorkflowStatus received = WorkflowStatus::of(meeting, {});
    EXPECT_EQ(received.title, "Recording received on this computer");
    EXPECT_EQ(received.detail,
              "Listen in Transcript & audio, or choose Process audio to create your note. Then "
              "review decisions and actions against the recording.");
}

TEST(WorkflowStatus, notesToReviewComeBeforeMaterialToShape) {
    Meeting meeting = detailMeeting();
    meeting.roughNotes = "Draft";
    // Both kinds of notes are now present. Rough notes alone would give the source material title,
    // so this shows that the enhanced notes are looked at first.
    meeting.enhancedNotes = "## Decisions\n- Ship on Friday.";
    const WorkflowStatus review = WorkflowStatus::of(meeting, {});
    EXPECT_EQ(review.title, "Review and share");
    EXPECT_EQ(review.detail, "Click a line in the note to hear where it came from, then confirm it.");
    EXPECT_EQ(review.systemImage, "checkmark.circle");
}

// The stored state says recording but the activity names no meeting, so no recording text may
// appear. Rough notes do not bring up the source material title either, as they do for a meeting
// not stored as recording.
TEST(WorkflowStatus, aMeetingStoredAsRecordingThatNothingWorksOnFallsThrough) {
    Meeting meeting = detailMeeting();
    meeting.state = Meeting::State::recording;
    meeting.roughNotes = "Notes";
    MeetingActivity activity;
    // Without the receipt the audio check text could take the place of the ready title expected
    // below.
    activity.hasAudioCheckReceipt = true;
    EXPECT_EQ(WorkflowStatus::of(meeting, activity).title, "Ready for the conversation");
}

// --- The status bar ---------------------------------------------------------------------------

PrimaryControl primaryOf(const Meeting& meeting, const MeetingActivity& activity) {
    // The bar receives its primary control ready-made, so callers must pass the same meeting and
    // activity here and to StatusBar::of, or the button and the rest of the bar would describe
    // different situations.
    return PrimaryControl::of(meeting, activity, {}, AvailableAudio{noAudio}, std::nullopt);
}

// Builds a healthy two-track capture around a fixed time, so results do not depend on the real
// clock. Elapsed time is measured to snapshotAt: with startedSecondsAgo 75 the bar reads 01:15.
// Tests that shift a single timestamp repeat the default of now as a literal, so the two must
// change together.
CaptureHealth healthAt(double startedSecondsAgo, double now = 1'700'000'000) {
    CaptureHealth health;
    health.startedAt = Timestamp::fromUnixSeconds(now - startedSecondsAgo);
    health.snapshotAt = Timestamp::fromUnixSeconds(now);
    health.microphoneBuffers = 400;
    health.systemBuffers = 400;
    // Both tracks were last heard at the very moment of the snapshot, a gap of zero, which reads
    // as arriving. A test makes a track stale by moving its time back.
    health.lastMicrophoneAt = health.snapshotAt;
    health.lastSystemAt = health.snapshotAt;
    health.microphoneLevel = 0.3;
    health.systemLevel = 0.3;
    return health;
}

TEST(StatusBar, aRunningRecordingShowsItsTimeAndBothTracks) {
    const Meeting meeting = detailMeeting();
    MeetingActivity activity = test::recordingActivity(meeting.id);
    activity.captureHealth = healthAt(75);
    const StatusBar bar = StatusBar::of(meeting, activity, primaryOf(meeting, activity));
    EXPECT_EQ(bar.symbolTint, StatusBar::SymbolTint::red);
    EXPECT_EQ(bar.liveTime, "Recording 01:15");
    // ASSERT ends the test here on a wrong count, before the indexing below could read past the
    // end. The pause control is guarded the same way before it is dereferenced.
    ASSERT_EQ(bar.tracks.size(), 2u);
    EXPECT_EQ(bar.tracks[0].name, "Mic");
    EXPECT_EQ(bar.tracks[0].state, "arriving");
    EXPECT_EQ(bar.tracks[0].tint, StatusBar::TrackTint::good);
    EXPECT_EQ(bar.tracks[0].help, StatusBar::trackHelp);
    EXPECT_EQ(bar.tracks[1].name, "System");
    EXPECT_FALSE(bar.systemNote);
    ASSERT_TRUE(bar.pause);
    EXPECT_FALSE(bar.pause->resumes);
    EXPECT_EQ(bar.pause->title, "Pause");
    EXPECT_EQ(bar.pause->help, "Pause recording; nothing is captured until you resume (Ctrl+Shift+P)");
    EXPECT_FALSE(bar.checkRecordingHelp);
    EXPECT_EQ(bar.primary.action, MeetingPrimaryAction::stopRecording);
    EXPECT_EQ(bar.primary.tint, PrimaryControl::Tint::red);
}

TEST(StatusBar, anHourLongRecordingCountsItsHours) {
    const Meeting meeting = detailMeeting();
    MeetingActivity activity = test::recordingActivity(meeting.id);
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. From an hour on, the hours come first
    // without a leading zero, while the minutes gain one.
    activity.captureHealth = healthAt(3725);
    EXPECT_EQ(StatusBar::of(meeting, activity, primaryOf(meeting, activity)).liveTime, "Recording 1:02:05");
}

TEST(StatusBar, aPausedRecordingShowsThePausedTimeAndResume) {
    const Meeting meeting = detailMeeting();
    MeetingActivity activity = test::recordingActivity(meeting.id, true);
    CaptureHealth health = healthAt(600);
    // Started 600 seconds and paused 75 seconds before the snapshot. The bar shows 01:15, the
    // length of the pause so far, and not the 08:45 recorded before it.
    health.pausedAt = Timestamp::fromUnixSeconds(1'700'000'000 - 75);
    activity.captureHealth = health;
    const StatusBar bar = StatusBar::of(meeting, activity, primaryOf(meeting, activity));
    EXPECT_EQ(bar.symbolTint, StatusBar::SymbolTint::secondary);
    EXPECT_EQ(bar.liveTime, "Paused 01:15");
    // The microphone's last time is still fresh in this health, so the pause outranks the arrival
    // check and the track is idle instead of good.
    EXPECT_EQ(bar.tracks[0].state, "paused");
    EXPECT_EQ(bar.tracks[0].tint, StatusBar::TrackTint::idle);
    ASSERT_TRUE(bar.pause);
    EXPECT_TRUE(bar.pause->resumes);
    EXPECT_EQ(bar.pause->title, "Resume");
    EXPECT_EQ(bar.pause->systemImage, "play.fill");
    EXPECT_EQ(bar.pause->help, "Resume recording in a new segment (Ctrl+Shift+P)");
}

TEST(StatusBar, aTrackThatStoppedArrivingIsAProblem) {
    const Meeting meeting = detailMeeting();
    MeetingActivity activity = test::recordingActivity(meeting.id);
    CaptureHealth health = healthAt(120);
    // System audio was last heard 30 seconds before the snapshot while its buffer count stays at
    // 400. Having delivered earlier is not enough; the gap decides. The exact limit is not pinned
    // down, only that 30 seconds exceeds it.
    health.lastSystemAt = Timestamp::fromUnixSeconds(1'700'000'000 - 30);
    activity.captureHealth = health;
    const StatusBar bar = StatusBar::of(meeting, activity, primaryOf(meeting, activity));
    EXPECT_EQ(bar.tracks[1].state, "not arriving");
    EXPECT_EQ(bar.tracks[1].tint, StatusBar::TrackTint::problem);
}

TEST(StatusBar, anotherDeviceMeetingExpectsQuietSystemAudio) {
    Meeting meeting = detailMeeting();
    meeting.captureMode = MeetingCaptureMode::otherDevice;
    MeetingActivity activity = test::recordingActivity(meeting.id);
    // This health reports system audio as arriving normally, so it is the capture mode and not the
    // data that drops the System track and puts the note in its place.
    activity.captureHealth = healthAt(10);
    const StatusBar bar = StatusBar::of(meeting, activity, primaryOf(meeting, activity));
    ASSERT_EQ(bar.tracks.size(), 1u);
    EXPECT_EQ(bar.systemNote, "System quiet is expected");
}

// A recording may already run before its first health arrives. Clock and tracks then stay empty,
// but pausing must be possible at once.
TEST(StatusBar, theLiveLineWaitsForHealthAndThePauseControlGoesOnceTheStopBegins) {
    const Meeting meeting = detailMeeting();
    MeetingActivity activity = test::recordingActivity(meeting.id);
    StatusBar bar = StatusBar::of(meeting, activity, primaryOf(meeting, activity));
    EXPECT_FALSE(bar.liveTime);
    EXPECT_TRUE(bar.tracks.empty());
    EXPECT_TRUE(bar.pause);

    // The activity still describes a running recording; the stopping id on top of it is enough to
    // remove the pause control and give the primary button its progress text.
    activity.stoppingID = meeting.id;
    bar = StatusBar::of(meeting, activity, primaryOf(meeting, activity));
    EXPECT_FALSE(bar.pause);
    EXPECT_EQ(bar.primary.progress, "Finishing audio…");
}

TEST(StatusBar, checkRecordingShowsForAMeetingWithNothingToProcessUntilACheckPassed) {
    Meeting meeting = detailMeeting();
    MeetingActivity activity;
    StatusBar bar = StatusBar::of(meeting, activity, primaryOf(meeting, activity));
    EXPECT_EQ(bar.checkRecordingHelp, "Run a short test of your microphone and call audio");
    meeting.captureMode = MeetingCaptureMode::otherDevice;
    bar = StatusBar::of(meeting, activity, primaryOf(meeting, activity));
    EXPECT_EQ(bar.checkRecordingHelp, "Check the microphone that will hear the meeting on your other device");

    // Recordings that held no speech may be checked again, unless they came from a recorder.
    Meeting silent = detailMeeting();
    test::addTranscribed(silent, Source::microphone, "");
    EXPECT_TRUE(StatusBar::of(silent, activity, primaryOf(silent, activity)).checkRecordingHelp);
    silent.recorderCapture = test::recorderOrigin();
    EXPECT_FALSE(StatusBar::of(silent, activity, primaryOf(silent, activity)).checkRecordingHelp);

    // Rough notes give this meeting something to process, which hides the check although none has
    // passed yet.
    meeting.roughNotes = "Notes";
    EXPECT_FALSE(StatusBar::of(meeting, activity, primaryOf(meeting, activity)).checkRecordingHelp);
    // Clearing the notes restores the state in which the check was offered, so the receipt is the
    // sole reason for it to vanish in the last step.
    meeting.roughNotes.clear();
    activity.hasAudioCheckReceipt = true;
    EXPECT_FALSE(StatusBar::of(meeting, activity, primaryOf(meeting, activity)).checkRecordingHelp);
}

}  // namespace
}  // namespace nolt
