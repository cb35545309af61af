// The materials of a meeting: the moment time a person types, the details editor's Save, playing
// a linked moment, the rows of the notes column and the sizes they show.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/detail/AttachmentDetailsEditor.h"
#include "app/detail/AttachmentMomentPlayback.h"
#include "app/detail/AttachmentMomentTime.h"
#include "app/detail/DetailTesting.h"
#include "app/detail/MaterialRow.h"
#include "app/pipeline/FakeAudioPlayer.h"
#include "app/pipeline/PipelineStore.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;
using Source = AudioArtifact::Source;

TEST(AttachmentMomentTime, readsSecondsMinutesAndHours) {
    // The fields count in steps of 60: "1:02:03" is 3600 + 120 + 3 = 3723. The first field has no
    // upper limit, so "75:00" is 4500, and the last one may have a fraction. White space around
    // the text is ignored.
    const std::vector<std::pair<std::string, double>> valid = {
        {"90", 90},        {"1:30", 90},   {"01:25.5", 85.5}, {"1:02:03", 3723}, {"0", 0},
        {"1:59.9", 119.9}, {"  12\n", 12}, {"75:00", 4500},   {"0.25", 0.25},
    };
    for (const auto& [text, seconds] : valid) {
        const std::optional<double> read = AttachmentMomentTime::parse(text);
        ASSERT_TRUE(read) << text;
        EXPECT_DOUBLE_EQ(*read, seconds) << text;
    }
}

TEST(AttachmentMomentTime, refusesEverythingElse) {
    // Several rules are covered here. Every field needs digits, a field after a colon stays below
    // 60, a fraction may stand only in the last field, and there are at most three fields. Signs,
    // exponents, commas, inner spaces and digits outside ASCII are refused, although some general
    // number readers accept a few of them.
    for (const std::string text : {"", "   ", ":30", "1:", "1:2:3:4", "-5", "+5", "1e3", "1,5", "1 30", "1..2", ".",
                                   "1:60", "1.5:30", "1:30:", "٣", "1:1.5:30", "abc"}) {
        EXPECT_FALSE(AttachmentMomentTime::parse(text)) << "'" << text << "'";
    }
    // Four hundred nines are close to 1e400, while a double ends near 1.8e308. Such a time must be
    // refused and not become infinity.
    EXPECT_FALSE(AttachmentMomentTime::parse(std::string(400, '9')));
}

TEST(AttachmentMomentTime, writesTheShortestTextThatReadsBack) {
    EXPECT_EQ(AttachmentMomentTime::text(85.5), "85.5");
    // Whole seconds keep one decimal, so 90 is written as "90.0" and not as "90".
    EXPECT_EQ(AttachmentMomentTime::text(90), "90.0");
    EXPECT_EQ(AttachmentMomentTime::text(0), "0.0");
    EXPECT_EQ(AttachmentMomentTime::text(0.1), "0.1");
}

// A meeting in the store with a saved recording of 120 s and an image material.
class MaterialsTest : public test::PipelineStore {
protected:
    // The base class runs first because `add` and the repository need the store. The fixture keeps
    // its own copies of the parts and the material, so tests can use their IDs after the meeting
    // has been moved into the store.
    void SetUp() override {
        PipelineStore::SetUp();
        Meeting meeting = test::detailMeeting("Site visit");
        recording = test::recordingPart(Source::microphone, 0, 120);
        second = test::recordingPart(Source::system, 1, 120);
        second.label = "Room";
        meeting.audio = {recording, second};
        material.displayName = "Whiteboard.png";
        material.relativePath = "attachments/whiteboard.png";
        material.byteCount = 2'400'000;
        material.caption = "Before the break";
        meeting.attachments = {material};
        id = add(std::move(meeting));
        // Only the first part gets a file. The second has a length but nothing on disk, and the
        // tests for unavailable moments depend on that. The path is asked for the stored meeting,
        // so this comes after `add`.
        putFile(*store->repository().audioURL(stored(id), recording), "audio");
    }
    void putFile(const fs::path& file, std::string_view bytes) {
        // The folders may not exist yet, and writing a file does not create them.
        fs::create_directories(file.parent_path());
        test::writeFile(file, bytes);
    }
    void change(const std::function<void(Meeting&)>& edit) {
        store->modify(id, edit, MeetingStore::SaveTiming::immediate);
    }
    // `front()` needs a material in the stored meeting, so this must not be called after a test
    // has cleared the attachments.
    const MeetingAttachment& storedMaterial() { return stored(id).attachments.front(); }
    // Each call builds a new editor from what is stored at that moment, which is how the tests see
    // the effect of an earlier save.
    AttachmentDetailsEditor editor() { return AttachmentDetailsEditor(*store, id, material.id); }

    AudioArtifact recording;
    AudioArtifact second;
    MeetingAttachment material;
    UUID id;
};

TEST_F(MaterialsTest, theEditorIsSeededOnceFromTheStoredMaterial) {
    change([&](Meeting& meeting) {
        meeting.attachments[0].audioMoment = AttachmentAudioMoment{.audioArtifactID = recording.id, .seconds = 85.5};
    });
    AttachmentDetailsEditor details = editor();
    EXPECT_EQ(details.caption, "Before the break");
    EXPECT_EQ(details.artifactID, recording.id);
    EXPECT_EQ(details.time, "85.5");
    // The store changes under the open editor. The fields keep what they were seeded with, so an
    // update from elsewhere does not overwrite what the person is typing.
    change([&](Meeting& meeting) { meeting.attachments[0].caption = "Changed elsewhere"; });
    EXPECT_EQ(details.caption, "Before the break");

    // An unknown material gives usable default fields and no failure; that it is missing shows in
    // `attachment`, which finds nothing.
    const AttachmentDetailsEditor unknown(*store, id, UUID::random());
    EXPECT_EQ(unknown.caption, "");
    EXPECT_FALSE(unknown.artifactID);
    EXPECT_EQ(unknown.time, "0");
    EXPECT_FALSE(unknown.attachment(*store));
}

TEST_F(MaterialsTest, theRecordingPartsAreTheMeetingsSavedRecordings) {
    change([&](Meeting& meeting) {
        // The removed part stays in the meeting's audio with a removal time, so the list has to
        // filter it out: three parts in the meeting give two choices, plus the entry for no link.
        AudioArtifact removed = test::recordingPart(Source::imported, 2);
        removed.removedAt = Timestamp::fromUnixSeconds(1);
        meeting.audio.push_back(removed);
    });
    const std::vector<AttachmentDetailsEditor::Option> options = AttachmentDetailsEditor::options(stored(id));
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[0].title, "No audio link");
    EXPECT_FALSE(options[0].artifactID);
    // Without a label the title is made from the source and a number starting at 1, so segment 0
    // reads "part 1". A label replaces both.
    EXPECT_EQ(options[1].title, "Microphone · part 1");
    EXPECT_EQ(options[2].title, "Room");
}

TEST_F(MaterialsTest, saveStoresATrimmedCaptionAndANewLink) {
    AttachmentDetailsEditor details = editor();
    details.caption = "  Sketch of the plan \n";
    details.artifactID = recording.id;
    // The typed text is turned into seconds on saving: 1 × 60 + 25.5 = 85.5.
    details.time = "01:25.5";
    EXPECT_EQ(details.save(*store, services.posix), AttachmentDetailsEditor::SaveResult::closed);
    EXPECT_EQ(storedMaterial().caption, "Sketch of the plan");
    ASSERT_TRUE(storedMaterial().audioMoment);
    EXPECT_EQ(storedMaterial().audioMoment->audioArtifactID, recording.id);
    EXPECT_DOUBLE_EQ(storedMaterial().audioMoment->seconds, 85.5);

    AttachmentDetailsEditor again = editor();
    // A caption of white space is stored as no caption at all, not as an empty text.
    again.caption = " \n ";
    again.artifactID.reset();
    // With no recording chosen the time is not read, so text that makes no sense there does not
    // stop the save. The earlier link is removed.
    again.time = "not a time";
    EXPECT_EQ(again.save(*store, services.posix), AttachmentDetailsEditor::SaveResult::closed);
    EXPECT_FALSE(storedMaterial().caption);
    EXPECT_FALSE(storedMaterial().audioMoment);
}

TEST_F(MaterialsTest, saveRefusesATimeItCannotRead) {
    AttachmentDetailsEditor details = editor();
    details.artifactID = recording.id;
    // Seconds after a colon end below 60; this moment would have to be typed as "2:00".
    details.time = "1:60";
    EXPECT_EQ(details.save(*store, services.posix), AttachmentDetailsEditor::SaveResult::refused);
    EXPECT_EQ(details.error, AttachmentDetailsEditor::invalidTime);
    EXPECT_EQ(storedMaterial().caption, "Before the break");
}

TEST_F(MaterialsTest, saveRefusesAMomentOutsideAnAvailableRecording) {
    AttachmentDetailsEditor details = editor();
    details.artifactID = recording.id;
    // The recording lasts 120 seconds, and the end itself no longer counts as a moment inside it.
    details.time = "120";  // the recording's end
    EXPECT_EQ(details.save(*store, services.posix), AttachmentDetailsEditor::SaveResult::refused);
    EXPECT_EQ(details.error, AttachmentDetailsEditor::unavailableMoment);

    // The second part has no file.
    details.artifactID = second.id;
    // Ten seconds lie well within the part's 120, so the refusal can only come from the missing
    // file.
    details.time = "10";
    EXPECT_EQ(details.save(*store, services.posix), AttachmentDetailsEditor::SaveResult::refused);
    EXPECT_EQ(details.error, AttachmentDetailsEditor::unavailableMoment);

    // A link instead of a file.
    const fs::path file = *store->repository().audioURL(stored(id), second);
    fs::create_directories(file.parent_path());
    // The link leads to audio that exists, so following it would succeed. The file at the expected
    // place must itself be a regular one.
    fs::create_symlink(*store->repository().audioURL(stored(id), recording), file);
    EXPECT_EQ(details.save(*store, services.posix), AttachmentDetailsEditor::SaveResult::refused);

    // A recording without a known length.
    change([&](Meeting& meeting) { meeting.audio[0].durationSeconds.reset(); });
    details.artifactID = recording.id;
    EXPECT_EQ(details.save(*store, services.posix), AttachmentDetailsEditor::SaveResult::refused);
    EXPECT_FALSE(storedMaterial().audioMoment);
}

TEST_F(MaterialsTest, theLinkIsCheckedBeforeTheCaptionAndTheCaptionCountsCharactersAsTyped) {
    AttachmentDetailsEditor details = editor();
    constexpr std::size_t most = AttachmentDetailsEditor::maximumCaptionLength;
    // Caption and time are both wrong at first, so the error shows which check comes first. Once
    // the time is valid, the caption's error appears.
    details.caption = std::string(most + 1, 'a');
    details.artifactID = recording.id;
    details.time = "-1";
    EXPECT_EQ(details.save(*store, services.posix), AttachmentDetailsEditor::SaveResult::refused);
    EXPECT_EQ(details.error, AttachmentDetailsEditor::invalidTime);
    details.time = "3";
    EXPECT_EQ(details.save(*store, services.posix), AttachmentDetailsEditor::SaveResult::refused);
    EXPECT_EQ(details.error, AttachmentDetailsEditor::captionTooLong());

    // Spaces count, and a character of several code points counts once.
    details.caption = std::string(most - 1, 'a') + " ";
    EXPECT_EQ(details.save(*store, services.posix), AttachmentDetailsEditor::SaveResult::closed);
    std::string flags;
    // Each round adds one flag, made of two code points and eight bytes in UTF-8. The text reaches
    // the limit in characters while having eight times as many bytes, so counting bytes or code
    // points would refuse it. One more letter goes over the limit.
    for (std::size_t i = 0; i < most; ++i) flags += "\U0001F1EB\U0001F1F7";
    details.caption = flags;
    EXPECT_EQ(details.save(*store, services.posix), AttachmentDetailsEditor::SaveResult::closed);
    details.caption = flags + "b";
    EXPECT_EQ(details.save(*store, services.posix), AttachmentDetailsEditor::SaveResult::refused);
}

TEST_F(MaterialsTest, saveDoesNothingOnceTheMaterialIsGone) {
    AttachmentDetailsEditor details = editor();
    change([](Meeting& meeting) { meeting.attachments.clear(); });
    details.caption = "New";
    EXPECT_FALSE(details.attachment(*store));
    // `ignored` is kept apart from `refused`: there is nothing the person could correct, so no
    // error is set.
    EXPECT_EQ(details.save(*store, services.posix), AttachmentDetailsEditor::SaveResult::ignored);
    EXPECT_FALSE(details.error);
}

TEST_F(MaterialsTest, aMeetingThatRecordsIsEditedTheSameWay) {
    // A running recording keeps changing the meeting, but it does not lock the details of a
    // material.
    change([](Meeting& meeting) { meeting.state = Meeting::State::recording; });
    AttachmentDetailsEditor details = editor();
    details.caption = "During the call";
    EXPECT_EQ(details.save(*store, services.posix), AttachmentDetailsEditor::SaveResult::closed);
    EXPECT_EQ(storedMaterial().caption, "During the call");
}

class MomentPlaybackTest : public MaterialsTest {
protected:
    void SetUp() override {
        MaterialsTest::SetUp();
        // The base `SetUp` has to run first, because the player takes the store by dereferencing
        // it.
        player = std::make_unique<AttachmentMomentPlayback>(AttachmentMomentPlayback::Services{
            .store = *store, .files = services.posix, .playback = playback, .alert = alert()});
    }
    void play(const UUID& attachmentID, const UUID& meetingID) { player->play(attachmentID, meetingID); }

    // Longer than every passage and moment here.
    test::PlayerLog log{.length = 600};
    // The order of these members matters: the fake player uses the log, the playback uses the
    // fake, and `player` uses the playback. They are destroyed in reverse, so none outlives what
    // it refers to.
    test::FakeAudioPlayer audio{log};
    SavedAudioPlayback playback{loop, audio};
    std::unique_ptr<AttachmentMomentPlayback> player;
};

TEST_F(MomentPlaybackTest, aLinkedMomentPlaysItsRecordingFromItsTime) {
    change([&](Meeting& meeting) {
        meeting.attachments[0].audioMoment = AttachmentAudioMoment{.audioArtifactID = recording.id, .seconds = 42};
    });
    play(material.id, id);
    // The loop is run until nothing is waiting, so work posted by `play` has happened before the
    // results are checked.
    loop.runUntilIdle();
    EXPECT_TRUE(alerts.empty());
    ASSERT_TRUE(playback.source.get());
    // Meeting and file name are each wrapped in isolation marks, which keeps their writing
    // directions from affecting each other or the dot between them.
    EXPECT_EQ(playback.source.get()->title, "\u2068Site visit\u2069 · \u2068Whiteboard.png\u2069");
    EXPECT_EQ(playback.source.get()->momentSeconds, 42);
    EXPECT_EQ(playback.source.get()->artifactID, recording.id);
    EXPECT_EQ(log.loaded, std::vector<fs::path>{*store->repository().audioURL(stored(id), recording)});
    ASSERT_EQ(log.plays.size(), 1u);
    // The playback must start at the linked second and not at the beginning of the file.
    EXPECT_EQ(log.plays[0].first, 42);
}

TEST_F(MomentPlaybackTest, anUnavailableMomentAlertsAndChangesNothing) {
    // Four causes follow: no link, a linked part without a file, an unknown material and an
    // unknown meeting. Each must give the same alert, which is why four equal texts are expected
    // below.
    play(material.id, id);  // no link
    change([&](Meeting& meeting) {
        meeting.attachments[0].audioMoment = AttachmentAudioMoment{.audioArtifactID = second.id, .seconds = 5};
    });
    play(material.id, id);  // no file
    play(UUID::random(), id);
    play(material.id, UUID::random());
    loop.runUntilIdle();
    EXPECT_EQ(alerts, std::vector<std::string>(4, std::string(AttachmentMomentPlayback::unavailable)));
    EXPECT_FALSE(playback.source.get());
    EXPECT_TRUE(log.loaded.empty());
}

// --- Material rows ----------------------------------------------------------------------------

TEST_F(MaterialsTest, aRowShowsTheFileItsTextAndItsLinks) {
    const fs::path file = *store->repository().attachmentURL(stored(id), material);
    putFile(file, "png");
    change([&](Meeting& meeting) {
        meeting.attachments[0].audioMoment = AttachmentAudioMoment{.audioArtifactID = recording.id, .seconds = 85};
        // Zero is a real moment, the very start, and must show as "00:00" rather than count as
        // missing.
        meeting.attachments[0].captureMomentSeconds = 0;
    });
    MaterialRow row = MaterialRow::of(storedMaterial(), stored(id), file, {});
    EXPECT_EQ(row.name, "Whiteboard.png");
    EXPECT_TRUE(row.fileExists);
    EXPECT_EQ(row.thumbnail, file);
    // The size comes from the stored byte count, 2'400'000, in decimal units. The file written
    // above has just three bytes.
    EXPECT_EQ(row.size, "2.4 MB");
    EXPECT_EQ(row.indexing, MaterialRow::Indexing::offered);
    EXPECT_TRUE(row.indexEnabled);
    EXPECT_EQ(row.caption, "Before the break");
    EXPECT_EQ(row.photoMoment, "Photo moment 00:00");
    EXPECT_EQ(row.listen, "Listen at 01:25");
    EXPECT_TRUE(row.listenEnabled);

    MeetingActivity blocked;
    // Work on any meeting locks changes to the material, but listening changes nothing and stays
    // possible.
    blocked.busyID = UUID::random();
    row = MaterialRow::of(storedMaterial(), stored(id), file, blocked);
    EXPECT_FALSE(row.detailsEnabled);
    EXPECT_FALSE(row.indexEnabled);
    EXPECT_FALSE(row.removeEnabled);
    EXPECT_TRUE(row.listenEnabled);
}

TEST_F(MaterialsTest, anIndexedMaterialWhoseFileWentShowsMissingAndItsText) {
    change([](Meeting& meeting) { meeting.attachments[0].extractedText = "Plan"; });
    // No path is given, so the row says "Missing" despite the stored byte count. The indexed text
    // lives in the meeting and is still reported.
    const MaterialRow row = MaterialRow::of(storedMaterial(), stored(id), std::nullopt, {});
    EXPECT_EQ(row.size, "Missing");
    EXPECT_FALSE(row.thumbnail);
    EXPECT_EQ(row.indexing, MaterialRow::Indexing::indexed);
    EXPECT_EQ(row.indexingHelp, "Text indexed locally");
}

TEST_F(MaterialsTest, indexingReplacesTheSymbolAndTheButtonEvenWithOlderText) {
    change([](Meeting& meeting) { meeting.attachments[0].extractedText = "Old"; });
    MeetingActivity activity;
    // The material has text from before, which would normally show it as indexed. A running
    // indexing must win, so that it is not started twice.
    activity.indexingAttachmentIDs = {material.id};
    EXPECT_EQ(MaterialRow::of(storedMaterial(), stored(id), std::nullopt, activity).indexing,
              MaterialRow::Indexing::running);
}

TEST_F(MaterialsTest, aFailedReadingOffersIndexingWithItsNote) {
    change([](Meeting& meeting) { meeting.attachments[0].textExtractionNote = "Could not read RTF text."; });
    const MaterialRow row = MaterialRow::of(storedMaterial(), stored(id), fs::path("/x.rtf"), {});
    EXPECT_EQ(row.indexing, MaterialRow::Indexing::offered);
    // The note of the failed attempt becomes the help text, so the person learns the reason before
    // trying again.
    EXPECT_EQ(row.indexingHelp, "Could not read RTF text.");
}

TEST_F(MaterialsTest, captionsAndPhotoMomentsShowOnlyWhenThereIsSomethingToShow) {
    change([](Meeting& meeting) {
        // The row passes on a stored caption unchanged, even if it is blank; only a missing one is
        // left out.
        meeting.attachments[0].caption = "  ";
        meeting.attachments[0].captureMomentSeconds = -1;
    });
    MaterialRow row = MaterialRow::of(storedMaterial(), stored(id), std::nullopt, {});
    EXPECT_EQ(row.caption, "  ");
    EXPECT_FALSE(row.photoMoment);
    change([](Meeting& meeting) {
        meeting.attachments[0].caption.reset();
        // NaN is false in every ordered comparison, so a test for values below zero would let it
        // through. It must be left out just like -1.
        meeting.attachments[0].captureMomentSeconds = std::numeric_limits<double>::quiet_NaN();
    });
    row = MaterialRow::of(storedMaterial(), stored(id), std::nullopt, {});
    EXPECT_FALSE(row.caption);
    EXPECT_FALSE(row.photoMoment);
}

TEST_F(MaterialsTest, aPdfNeverHasAThumbnailAndAnUnplayableLinkSaysSo) {
    MeetingAttachment pdf = material;
    pdf.displayName = "Plan.pdf";
    pdf.relativePath = "attachments/plan.pdf";
    // The ID belongs to no recording of the meeting. The time can still be written from the stored
    // seconds, so the row keeps its text and only disables it.
    pdf.audioMoment = AttachmentAudioMoment{.audioArtifactID = UUID::random(), .seconds = 3};
    const MaterialRow row = MaterialRow::of(pdf, stored(id), fs::path("/plan.pdf"), {});
    EXPECT_FALSE(row.thumbnail);
    EXPECT_EQ(row.listen, "Listen at 00:03");
    EXPECT_FALSE(row.listenEnabled);
}

}  // namespace
}  // namespace nolt
