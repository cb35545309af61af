/*
 * Drives a meeting store through its edits and checks both the values it publishes and the files
 * it leaves in the library folder. The tests first put meetings on disk with the fixture's writer,
 * then call open(), then edit through the store. Where a save may still be pending, finishWrites()
 * or a step of the loop comes before the files are read. Refused edits are checked by their return
 * value and, in several tests, by a replacement count that must not move.
 */
#include "StoreFixture.h"

#include "core/storage/DocumentCoding.h"

namespace nolt {
namespace {

using Timing = MeetingStore::SaveTiming;

class MeetingStoreEdits : public test::StoreFixture {
protected:
    std::vector<std::string> titles() const {
        std::vector<std::string> result;
        for (const Meeting& meeting : store->meetings().get()) result.push_back(meeting.title);
        return result;
    }
    // A meeting made in the library beforehand.
    Meeting library(double created, std::string title) {
        // The created value is an offset in seconds, so -86400 is a day before 0. The store lists
        // newer meetings first, which makes the larger offset the earlier entry in titles().
        Meeting meeting = meetingAt(created, std::move(title));
        writer.write(meeting);
        return meeting;
    }
};

TEST_F(MeetingStoreEdits, aNewMeetingComesFirstSelectedAndSavedWithThePresetWhenItsTemplateIsGone) {
    library(-100, "Earlier");
    open();
    AppSettings settings = store->settings().get();
    // A random ID matches no stored template, so create() has to fall back to the preset set on
    // the next line.
    settings.synced.defaultNoteTemplateID = UUID::random();
    settings.synced.setDefaultMeetingTemplate(MeetingTemplate::oneOnOne);
    store->setSettings(settings);

    const Meeting made = store->create(MeetingCaptureMode::thisComputer);
    EXPECT_EQ(store->meetings().get().front().id, made.id);
    EXPECT_EQ(store->selectedID().get(), made.id);
    EXPECT_EQ(made.modifiedAt, made.createdAt);
    EXPECT_EQ(made.meetingTemplate(), MeetingTemplate::oneOnOne);
    // The new meeting is in the list at once, but its file is only looked for after the queued
    // writes have finished.
    store->finishWrites();
    EXPECT_TRUE(std::filesystem::exists(meetingFile(made.id)));
}

TEST_F(MeetingStoreEdits, deletingMovesTheSelectionOnlyWhenTheSelectedMeetingGoes) {
    const Meeting a = library(0, "A");
    const Meeting b = library(-10, "B");
    const Meeting c = library(-20, "C");
    open();
    store->select(b.id);
    // C is not selected, so the selection stays on B. Removing B then moves it to A, the one
    // meeting left, and removing A leaves no selection.
    ASSERT_TRUE(store->remove(c.id));
    EXPECT_EQ(store->selectedID().get(), b.id);
    ASSERT_TRUE(store->remove(b.id));
    EXPECT_EQ(store->selectedID().get(), a.id);
    ASSERT_TRUE(store->remove(a.id));
    EXPECT_EQ(store->selectedID().get(), std::nullopt);
    // Deletion keeps the meeting's folder and leaves a tombstone in it.
    EXPECT_TRUE(std::filesystem::exists(writer.meetingFolder(a.id) / "tombstone.json"));
}

TEST_F(MeetingStoreEdits, aPendingEditOfADeletedMeetingIsNeverWritten) {
    const Meeting a = library(0, "A");
    open();
    // A coalesced save waits, so this edit is still pending when the meeting is removed.
    store->modify(
        a.id, [](Meeting& m) { m.title = "Typed"; }, Timing::coalesced);
    ASSERT_TRUE(store->remove(a.id));
    // Moving the loop on gives the pending save its chance to run. If removal did not cancel it,
    // the deleted meeting's file would come back.
    loop.advance(1);
    EXPECT_FALSE(std::filesystem::exists(meetingFile(a.id)));
}

TEST_F(MeetingStoreEdits, anImportedMeetingLandsByItsDateAndKeepsTheSelection) {
    const Meeting today = library(0, "Today");
    library(-7 * 86400, "Last week");
    open();
    const Meeting yesterday = meetingAt(-86400, "Yesterday");
    ASSERT_TRUE(store->insertImported(yesterday, false));
    // Yesterday, at -86400, falls between 0 and -604800, so it goes in the middle and not at the
    // front as a created meeting would.
    EXPECT_EQ(titles(), (std::vector<std::string>{"Today", "Yesterday", "Last week"}));
    EXPECT_EQ(store->selectedID().get(), today.id);
    EXPECT_TRUE(std::filesystem::exists(meetingFile(yesterday.id)));
}

TEST_F(MeetingStoreEdits, aBatchImportTakesEachImportKeyOnceAndNothingWhileTheLibraryIsBusy) {
    Meeting known = meetingAt(0, "Known");
    known.externalImportKey = std::string("granola:1");
    writer.write(known);
    open();
    // Of these three, one is importable: Keyless has no import key and Repeat carries the key
    // Known already holds, which leaves Fresh.
    const auto batch = [&] {
        Meeting keyless = meetingAt(-1, "Keyless");
        Meeting repeat = meetingAt(-2, "Repeat");
        repeat.externalImportKey = std::string("granola:1");
        Meeting fresh = meetingAt(-3, "Fresh");
        fresh.externalImportKey = std::string("granola:2");
        return std::vector<Meeting>{keyless, repeat, fresh};
    };
    store->setLibraryOperation(LibraryActivity::Operation::backup);
    // Comparing this count before and after shows that the refused import replaced no file,
    // besides returning 0.
    const int before = replacements();
    EXPECT_EQ(store->importExternalMeetings(batch()), 0);
    EXPECT_EQ(replacements(), before);
    store->setLibraryOperation(std::nullopt);
    EXPECT_EQ(store->importExternalMeetings(batch()), 1);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Known", "Fresh"}));
}

TEST_F(MeetingStoreEdits, removingAnAttachmentMovesItsFileToTheTrash) {
    Meeting meeting = meetingAt(0, "Materials");
    const MeetingAttachment present{
        .id = UUID::random(), .displayName = "Plan.pdf", .relativePath = "attachments/plan.pdf"};
    const MeetingAttachment gone{.id = UUID::random(), .displayName = "Old.pdf", .relativePath = "attachments/old.pdf"};
    // The path starts inside attachments but its two parent steps lead out of the meeting's own
    // folder.
    const MeetingAttachment climbing{
        .id = UUID::random(), .displayName = "Up.pdf", .relativePath = "attachments/../../up.pdf"};
    meeting.attachments = {present, gone, climbing};
    writer.write(meeting);
    put(writer.meetingFolder(meeting.id) / "attachments" / "plan.pdf", "%PDF-1.4");
    open();

    ASSERT_TRUE(store->removeAttachment(present.id, meeting.id));
    EXPECT_FALSE(std::filesystem::exists(writer.meetingFolder(meeting.id) / "attachments" / "plan.pdf"));
    EXPECT_EQ(test::readFile(scratch / "Trash" / "files" / "plan.pdf"), "%PDF-1.4");
    // This file was never put on disk. Removal still succeeds, so a missing file cannot leave an
    // entry stuck in the list.
    ASSERT_TRUE(store->removeAttachment(gone.id, meeting.id));
    // A path that leaves the folder is refused and its entry stays, so one of the three
    // attachments remains below. An unknown ID is refused too.
    EXPECT_FALSE(store->removeAttachment(climbing.id, meeting.id));
    EXPECT_FALSE(store->removeAttachment(UUID::random(), meeting.id));
    ASSERT_EQ(store->meeting(meeting.id)->attachments.size(), 1u);
    EXPECT_EQ(store->meeting(meeting.id)->attachments[0].id, climbing.id);
}

TEST_F(MeetingStoreEdits, foldersRefuseTakenNamesAndDeletingOneUnfilesItsMeetings) {
    const Meeting a = library(0, "A");
    const Meeting b = library(-1, "B");
    open();
    const std::optional<MeetingFolder> design = store->createFolder("Design");
    ASSERT_TRUE(design);
    const int before = replacements();
    // Names are compared without regard to case, so this one is taken and nothing is written.
    EXPECT_FALSE(store->createFolder("DESIGN"));
    EXPECT_EQ(replacements(), before);
    store->moveMeeting(a.id, design->id);
    store->moveMeeting(b.id, design->id);
    EXPECT_EQ(store->meeting(b.id)->folderID.optional(), design->id);

    store->deleteFolder(design->id);
    EXPECT_FALSE(store->meeting(a.id)->folderID.has_value());
    EXPECT_FALSE(store->meeting(b.id)->folderID.has_value());
    store->finishWrites();
    // The folder's ID must be gone from the meeting's file as well as from memory, or the next
    // load would file the meeting under a deleted folder.
    EXPECT_EQ(test::readFile(meetingFile(a.id)).find(design->id.text()), std::string::npos);
    // The deleted folder stays on record with a deletion time.
    EXPECT_NE(test::readFile(root / "folders.json").find("deletedAt"), std::string::npos);
    // A deleted folder takes no meetings, and its name is free again.
    store->moveMeeting(a.id, design->id);
    EXPECT_FALSE(store->meeting(a.id)->folderID.has_value());
    EXPECT_TRUE(store->createFolder("Design"));
    // The deleted Design is not counted beside the new one.
    EXPECT_EQ(store->folderNames().size(), 1u);
}

TEST_F(MeetingStoreEdits, tagsAreStoredNormalised) {
    const Meeting a = library(0, "A");
    open();
    // The leading # and trailing space are dropped and case is ignored when comparing, so the
    // first two are one tag, kept in its first spelling. Three go in and two come out.
    store->setTags({"#Design", "design ", "Q3"}, a.id);
    EXPECT_EQ(store->meeting(a.id)->tags(), (std::vector<std::string>{"Design", "Q3"}));
}

TEST_F(MeetingStoreEdits, aRewriteIsCommittedOnlyOverTheNoteItWasMadeFrom) {
    Meeting meeting = meetingAt(0, "Notes");
    meeting.enhancedNotes = "- We ship Friday.";
    const EvidenceLink link = EvidenceLink::make("k1", UUID::random(), Timestamp(1));
    writer.write(meeting);
    open();

    // The second argument is the text the rewrite was made from. It ends in "!" where the stored
    // note ends in ".", so the commit is refused.
    std::expected<Meeting, MeetingStore::RewriteRefusal> refused =
        store->commitNoteRewrite(meeting.id, "- We ship Friday!", "- We ship Monday.", std::nullopt);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, MeetingStore::rewriteRefusedMessage);

    const int before = replacements();
    // A rewrite equal to the current note succeeds without touching the disk.
    EXPECT_TRUE(store->commitNoteRewrite(meeting.id, "- We ship Friday.", "- We ship Friday.", std::nullopt));
    EXPECT_EQ(replacements(), before);

    store->modify(
        meeting.id, [&](Meeting& m) { m.evidenceLinks = {link}; }, Timing::immediate);
    // An empty list of links clears the one just added, as it belonged to the old wording.
    std::expected<Meeting, MeetingStore::RewriteRefusal> rewritten =
        store->commitNoteRewrite(meeting.id, "- We ship Friday.", "- We ship Monday.", std::vector<EvidenceLink>{});
    ASSERT_TRUE(rewritten);
    EXPECT_TRUE(store->meeting(meeting.id)->evidenceLinks.empty());
    store->finishWrites();
    EXPECT_NE(test::readFile(meetingFile(meeting.id)).find("We ship Monday."), std::string::npos);
    // The undo puts back exactly the links it is given.
    ASSERT_TRUE(store->commitNoteRewrite(meeting.id, "- We ship Monday.", "- We ship Friday.",
                                         std::vector<EvidenceLink>{link}));
    ASSERT_EQ(store->meeting(meeting.id)->evidenceLinks.size(), 1u);
    EXPECT_EQ(store->meeting(meeting.id)->evidenceLinks[0].claimKey, "k1");

    store->setLibraryOperation(LibraryActivity::Operation::restore);
    // The expected text matches the note after the undo, so the refusal comes from the running
    // restore alone.
    EXPECT_FALSE(store->commitNoteRewrite(meeting.id, "- We ship Friday.", "- Other.", std::nullopt));
}

}  // namespace
}  // namespace nolt
