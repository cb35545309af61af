// The consent actions on real meeting folders: a meeting with two runs' two-track recordings
// and an interrupted run that launch recovery has not attached yet. Removing the other side,
// discarding the later run, a meeting that is gone, a meeting folder that is a symbolic link to
// a folder outside the library, and a file that cannot be deleted; then the meeting edits of
// the removal and the call-line filter.
#include "app/guards/ConsentActions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>

#include "core/retention/MeetingConsent.h"
#include "core/text/OutsideText.h"
#include "support/TestSupport.h"
#include "support/app/StoreServices.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;
using Source = AudioArtifact::Source;

// Runs ConsentActions against a real store and real files in a scratch folder, so the tests can
// compare what the meeting record says with what is left on disk. The fixture inserts one meeting
// with four audio parts and writes six files; the third run's two files belong to no part, which
// shows whether an action reaches past the record. Deletion failures come from an injected fault,
// a linked folder or a bad path. Times are small made-up numbers: the runs record at 100 and 1000,
// and the actions happen at 2000 or 3000.
constexpr std::string_view kFirstRun = "AAAAAAAA-0001";
constexpr std::string_view kSecondRun = "BBBBBBBB-0002";
constexpr std::string_view kInterrupted = "CCCCCCCC-0003";

std::string captureName(const Source& source, std::string_view run) {
    return source.rawValue + "-" + std::string(run) + "-001.m4a";
}

// The members are public because the case table's lambdas reach them through a ConsentActionsTest
// reference. TEST_F bodies sit in a derived class, and C++ forbids a derived class protected
// access through a reference to its base.
class ConsentActionsTest : public ::testing::Test {
public:
    void SetUp() override { prepare("library"); }

    // A store over the library `root` of the scratch folder, with the meeting and its files.
    void prepare(const std::string& root) {
        // The old actions object was built from *store, so it goes before the next line replaces
        // and destroys that store.
        actions.reset();
        store = services.open(scratch / root);
        ASSERT_TRUE(store);
        actions = std::make_unique<ConsentActions>(*store, services.files);
        Meeting meeting(Timestamp(0));
        meeting.title = "Vendor call";
        meeting.startedAt = Timestamp(100);
        meeting.endedAt = Timestamp(900);
        meeting.state = Meeting::State::ready;
        // The loop order fixes the indexes later tests rely on: audio[0] and audio[2] are
        // microphone parts, audio[1] and audio[3] system parts. Recording times tell the runs
        // apart, 100 against 1000.
        for (const auto& [run, at] : {std::pair{kFirstRun, 100.0}, std::pair{kSecondRun, 1000.0}}) {
            for (const Source& source : {Source::microphone, Source::system}) {
                AudioArtifact part{
                    .source = source, .relativePath = captureName(source, run), .recordedAt = Timestamp(at)};
                meeting.audio.push_back(part);
            }
        }
        id = meeting.id;
        ASSERT_TRUE(store->insertImported(meeting, false).has_value());
        fill(store->repository().directory(id));
    }
    // Repoints `folder` as well as writing files, so left() afterwards looks at this folder. The
    // interrupted run gets files here although prepare() lists no part for it.
    void fill(const fs::path& meetingFolder) {
        folder = meetingFolder;
        fs::create_directories(folder);
        for (const std::string_view run : {kFirstRun, kSecondRun, kInterrupted}) {
            for (const Source& source : {Source::microphone, Source::system}) write(folder / captureName(source, run));
        }
    }

    static void write(const fs::path& file) { std::ofstream(file) << "audio"; }
    // Dereferences the lookup, so `id` must name a meeting in the store; the case that swaps in a
    // random id does not call it.
    const Meeting& stored() const { return *store->meeting(id); }
    // The capture files left in the meeting's folder.
    std::set<std::string> left() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".m4a") names.insert(entry.path().filename().string());
        }
        return names;
    }
    std::vector<AudioArtifact> secondRun() const {
        return {
            AudioArtifact{.source = Source::microphone, .relativePath = captureName(Source::microphone, kSecondRun)},
            AudioArtifact{.source = Source::system, .relativePath = captureName(Source::system, kSecondRun)}};
    }

    // Declared first so it is destroyed last: actions, store and services go before the folder
    // they work in.
    test::TemporaryDirectory scratch;
    test::StoreServices services{scratch / "Trash"};
    std::unique_ptr<MeetingStore> store;
    std::unique_ptr<ConsentActions> actions;
    UUID id;
    fs::path folder;
};

// Every case starts from the same meeting; `act` runs the action and names what must be left.
TEST_F(ConsentActionsTest, EachActionDeletesOnlyItsOwnFilesInsideTheMeetingFolder) {
    const std::string mic1 = captureName(Source::microphone, kFirstRun), sys1 = captureName(Source::system, kFirstRun);
    const std::string mic2 = captureName(Source::microphone, kSecondRun),
                      sys2 = captureName(Source::system, kSecondRun);
    const std::string mic3 = captureName(Source::microphone, kInterrupted),
                      sys3 = captureName(Source::system, kInterrupted);
    struct Case {
        std::string name;
        std::function<void(ConsentActionsTest&)> act;
        std::set<std::string> left;
    };
    const Case cases[] = {
        {"remove others",
         [](ConsentActionsTest& t) {
             const auto report = t.actions->removeOtherParticipants(t.id, Timestamp(2000));
             ASSERT_TRUE(report);
             // Two of the four parts are system parts, so two files go. sys3 stays, since no part
             // of the meeting names it.
             EXPECT_EQ(report->deletedFiles, 2);
             EXPECT_TRUE(report->failures.empty());
             for (const AudioArtifact& part : t.stored().audio)
                 EXPECT_EQ(part.isRemoved(), part.source == Source::system);
             EXPECT_EQ(t.stored().consent->otherParticipantsRemovedAt, Timestamp(2000));
             EXPECT_EQ(t.stored().consent->status, ConsentRecord::Status::participantObjected);
         },
         {mic1, mic2, mic3, sys3}},
        {"discard the second run",
         [](ConsentActionsTest& t) {
             EXPECT_TRUE(t.actions->discardRecording(t.secondRun(), t.id, Timestamp(1000), Timestamp(2000)).empty());
             // Four parts less the two of the second run; the survivors' time of 100 shows that
             // the first run was kept.
             ASSERT_EQ(t.stored().audio.size(), 2u);
             for (const AudioArtifact& part : t.stored().audio) EXPECT_EQ(part.recordedAt, Timestamp(100));
             EXPECT_EQ(t.stored().state, Meeting::State::ready);
             EXPECT_FALSE(t.stored().error);
         },
         {mic1, sys1, mic3, sys3}},
        {"discard with the meeting gone",
         [](ConsentActionsTest& t) {
             // A random id that the store does not hold, with a folder of files made for it. Both
             // actions must refuse because the record is missing and leave all six files, though
             // the folder exists.
             t.id = UUID::random();
             t.fill(t.store->repository().directory(t.id));
             EXPECT_EQ(t.actions->discardRecording(t.secondRun(), t.id, Timestamp(1000), Timestamp(2000)),
                       std::vector<std::string>{std::string(ConsentRemoval::meetingMissing)});
             const auto refused = t.actions->removeOtherParticipants(t.id, Timestamp(2000));
             EXPECT_EQ(refused.error(), ConsentRemoval::meetingMissing);
         },
         {mic1, sys1, mic2, sys2, mic3, sys3}},
        {"a file that cannot be deleted",
         [sys2](ConsentActionsTest& t) {
             // The fault is tied to the full path under this case's folder, so mic2 is still
             // deleted and one failure remains.
             t.services.faults.failOn(t.folder / sys2, EACCES);
             const std::vector<std::string> failures =
                 t.actions->discardRecording(t.secondRun(), t.id, Timestamp(1000), Timestamp(2000));
             // `services` is shared by the cases, so the fault is lifted before the ASSERT lines,
             // which could return early and leave it in place.
             t.services.faults.clearFaults();
             ASSERT_EQ(failures.size(), 1u);
             EXPECT_TRUE(failures[0].starts_with(OutsideText::isolated(sys2) + ": ")) << failures[0];
             ASSERT_TRUE(t.stored().error);
             EXPECT_TRUE(t.stored().error->starts_with(
                 "Some discarded audio could not be deleted: " + OutsideText::isolated(sys2) + ": "));
         },
         {mic1, sys1, sys2, mic3, sys3}},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new library per case, library-1 to library-4, keeps one case's deletions out of the
        // next.
        prepare("library-" + std::to_string(++run));
        // A failed ASSERT inside `act` returns from the lambda alone, so the comparison of files
        // below still runs.
        c.act(*this);
        EXPECT_EQ(left(), c.left);
    }
}

TEST_F(ConsentActionsTest, AMeetingFolderThatIsALinkLeadsNoDeletionOutsideTheLibrary) {
    const fs::path outside = scratch / "elsewhere";
    fs::create_directories(outside);
    const std::string sys1 = captureName(Source::system, kFirstRun);
    write(outside / sys1);
    // The link takes the folder's own path, and creating it fails while something exists there.
    fs::remove_all(folder);
    fs::create_directory_symlink(outside, folder);

    const auto report = actions->removeOtherParticipants(id, Timestamp(2000));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->deletedFiles, 0);
    // Both system parts count as failures, even the second run's, which has no file in the linked
    // folder.
    EXPECT_EQ(report->failures.size(), 2u);
    EXPECT_TRUE(fs::exists(outside / sys1));
    for (const AudioArtifact& part : stored().audio) EXPECT_FALSE(part.isRemoved());
    EXPECT_FALSE(actions->discardRecording(secondRun(), id, Timestamp(1000), Timestamp(2000)).empty());
    EXPECT_TRUE(fs::exists(outside / sys1));
}

TEST_F(ConsentActionsTest, PathsThatClimbOutOrAreAbsoluteAreRefused) {
    write(scratch / "library" / "keep.m4a");
    store->modify(
        id,
        [](Meeting& meeting) {
            meeting.audio[1].relativePath = "../../keep.m4a";
            // Joining an absolute path with operator/ drops the folder on the left, so a plain
            // join would yield /tmp/x.m4a itself.
            meeting.audio[3].relativePath = (fs::path("/") / "tmp" / "x.m4a").string();
        },
        MeetingStore::SaveTiming::immediate);
    const auto report = actions->removeOtherParticipants(id, Timestamp(2000));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->failures.size(), 2u);
    EXPECT_TRUE(fs::exists(scratch / "library" / "keep.m4a"));
}

TEST_F(ConsentActionsTest, TheRemovalTakesWhatCameFromTheCallAndCountsEachThingOnce) {
    const UUID callRecording = stored().audio[1].id;
    const UUID micRecording = stored().audio[0].id;
    const UUID callPassage = UUID::random(), micPassage = UUID::random();
    store->modify(
        id,
        [&](Meeting& meeting) {
            // The label makes the [125:00 Caller] line below a call line even though it does not
            // say System audio.
            meeting.audio[1].label = "Caller";
            meeting.transcriptSegments = {
                TranscriptSegment{
                    .id = callPassage, .audioArtifactID = callRecording, .source = Source::system, .text = "hi"},
                TranscriptSegment{
                    .id = micPassage, .audioArtifactID = micRecording, .source = Source::microphone, .text = "yo"}};
            meeting.pinnedSegmentIDs = {callPassage, micPassage};
            meeting.evidenceLinks = {EvidenceLink::make("claim", callPassage, Timestamp(5))};
            meeting.momentMarkers = {MomentMarker{.createdAt = Timestamp(1), .source = Source::system}};
            // The first three lines go: a system line with a time, one with the part's label and a
            // three-digit minute count, and one with a note after the source. The line that has
            // "Time unavailable" in place of a clock time stays, as does the Mic line.
            meeting.transcriptEdits =
                "[03:07 System audio] hi\n[125:00 Caller] there\n"
                "[03:08 System audio \u00b7 passage times unavailable] x\n"
                "[Time unavailable System audio] y\n[03:09 Mic] yo";
        },
        MeetingStore::SaveTiming::immediate);
    ASSERT_TRUE(ConsentActions::canRemoveOtherParticipants(stored()));

    const auto report = actions->removeOtherParticipants(id, Timestamp(2000));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->removedPassages, 1);
    // The evidence link pointed at the removed passage; it is kept and stamped with the removal
    // time rather than deleted.
    EXPECT_EQ(report->orphanedConfirmations, 1);
    EXPECT_TRUE(report->editedTranscriptNeedsReview);
    EXPECT_EQ(stored().transcriptSegments.size(), 1u);
    EXPECT_EQ(stored().pinnedSegmentIDs, std::vector<UUID>{micPassage});
    EXPECT_TRUE(stored().momentMarkers.empty());
    EXPECT_EQ(stored().evidenceLinks[0].orphanedAt, Timestamp(2000));
    EXPECT_EQ(*stored().transcriptEdits, "[Time unavailable System audio] y\n[03:09 Mic] yo");
    ASSERT_EQ(stored().tombstones.size(), 1u);
    EXPECT_EQ(stored().tombstones[0].id, callPassage);
    EXPECT_FALSE(ConsentActions::canRemoveOtherParticipants(stored()));

    // A repeat succeeds but adds nothing: no second tombstone, no second count, and the removal
    // time stays 2000, not 3000.
    const auto again = actions->removeOtherParticipants(id, Timestamp(3000));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->deletedFiles, 0);
    EXPECT_EQ(again->orphanedConfirmations, 0);
    EXPECT_EQ(stored().tombstones.size(), 1u);
    EXPECT_EQ(stored().consent->otherParticipantsRemovedAt, Timestamp(2000));
}

TEST_F(ConsentActionsTest, AMeetingThatRecordsIsRefusedAndKeepsItsFiles) {
    store->modify(
        id, [](Meeting& meeting) { meeting.state = Meeting::State::recording; }, MeetingStore::SaveTiming::immediate);
    // The stored parts and files are the same as in the successful removal; the recording state
    // alone turns the result into an error.
    EXPECT_EQ(actions->removeOtherParticipants(id, Timestamp(2000)).error(), ConsentRemoval::busy);
    EXPECT_TRUE(fs::exists(folder / captureName(Source::system, kFirstRun)));
}

}  // namespace
}  // namespace nolt
