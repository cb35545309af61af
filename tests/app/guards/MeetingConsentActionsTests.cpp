// The consent actions: the alert sentences, the edits of the consent record, the audio window
// around a mark, and the guards of removing the other participants' audio.
#include "app/guards/MeetingConsentActions.h"

#include "app/guards/ConsentAlerts.h"
#include "app/pipeline/FakeAudioPlayer.h"
#include "app/pipeline/PipelineStore.h"
#include "support/app/FakeMeetingWork.h"

namespace nolt {
namespace {

// Checks the wording of consent alerts, the audio window around a consent mark, and the decisions
// MeetingConsentActions makes before and after a removal. The first three tests work on plain
// values and need no store. The rest use a fixture with a stored meeting, a playback object over a
// fake player and a FakeRemoval that returns preset results, so no audio file is deleted. An
// action's effect is read back from the meeting's consent record, the list of alerts or the
// playback source.
TEST(ConsentAlerts, TheRemovalSentenceCountsAndAddsOnlyWhatHappened) {
    const std::string speakers =
        "If you used speakers instead of headphones, their voices may also be on your microphone track, and your "
        "notes may still mention what they said.";
    struct Case {
        ConsentRemovalReport report;
        std::string expected;
    };
    // The cases step through the singular and plural forms: 1 file and 1 passage, then 0 passages
    // as a plural, 1 statement that "shows" against 2 that "show". The sentences keep a fixed
    // order, with the list of failed files last, after the speaker warning.
    const Case cases[] = {
        {{.deletedFiles = 1, .removedPassages = 1},
         "Removed the other participants' audio (1 file) and 1 transcript passage. Your microphone track and notes "
         "were kept. " +
             speakers},
        {{.deletedFiles = 2, .removedPassages = 0, .orphanedConfirmations = 1, .editedTranscriptNeedsReview = true},
         "Removed the other participants' audio (2 files) and 0 transcript passages. Your microphone track and notes "
         "were kept. 1 confirmed statement now shows as unverified. Your edited transcript was cleaned of "
         "system-audio lines; check it for anything you typed yourself. " +
             speakers},
        {{.deletedFiles = 0,
          .removedPassages = 3,
          .orphanedConfirmations = 2,
          .failures = {"system-1.m4a: Permission denied", "system-2.m4a: Busy"}},
         "Removed the other participants' audio (0 files) and 3 transcript passages. Your microphone track and notes "
         "were kept. 2 confirmed statements now show as unverified. " +
             speakers + " Some files could not be deleted: system-1.m4a: Permission denied; system-2.m4a: Busy."},
    };
    for (const Case& c : cases) EXPECT_EQ(ConsentAlerts::removed(c.report), c.expected);
}

TEST(ConsentAlerts, ADiscardedRecordingSaysWhetherEverythingWasDeleted) {
    EXPECT_EQ(ConsentAlerts::discarded({}),
              "The recording was stopped and everything it captured was deleted. Nothing was transcribed.");
    // Failures are joined with a semicolon and, unlike in the removal sentence, no full stop
    // follows the last one.
    EXPECT_EQ(ConsentAlerts::discarded({"a.m4a: Busy", "b.m4a: Gone"}),
              "The recording was stopped, but some files could not be deleted: a.m4a: Busy; b.m4a: Gone");
}

TEST(ConsentMarkerWindow, PlaysFromThreeSecondsBeforeTheMarkNeverBelowZeroToFifteenAfter) {
    const ConsentMarker marker(Timestamp(10), 2.0);
    const AudioArtifact recording{.source = AudioArtifact::Source::microphone};
    // The third argument is the mark's place in the recording. For 2 the start would be 2 - 3 = -1
    // and is raised to 0, and the end is 2 + 15 = 17.
    const TranscriptSegment window = MeetingConsentActions::markerWindow(marker, recording, 2);
    EXPECT_EQ(window.startSeconds, 0);
    EXPECT_EQ(window.endSeconds, 17);
    EXPECT_EQ(window.text, "Consent requested here");
    // The id does not depend on the place: 2 and 40 give the same one for this mark and recording.
    // For 40 the start is 40 - 3 = 37.
    EXPECT_EQ(window.id, MeetingConsentActions::markerWindow(marker, recording, 40).id);
    EXPECT_EQ(MeetingConsentActions::markerWindow(marker, recording, 40).startSeconds, 37);
}

// Fakes the deleting side: it ignores its arguments and hands back `result` or `failures`.
// `removals` counts calls of removeOtherParticipants, so a test can show that a guard stopped the
// action before it got here.
class FakeRemoval final : public ConsentRemoval {
public:
    std::expected<ConsentRemovalReport, std::string> removeOtherParticipants(const UUID&, Timestamp) override {
        ++removals;
        return result;
    }
    std::vector<std::string> discardRecording(const std::vector<AudioArtifact>&, const UUID&, Timestamp,
                                              Timestamp) override {
        return failures;
    }
    std::expected<ConsentRemovalReport, std::string> result = ConsentRemovalReport{};
    std::vector<std::string> failures;
    int removals = 0;
};

class MeetingConsentActionsTest : public test::PipelineStore {
protected:
    void SetUp() override {
        // Overriding SetUp replaces the base version, so it has to be called by hand, before the
        // lines below use what the base class provides.
        PipelineStore::SetUp();
        preferences = std::make_unique<ConsentPreferencesStore>(services.posix, scratch / "library");
        preferences->setTemplate("Recording {meeting}.");
        savedAudio = std::make_unique<SavedAudioActions>(SavedAudioActions::Services{
            .store = *store, .files = services.posix, .playback = playback, .groups = {}, .alert = alert()});
        consent = std::make_unique<MeetingConsentActions>(MeetingConsentActions::Services{.store = *store,
                                                                                          .clock = loop.clock(),
                                                                                          .preferences = *preferences,
                                                                                          .removal = removal,
                                                                                          .playback = playback,
                                                                                          .savedAudio = *savedAudio,
                                                                                          .work = work,
                                                                                          .alert = alert()});
        Meeting meeting(Timestamp(0));
        meeting.title = "Design review";
        id = add(std::move(meeting));
    }
    // Dereferences the optional consent, so the meeting must have a consent record before the
    // call.
    const ConsentRecord& record() { return *stored(id).consent; }

    // Longer than every passage and moment here.
    test::PlayerLog log{.length = 600};
    test::FakeAudioPlayer player{log};
    SavedAudioPlayback playback{loop, player};
    FakeRemoval removal;
    std::unique_ptr<ConsentPreferencesStore> preferences;
    FakeMeetingWork work;
    std::unique_ptr<SavedAudioActions> savedAudio;
    std::unique_ptr<MeetingConsentActions> consent;
    UUID id;
};

TEST_F(MeetingConsentActionsTest, TheDisclosureNamesTheMeetingOrThisMeetingWhenItIsGone) {
    EXPECT_EQ(consent->disclosureText(id), "Recording Design review.");
    EXPECT_EQ(consent->disclosureText(UUID::random()), "Recording this meeting.");
}

TEST_F(MeetingConsentActionsTest, TheStatusKeepsItsFirstChangeTimeAndABlankNoteClearsTheNote) {
    consent->setStatus(ConsentRecord::Status::verbalConsent, id);
    // A copy, not a reference, because the second setStatus may rewrite the record it is compared
    // with.
    const std::optional<Timestamp> first = record().statusChangedAt;
    ASSERT_TRUE(first);
    // Without this step of the clock, a rewritten time would equal the first one and the check
    // could not tell.
    loop.advance(60);
    consent->setStatus(ConsentRecord::Status::verbalConsent, id);
    EXPECT_EQ(record().statusChangedAt, first);
    consent->setNote("  Everyone agreed.\n", id);
    EXPECT_EQ(record().note, "Everyone agreed.");
    // Trimming leaves nothing of this note, and the field becomes empty rather than holding an
    // empty string.
    consent->setNote(" \n\t", id);
    EXPECT_FALSE(record().note);
    consent->dismissDisclosureReminder(id);
    EXPECT_EQ(record().reminderDismissedAt, loop.clock().now());
}

TEST_F(MeetingConsentActionsTest, MarkingTwiceInOneSecondBeforeAStartStoresTwoMarksWithoutMeetingSeconds) {
    consent->markMoment(id);
    // The clock is not advanced between the calls, and the second mark must still be stored, not
    // merged into the first.
    consent->markMoment(id);
    ASSERT_EQ(record().markers.size(), 2U);
    // The fixture gives the meeting a title and no start time, so there is nothing to count
    // seconds from.
    EXPECT_FALSE(record().markers[0].meetingSeconds);
    EXPECT_EQ(record().markers[1].label, "Consent requested here");
}

TEST_F(MeetingConsentActionsTest, AMarkWithoutARecordingAroundItSaysSo) {
    consent->markMoment(id);
    // The fixture adds no audio parts to the meeting, so no recording can cover the mark.
    consent->playMarker(record().markers[0], id);
    EXPECT_EQ(alerts, std::vector<std::string>{"The audio around this moment is not available."});
}

TEST_F(MeetingConsentActionsTest, RemovalOfAMeetingBeingProcessedIsRefusedBeforeAnythingStops) {
    playback.source.set(SavedAudioSource{.meetingID = id});
    // Makes the work object hold this meeting. The guard must come before both side effects,
    // stopping the player and calling the removal, or a refused request would still cut off
    // playback.
    work.heldID = id;
    consent->removeOtherParticipants(id);
    EXPECT_EQ(alerts, std::vector<std::string>{"Stop recording or wait for processing to finish, then try again."});
    EXPECT_EQ(removal.removals, 0);
    EXPECT_TRUE(playback.source.get());  // the player was not stopped
}

TEST_F(MeetingConsentActionsTest, RemovalStopsThePlayerAndReportsTheOutcome) {
    playback.source.set(SavedAudioSource{.meetingID = id});
    removal.result = std::unexpected(std::string(ConsentRemoval::meetingMissing));
    consent->removeOtherParticipants(id);
    // The player is stopped even though the removal fails, so the stop does not depend on a good
    // result.
    EXPECT_FALSE(playback.source.get());
    EXPECT_EQ(alerts.back(), "Could not remove the other participants' audio: This meeting no longer exists.");
    removal.result = ConsentRemovalReport{.deletedFiles = 1, .removedPassages = 1};
    consent->removeOtherParticipants(id);
    EXPECT_TRUE(alerts.back().starts_with("Removed the other participants' audio (1 file) and 1 transcript passage."));
}

TEST_F(MeetingConsentActionsTest, AFullyDeletedDiscardSaysNothingWasTranscribed) {
    // The empty list means that no deletion failed, which selects the sentence without file names.
    consent->finishDiscardedRecording({}, id, Timestamp(0));
    EXPECT_EQ(alerts,
              std::vector<std::string>{
                  "The recording was stopped and everything it captured was deleted. Nothing was transcribed."});
}

}  // namespace
}  // namespace nolt
