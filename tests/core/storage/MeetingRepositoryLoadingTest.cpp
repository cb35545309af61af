// Loading the whole library: listing, notices, deletions finished, device-local state applied,
// folders named in another letter case, and the one-writer rule.
#include "StorageTestSupport.h"

#include "core/storage/MeetingTombstone.h"
#include "core/storage/StorageNotices.h"
#include "core/text/CaseMapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

namespace nolt {
namespace {

using test::readFile;
using test::ScratchLibrary;
using test::writeFile;

// Serves two ways: as a tombstone planted in a folder, and as the exact bytes expected after
// deleteMeeting(id, "MAC-1", Timestamp(810'000'000)). Key order, spacing, time and device name
// must therefore match what the repository writes.
std::string tombstoneOf(const UUID& id) {
    return R"({"schemaVersion":2,"meetingID":")" + id.text() + R"(","deletedAt":810000000,"deletedBy":"MAC-1"})";
}

// Keeps the order the library lists its meetings in. A test that compares two results unsorted
// therefore checks the order as well; a test that does not care sorts them first.
std::vector<std::string> titlesOf(const MeetingRepository::Library& library) {
    std::vector<std::string> titles;
    for (const std::shared_ptr<Meeting>& meeting : library.meetings) {
        titles.push_back(meeting->title);
    }
    return titles;
}

// The meetings themselves, to compare two loads by what they read.
std::vector<Meeting> meetingsOf(const MeetingRepository::Library& library) {
    std::vector<Meeting> meetings;
    for (const std::shared_ptr<Meeting>& meeting : library.meetings) {
        // Copies the value behind the pointer. Two loads make separate objects, so comparing the
        // shared pointers would compare addresses and differ even for equal meetings.
        meetings.push_back(*meeting);
    }
    return meetings;
}

// Sets up one readable meeting, one with a backup alone, one torn beyond repair and three entries
// that are no meetings. Two titles and two notices must come out, so the skipped entries are
// passed over without a word.
TEST(MeetingRepositoryLoad, ReadsEveryMeetingFolderAndSkipsTheRest) {
    ScratchLibrary library;
    const Meeting kept = test::sampleMeeting("Kept");
    ASSERT_TRUE(library.repository.writeMeeting(kept));
    const Meeting restored = test::sampleMeeting("From backup");
    std::filesystem::create_directories(library.meetingFolder(restored.id));
    // No meeting.json is written here, so the load has to fall back to the backup and report that
    // it restored the document.
    library.fixtures.writeRaw(restored.id, test::documentOf(restored), "meeting.backup.json");
    const Meeting torn = test::sampleMeeting("Torn");
    std::filesystem::create_directories(library.meetingFolder(torn.id));
    // The text breaks off after the first key and there is no backup beside it, so nothing can be
    // read, not even a title. Its notice is expected under the folder name for that reason.
    library.fixtures.writeRaw(torn.id, "{\"id\":");
    const auto meetings = library.folder.path() / "meetings";
    std::filesystem::create_directories(meetings / ".nolt-import-1");
    // The staged document is complete and would load if its folder were taken for a meeting. Its
    // absence from the titles shows that the dot-named import folder is skipped, not merely
    // unreadable.
    writeFile(meetings / ".nolt-import-1" / "meeting.json", test::documentOf(test::sampleMeeting("Staged")));
    writeFile(meetings / "stray.txt", "not a meeting");
    std::filesystem::create_directories(meetings / "empty");

    const MeetingRepository::Library loaded = library.repository.loadMeetings();

    std::vector<std::string> titles = titlesOf(loaded);
    // The order of the listing is not what this test is about, so the titles and both lists of
    // notices are sorted before comparing.
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::string>{"From backup", "Kept"}));
    // Each notice names its meeting: by title when it could be read, else by its folder.
    std::vector<std::string> notices = loaded.notices;
    std::sort(notices.begin(), notices.end());
    std::vector<std::string> expected{
        StorageNotices::aboutMeeting("", "meetings/" + torn.id.text(), StorageNotices::unreadable("meeting.json")),
        StorageNotices::aboutMeeting("From backup", "meetings/" + restored.id.text(),
                                     StorageNotices::restored("meeting.json"))};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(notices, expected);
    // A document that cannot be read stays on disk as it was, so whatever it still holds is not
    // lost by loading the library.
    EXPECT_EQ(readFile(library.meetingFile(torn.id)), "{\"id\":");
}

// A library large enough for three readers, with torn documents, deleted meetings and local
// states spread over every run of the listing, reads as one reader reads it.
TEST(MeetingRepositoryLoad, SeveralReadersReadTheLibraryOneReaderReads) {
    ScratchLibrary library;
    for (int index = 0; index < 800; ++index) {
        const Meeting meeting = test::sampleMeeting("Meeting " + std::to_string(index));
        std::filesystem::create_directories(library.meetingFolder(meeting.id));
        // The branches are tried in order, and index 0 divides by 97, 89 and 83 alike. It becomes
        // a torn document, not a deleted meeting, which is why the deleted ones number one fewer
        // than the multiples of 89.
        if (index % 97 == 0) {
            library.fixtures.writeRaw(meeting.id, "{\"id\":");
        } else if (index % 89 == 0) {
            writeFile(library.meetingFolder(meeting.id) / "tombstone.json", tombstoneOf(meeting.id));
        } else {
            library.fixtures.writeRaw(meeting.id, test::documentOf(meeting));
        }
        // Stands outside the chain above, so a local state can also belong to a torn document, as
        // it does at index 0.
        if (index % 83 == 0) {
            ASSERT_TRUE(
                library.repository.writeLocalState({.state = Meeting::State::failed, .error = "Gone."}, meeting.id));
        }
    }

    // The second argument is the number of readers. This load is the yardstick for the next, and
    // it must leave torn documents and tombstones in place, or the second load would have less to
    // report.
    const MeetingRepository::Library one = library.repository.loadMeetings({}, 1);
    const MeetingRepository::Library several = library.repository.loadMeetings({}, 4);

    // Below 800 there are nine multiples of 97 (0 to 776) and nine of 89 (0 to 712). Index 0
    // counts as torn, which leaves eight deleted, so 800 - 9 - 8 = 783 meetings load.
    EXPECT_EQ(one.meetings.size(), 800u - 9 - 8);
    // Compared unsorted on purpose: the order of meetings, and of the notices below, must not
    // depend on which reader finishes first.
    EXPECT_EQ(titlesOf(several), titlesOf(one));
    EXPECT_EQ(several.notices, one.notices);
    EXPECT_EQ(one.notices.size(), 9u);
    EXPECT_EQ(several.localStates, one.localStates);
    // Two empty maps would also be equal, so this makes sure the comparison above had something to
    // compare.
    EXPECT_FALSE(one.localStates.empty());
    EXPECT_EQ(several.deletedMeetingIDs, one.deletedMeetingIDs);
    EXPECT_EQ(one.deletedMeetingIDs.size(), 8u);
}

// The work given for each meeting runs on the threads that read, sees the meeting with its
// local state, and what it changes is what the library holds.
TEST(MeetingRepositoryLoad, EachMeetingIsSeenOnTheThreadThatReadItBeforeItJoinsTheLibrary) {
    ScratchLibrary library;
    for (int index = 0; index < 800; ++index) {
        const Meeting meeting = test::sampleMeeting("Meeting " + std::to_string(index));
        ASSERT_TRUE(library.repository.writeMeeting(meeting));
        if (index % 83 == 0) {
            ASSERT_TRUE(
                library.repository.writeLocalState({.state = Meeting::State::failed, .error = "Gone."}, meeting.id));
        }
    }
    // The callback runs on several threads at once and shares the set and the counter below, so
    // each call holds this mutex while it touches them. After loadMeetings returns they are read
    // without it.
    std::mutex seen;
    std::set<std::thread::id> threads;
    int failed = 0;

    const MeetingRepository::Library loaded =
        library.repository.loadMeetings({}, 4, [&](Meeting& meeting, const MeetingRepository::MeetingFolder&) {
            const std::scoped_lock held(seen);
            threads.insert(std::this_thread::get_id());
            if (meeting.state == Meeting::State::failed && meeting.error == "Gone.") ++failed;
            // The meeting arrives by reference, so the change lands in the object itself. The
            // check on the loaded titles fails if the library was given a copy made before this
            // call.
            meeting.title += " (seen)";
        });

    // Has to stop the test when the count is wrong: the check that follows is also true of an
    // empty library.
    ASSERT_EQ(loaded.meetings.size(), 800u);
    EXPECT_TRUE(std::ranges::all_of(
        loaded.meetings, [](const std::shared_ptr<Meeting>& meeting) { return meeting->title.ends_with(" (seen)"); }));
    // The multiples of 83 below 800 run 0, 83, 166 up to 747, ten in number. Counting them inside
    // the callback shows that the local state was applied before the call.
    EXPECT_EQ(failed, 10);
    // Four readers were asked for, yet three do the work. The number passed is an upper bound, and
    // a library of 800 meetings is shared among three.
    EXPECT_EQ(threads.size(), 3u);
}

// The work on each meeting is given the meeting's own folder, the one every later lookup of it
// finds, with the names in it, whether the folder was read the usual way or with fallbacks.
TEST(MeetingRepositoryLoad, EachMeetingIsGivenTheMeetingsFolderAndTheNamesInIt) {
    // One row for each way a folder can be met. The function for the folder name is a plain
    // pointer, which the lambdas in the table convert to because they capture nothing.
    struct Case {
        const char* name;
        // The folder's name for the meeting's identifier text.
        std::string (*folderName)(const std::string& id);
        // Where the meeting's document is written, and the other (empty) files of the folder.
        const char* document;
        // Each of these is made as an empty file, "audio" included, since the test looks at names
        // alone.
        std::vector<std::string> others;
        // Compared as a list, so the order counts: sorted by bytes, with ".pending-1" before
        // "audio", and "meeting.backup.json" before "meeting.json" because 'b' comes before 'j'.
        // In the fallback row the list also has the meeting.json that the load itself put back.
        std::vector<std::string> names;
    };
    const auto same = [](const std::string& id) { return id; };
    const Case cases[] = {
        {"named by the identifier",
         same,
         "meeting.json",
         {".pending-1", "audio"},
         {".pending-1", "audio", "meeting.json"}},
        {"named in lower case",
         [](const std::string& id) { return CaseMapping::lowercased(id); },
         "meeting.json",
         {"audio"},
         {"audio", "meeting.json"}},
        // Read from its backup, which is put back in the document's place.
        {"read with a fallback",
         same,
         "meeting.backup.json",
         {"audio"},
         {"audio", "meeting.backup.json", "meeting.json"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchLibrary library;
        const Meeting meeting = test::sampleMeeting("Seen");
        // Built by hand from the row's name, because the test must know the real path without
        // asking the repository for it.
        const auto folder = library.folder.path() / "meetings" / c.folderName(meeting.id.text());
        std::filesystem::create_directories(folder);
        writeFile(folder / c.document, test::documentOf(meeting));
        for (const std::string& other : c.others) writeFile(folder / other, "");
        // Holds copies of the path and names, so they can be checked after the load, when the
        // folder passed to the callback may be gone.
        std::vector<std::pair<std::filesystem::path, std::vector<std::string>>> seen;

        // With a single reader the callback can append to the list without a lock.
        const MeetingRepository::Library loaded =
            library.repository.loadMeetings({}, 1, [&](Meeting&, const MeetingRepository::MeetingFolder& given) {
                seen.emplace_back(given.path, given.names);
                // A folder held open is the one the path names.
                if (given.opened) {
                    EXPECT_EQ(given.opened->path(), given.path);
                }
            });

        ASSERT_EQ(loaded.meetings.size(), 1u);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].first, folder);
        // The lookup by identifier must agree with the path the callback got. In the lower-case
        // row this means the folder on disk is found, not a path put together from the upper-case
        // identifier.
        EXPECT_EQ(seen[0].first, library.repository.directory(meeting.id));
        EXPECT_EQ(seen[0].second, c.names);
    }
}

// A title written by another program in Latin-1 in both copies: the meeting is shown, the file
// is left byte for byte, and the first save keeps the original bytes in the backup.
TEST(MeetingRepositoryLoad, AMeetingThatIsNotUtf8IsReadWithReplacementsAndItsOriginalKept) {
    ScratchLibrary library;
    const Meeting meeting = test::sampleMeeting("Caf\xC3\xA9 plan");
    std::filesystem::create_directories(library.meetingFolder(meeting.id));
    std::string original = test::documentOf(meeting);
    // Turns the two UTF-8 bytes of é into the single Latin-1 byte E9. Here a space follows it, so
    // it cannot begin a valid UTF-8 sequence. The search relies on documentOf writing é unescaped;
    // otherwise replace would throw.
    original.replace(original.find("\xC3\xA9"), 2, "\xE9");
    library.fixtures.writeRaw(meeting.id, original);
    // With the same bytes in the backup there is no better copy to fall back to, so the load must
    // accept replacement characters.
    library.fixtures.writeRaw(meeting.id, original, "meeting.backup.json");

    // The second round would show a file repaired or a notice dropped by the first: both loads
    // must give the same title, the same notice and the same bytes on disk.
    for (int load = 0; load < 2; ++load) {
        const MeetingRepository::Library loaded = library.repository.loadMeetings();
        ASSERT_EQ(loaded.meetings.size(), 1u);
        EXPECT_EQ(loaded.meetings[0]->title, "Caf\uFFFD plan");
        ASSERT_EQ(loaded.notices.size(), 1u);
        EXPECT_EQ(loaded.notices[0], StorageNotices::aboutMeeting("Caf\uFFFD plan", "meetings/" + meeting.id.text(),
                                                                  StorageNotices::replacedCharacters("meeting.json")));
        EXPECT_EQ(readFile(library.meetingFile(meeting.id)), original);
    }

    // Copies the meeting before the temporary library goes away at the end of the statement. The
    // copy carries the replacement character in its title, which the next line corrects.
    Meeting edited = *library.repository.loadMeetings().meetings.at(0);
    edited.title = "Caf\xC3\xA9 plan";
    ASSERT_TRUE(library.repository.writeMeeting(edited));
    // Saving moves the previous file into the backup as raw bytes. Writing the backup from the
    // decoded meeting would store U+FFFD, and the original byte E9 would be gone for good.
    EXPECT_EQ(readFile(library.meetingFolder(meeting.id) / "meeting.backup.json"), original);
    const MeetingRepository::Library after = library.repository.loadMeetings();
    ASSERT_EQ(after.meetings.size(), 1u);
    EXPECT_EQ(after.meetings[0]->title, "Caf\xC3\xA9 plan");
    EXPECT_TRUE(after.notices.empty());
}

// The fingerprint of the file each meeting was read straight from, as the library's readers
// take it, so that they can tell the meeting from a file changed since; none for a meeting that
// came from its backup or from a file whose characters were replaced.
TEST(MeetingRepositoryLoad, EachMeetingReadFromItsFileComesWithThatFilesFingerprint) {
    ScratchLibrary library;
    const Meeting kept = test::sampleMeeting("Kept");
    const Meeting other = test::sampleMeeting("Other");
    for (const Meeting* meeting : {&kept, &other}) ASSERT_TRUE(library.repository.writeMeeting(*meeting));
    const Meeting restored = test::sampleMeeting("From backup");
    std::filesystem::create_directories(library.meetingFolder(restored.id));
    library.fixtures.writeRaw(restored.id, test::documentOf(restored), "meeting.backup.json");
    const Meeting replaced = test::sampleMeeting("Caf\xC3\xA9");
    std::filesystem::create_directories(library.meetingFolder(replaced.id));
    std::string notUtf8 = test::documentOf(replaced);
    // There is no backup this time, so the meeting is read from meeting.json with a replaced
    // character. It loads, but the decoded text no longer matches the file, so it gets no
    // fingerprint.
    notUtf8.replace(notUtf8.find("\xC3\xA9"), 2, "\xE9");
    library.fixtures.writeRaw(replaced.id, notUtf8);

    const MeetingRepository::Library loaded = library.repository.loadMeetings();
    ASSERT_EQ(loaded.meetings.size(), 4u);
    std::map<UUID, LibraryReader::Fingerprint> expected;
    for (const Meeting* meeting : {&kept, &other}) {
        // Taken from the disk after the load. This equals what the load recorded as long as
        // loading did not rewrite these two files.
        expected[meeting->id] = *LibraryReader::fingerprint(library.meetingFile(meeting->id), library.disk);
    }
    // Compares the whole map, so an entry for the restored or the replaced meeting would fail as
    // surely as a missing one: four meetings load and two have fingerprints.
    EXPECT_EQ(loaded.fingerprints, expected);
}

// Starts from a backup alone, so the first load has a repair to make. The second must then find a
// library with nothing left to do.
TEST(MeetingRepositoryLoad, ASecondLoadWithoutWritesGivesTheSameLibraryAndWritesNothing) {
    ScratchLibrary library;
    const Meeting meeting = test::sampleMeeting();
    std::filesystem::create_directories(library.meetingFolder(meeting.id));
    library.fixtures.writeRaw(meeting.id, test::documentOf(meeting), "meeting.backup.json");

    const auto first = library.repository.loadMeetings();
    // Counted after the first load, so that the renames made while restoring the document are not
    // held against the second.
    const int renames = library.files.calls(FileOperation::rename);
    const auto second = library.repository.loadMeetings();

    EXPECT_EQ(meetingsOf(first), meetingsOf(second));
    EXPECT_TRUE(second.notices.empty());
    EXPECT_EQ(library.files.calls(FileOperation::rename), renames);
    // Unlike the renames, this is the full count: neither load may remove a file, and the backup
    // survives the restore.
    EXPECT_EQ(library.files.calls(FileOperation::remove), 0);
}

// A document far beyond one read block, read and parsed where it lies, decodes as the meeting
// that was written.
TEST(MeetingRepositoryLoad, ALongMeetingReadsBackAsItWasWritten) {
    ScratchLibrary library;
    Meeting meeting = test::sampleMeeting("Long review");
    const AudioArtifact track{.relativePath = "audio/microphone.m4a"};
    meeting.audio.push_back(track);
    for (int index = 0; index < 5'000; ++index) {
        // The ë takes two bytes in UTF-8, so character and byte positions drift apart through the
        // long document. A reader that mixed them up, or split the letter at a block edge, would
        // give different text.
        const std::string text = "Passage " + std::to_string(index) + ": Zoë moves the launch to Friday.";
        // Steps of 3.5 seconds are exact in binary floating point (index 3 gives 10.5 to 13.5), so
        // the times can be compared for equality after the trip through text.
        meeting.transcriptSegments.push_back(TranscriptSegment{.id = UUID::random(),
                                                               .audioArtifactID = track.id,
                                                               .source = track.source,
                                                               .startSeconds = index * 3.5,
                                                               .endSeconds = index * 3.5 + 3,
                                                               .text = text});
        meeting.generatedTranscript += text + "\n";
    }
    ASSERT_TRUE(library.repository.writeMeeting(meeting));
    // Guards the premise of the test. Each passage is about 46 bytes and appears in a segment and
    // in the transcript, so 5,000 of them give roughly 460,000 bytes against the 262,144 required.
    ASSERT_GT(std::filesystem::file_size(library.meetingFile(meeting.id)), 256u * 1024);

    const MeetingRepository::Library loaded = library.repository.loadMeetings();

    ASSERT_EQ(loaded.meetings.size(), 1u);
    EXPECT_EQ(*loaded.meetings[0], meeting);
    EXPECT_TRUE(loaded.notices.empty());
}

// The last argument of loadMeetings is a size in bytes. A document of that size or larger is not
// read but listed by folder name in `later`, and loadMeetingsIn reads it from that list
// afterwards.
TEST(MeetingRepositoryLoad, AMeetingDocumentOfTheLaterSizeIsNamedForLaterAndReadThenAsTheOthers) {
    ScratchLibrary library;
    const Meeting small = test::sampleMeeting("Small");
    Meeting large = test::sampleMeeting("Large");
    // The two titles are equally long, so these notes are what makes this document the larger one.
    large.roughNotes = std::string(4096, 'n');
    ASSERT_TRUE(library.repository.writeMeeting(small));
    ASSERT_TRUE(library.repository.writeMeeting(large));
    // The exact size of the large file is used as the limit, which pins down the edge: a file of
    // exactly that size is put off, and with a limit one byte higher it is read at once.
    const std::uint64_t largeBytes = std::filesystem::file_size(library.meetingFile(large.id));

    for (const unsigned readers : {1u, 4u}) {
        const MeetingRepository::Library first = library.repository.loadMeetings({}, readers, {}, largeBytes);
        EXPECT_EQ(titlesOf(first), std::vector<std::string>{"Small"});
        ASSERT_EQ(first.later, std::vector<std::string>{large.id.text()});
        // A file that was put off was not read, so it has no fingerprint yet. It gets one with the
        // second step.
        EXPECT_FALSE(first.fingerprints.contains(large.id));

        const MeetingRepository::Library later = library.repository.loadMeetingsIn(first.later, {}, {});
        ASSERT_EQ(later.meetings.size(), 1u);
        EXPECT_EQ(*later.meetings[0], large);
        EXPECT_TRUE(later.fingerprints.contains(large.id));
        // Naming a folder outright reads it whatever its size. Were the size to count here too, a
        // large meeting could be put off again and again.
        EXPECT_TRUE(later.later.empty());
    }
    // One byte more, and every document is read at once.
    EXPECT_TRUE(library.repository.loadMeetings({}, 1, {}, largeBytes + 1).later.empty());
}

TEST(MeetingRepositoryDelete, LeavesTheTombstoneAloneAndTheMeetingStaysDeletedAfterARestart) {
    ScratchLibrary library;
    Meeting meeting = test::sampleMeeting();
    ASSERT_TRUE(library.repository.writeMeeting(meeting));
    // The second save turns the first document into a backup, so the deletion has both copies to
    // remove.
    ASSERT_TRUE(library.repository.writeMeeting(meeting));
    ASSERT_TRUE(library.repository.writeLocalState({.state = Meeting::State::ready}, meeting.id));
    std::filesystem::create_directories(library.meetingFolder(meeting.id) / "audio");
    writeFile(library.meetingFolder(meeting.id) / "audio" / "take.m4a", "audio");
    // A folder with a file in it and a hidden file stand for contents the repository did not write
    // as documents. Deletion has to clear these too, not just the names it knows.
    writeFile(library.meetingFolder(meeting.id) / ".hidden", "x");

    ASSERT_TRUE(library.repository.deleteMeeting(meeting.id, "MAC-1", Timestamp(810'000'000)));

    EXPECT_EQ(test::entriesOf(library.meetingFolder(meeting.id)), std::set<std::string>{"tombstone.json"});
    EXPECT_EQ(readFile(library.meetingFolder(meeting.id) / "tombstone.json"), tombstoneOf(meeting.id));
    EXPECT_FALSE(std::filesystem::exists(library.repository.localStateURL(meeting.id)));

    // The app starts again, and a late save writes the document into the folder once more.
    library.repository = MeetingRepository(library.folder.path(), library.files);  // the first run ends
    MeetingRepository restarted(library.folder.path(), library.files);
    ASSERT_TRUE(restarted.openForWriting());
    // The save itself succeeds although a tombstone lies in the folder. It is the load after it
    // that gives the tombstone precedence and removes the document again.
    ASSERT_TRUE(restarted.writeMeeting(meeting));
    const auto loaded = restarted.loadMeetings();
    EXPECT_TRUE(loaded.meetings.empty());
    EXPECT_EQ(loaded.deletedMeetingIDs, std::set<UUID>{meeting.id});
    EXPECT_EQ(test::entriesOf(library.meetingFolder(meeting.id)), std::set<std::string>{"tombstone.json"});
}

// The tombstone is the lasting record of a deletion, so it is written even when there is nothing
// to delete.
TEST(MeetingRepositoryDelete, OfAMeetingWithoutAFolderMakesOneWithTheTombstone) {
    ScratchLibrary library;
    const UUID id = UUID::random();
    ASSERT_TRUE(library.repository.deleteMeeting(id, "MAC-1", Timestamp(810'000'000)));
    EXPECT_EQ(test::entriesOf(library.meetingFolder(id)), std::set<std::string>{"tombstone.json"});
}

// Relies on the order inside deleteMeeting: the tombstone is in place before the first file is
// removed. In the opposite order, a deletion cut short would leave no record, and the meeting
// could come back.
TEST(MeetingRepositoryDelete, CutShortIsFinishedByTheNextLoad) {
    ScratchLibrary library;
    const Meeting meeting = test::sampleMeeting();
    ASSERT_TRUE(library.repository.writeMeeting(meeting));
    writeFile(library.meetingFolder(meeting.id) / "take.m4a", "audio");

    // Makes the first removal fail and no later one, so the load that follows can finish the work.
    library.files.failNth(FileOperation::remove, 1, EACCES);
    const auto deleted = library.repository.deleteMeeting(meeting.id, "MAC-1", Timestamp(810'000'000));
    // The caller is told of the failure although the tombstone already stands, so an error here
    // does not mean that the meeting is still alive.
    ASSERT_FALSE(deleted);
    EXPECT_EQ(deleted.error().fileError->errorNumber, EACCES);

    const auto loaded = library.repository.loadMeetings();
    EXPECT_TRUE(loaded.meetings.empty());
    EXPECT_EQ(test::entriesOf(library.meetingFolder(meeting.id)), std::set<std::string>{"tombstone.json"});
}

TEST(MeetingRepositoryLoad, HonoursTheTombstonesIdentifierAndIgnoresATombstoneThatIsNone) {
    ScratchLibrary library;
    // Deleted on another machine: the tombstone names a meeting whose local state lives here.
    const Meeting elsewhere = test::sampleMeeting("Elsewhere");
    const UUID named = UUID::random();
    ASSERT_TRUE(library.repository.writeMeeting(elsewhere));
    ASSERT_TRUE(library.repository.writeLocalState({.state = Meeting::State::ready}, named));
    // The folder belongs to one meeting and the tombstone in it names another. The folder is
    // emptied, while the deleted identifier and the local state to remove are those of the named
    // one.
    writeFile(library.meetingFolder(elsewhere.id) / "tombstone.json", tombstoneOf(named));
    // Damaged: without "deletedAt" the file is no tombstone.
    const Meeting live = test::sampleMeeting("Live");
    ASSERT_TRUE(library.repository.writeMeeting(live));
    // Valid JSON with the right identifier, but no time of deletion. Taking it for a tombstone
    // would destroy a live meeting, so it is ignored and the meeting loads.
    writeFile(library.meetingFolder(live.id) / "tombstone.json",
              R"({"schemaVersion":2,"meetingID":")" + live.id.text() + R"("})");

    const auto loaded = library.repository.loadMeetings();

    EXPECT_EQ(titlesOf(loaded), std::vector<std::string>{"Live"});
    EXPECT_EQ(loaded.deletedMeetingIDs, std::set<UUID>{named});
    EXPECT_EQ(test::entriesOf(library.meetingFolder(elsewhere.id)), std::set<std::string>{"tombstone.json"});
    EXPECT_FALSE(std::filesystem::exists(library.repository.localStateURL(named)));
}

// A local state that can be read replaces both the state and the error of the document; one that
// cannot be read changes neither. Each row gives the state file and the result expected.
TEST(MeetingRepositoryLoad, AppliesTheDeviceLocalState) {
    struct Case {
        const char* name;
        std::string stateFile;
        Meeting::State state;
        std::optional<std::string> error;
        // Whether the load lists a local state for the meeting. It goes with the file being
        // accepted, so a file of the wrong kind counts the same as none.
        bool recorded;
    };
    // A version 1 document still carries its state and error.
    const std::string legacy =
        R"({"id":"6B0C2D3E-4F50-4A61-8B72-9C8D0E1F2A3B","title":"Old","state":"failed","error":"Stopped."})";
    // An unknown text such as "paused" is accepted and becomes draft, with its error kept. A
    // number for the state makes the whole file void, so the document's failed and "Stopped."
    // stay. A missing error means none, and it clears the document's "Stopped.".
    const Case cases[] = {
        {"unknown state text", R"({"schemaVersion":2,"state":"paused","error":"Mic lost."})", Meeting::State::draft,
         "Mic lost.", true},
        {"no error clears the document's", R"({"schemaVersion":2,"state":"ready"})", Meeting::State::ready,
         std::nullopt, true},
        {"state of the wrong kind", R"({"schemaVersion":2,"state":3})", Meeting::State::failed, "Stopped.", false},
        {"no file", "", Meeting::State::failed, "Stopped.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchLibrary library;
        // Must be the identifier written inside the legacy document, since the folder and the
        // state file are both named from it.
        const UUID id = UUID::parse("6B0C2D3E-4F50-4A61-8B72-9C8D0E1F2A3B").value();
        std::filesystem::create_directories(library.meetingFolder(id));
        library.fixtures.writeRaw(id, legacy);
        if (!c.stateFile.empty()) {
            // The state file is written by hand because writeLocalState takes a Meeting::State and
            // could not produce "paused" or a number. Its folder therefore has to be made here as
            // well.
            std::filesystem::create_directories(library.repository.localStateURL(id).parent_path());
            writeFile(library.repository.localStateURL(id), c.stateFile);
        }

        const auto loaded = library.repository.loadMeetings();

        ASSERT_EQ(loaded.meetings.size(), 1u);
        EXPECT_EQ(loaded.meetings[0]->state, c.state);
        EXPECT_EQ(loaded.meetings[0]->error, c.error);
        EXPECT_EQ(loaded.localStates.contains(id), c.recorded);
    }
}

// The links a meeting folder may hold are met as before: a document linked inside the library
// is read, one linked out of it, a backup linked out of it and a folder that is a link are
// refused with the could-not-read notice; a backup that is a plain file changes nothing.
TEST(MeetingRepositoryLoad, LinksInAMeetingFolderAreMetAsBefore) {
    struct Case {
        const char* name;
        // Makes the meeting's entry `folder` from its document, with other files in `outside`.
        std::function<void(const std::filesystem::path& folder, const std::filesystem::path& outside,
                           const std::string& document)>
            make;
        // Where this is false the meeting is expected to be missing, with a notice that has no
        // title because the document was not accepted.
        bool loads;
    };
    const Case cases[] = {
        {"the document is a link inside the library",
         [](const auto& folder, const auto&, const std::string& document) {
             // Two levels above the meeting's folder is the root of the library, so the target
             // lies outside the meetings folder but still inside the library. That is enough for
             // the link to be followed.
             writeFile(folder.parent_path().parent_path() / "kept.json", document);
             std::filesystem::create_directories(folder);
             std::filesystem::create_symlink(folder.parent_path().parent_path() / "kept.json", folder / "meeting.json");
         },
         true},
        {"the document is a link out of the library",
         [](const auto& folder, const auto& outside, const std::string& document) {
             writeFile(outside / "elsewhere.json", document);
             std::filesystem::create_directories(folder);
             std::filesystem::create_symlink(outside / "elsewhere.json", folder / "meeting.json");
         },
         false},
        {"the backup is a link out of the library",
         [](const auto& folder, const auto& outside, const std::string& document) {
             std::filesystem::create_directories(folder);
             // The document itself is a plain, readable file. The link beside it is enough to have
             // the meeting refused, although the backup would not be needed to read it.
             writeFile(folder / "meeting.json", document);
             writeFile(outside / "elsewhere.json", document);
             std::filesystem::create_symlink(outside / "elsewhere.json", folder / "meeting.backup.json");
         },
         false},
        {"the backup is a plain file",
         [](const auto& folder, const auto&, const std::string& document) {
             std::filesystem::create_directories(folder);
             writeFile(folder / "meeting.json", document);
             writeFile(folder / "meeting.backup.json", document);
         },
         true},
        {"the folder is a link",
         [](const auto& folder, const auto& outside, const std::string& document) {
             writeFile(outside / "meeting.json", document);
             // Makes the parent and not the folder itself, because a link cannot be created under
             // a name that is already taken.
             std::filesystem::create_directories(folder.parent_path());
             std::filesystem::create_directory_symlink(outside, folder);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchLibrary library;
        // A directory of its own, apart from the scratch library, so that links to it really lead
        // out. It is made anew for each row.
        test::TemporaryDirectory outside;
        const Meeting meeting = test::sampleMeeting("Linked");
        c.make(library.meetingFolder(meeting.id), outside.path(), test::documentOf(meeting));

        const MeetingRepository::Library loaded = library.repository.loadMeetings();

        EXPECT_EQ(titlesOf(loaded), c.loads ? std::vector<std::string>{"Linked"} : std::vector<std::string>{});
        EXPECT_EQ(loaded.notices,
                  c.loads ? std::vector<std::string>{}
                          : std::vector{StorageNotices::aboutMeeting("", "meetings/" + meeting.id.text(),
                                                                     StorageNotices::unreadable("meeting.json"))});
    }
}

// The local states are listed once a load; a state folder that cannot be listed still has each
// meeting's state read, and a meeting without one keeps its own.
TEST(MeetingRepositoryLoad, LocalStatesAreReadAlsoWhenTheirFolderCannotBeListed) {
    for (const bool listable : {true, false}) {
        SCOPED_TRACE(listable ? "listable" : "not listable");
        ScratchLibrary library;
        const Meeting failed = test::sampleMeeting("Failed");
        const Meeting plain = test::sampleMeeting("Plain");
        ASSERT_TRUE(library.repository.writeMeeting(failed));
        ASSERT_TRUE(library.repository.writeMeeting(plain));
        ASSERT_TRUE(library.repository.writeLocalState({.state = Meeting::State::failed, .error = "Gone."}, failed.id));
        if (!listable) {
            // Set after the state has been written, so that the load meets the error and the
            // preparation does not. It is tied to the folder's path, and the state file inside can
            // still be opened by name.
            library.files.failOn(library.repository.localStateURL(failed.id).parent_path(), EIO);
        }

        const MeetingRepository::Library loaded = library.repository.loadMeetings();

        ASSERT_EQ(loaded.meetings.size(), 2u);
        for (const std::shared_ptr<Meeting>& meeting : loaded.meetings) {
            EXPECT_EQ(meeting->error, meeting->id == failed.id ? std::optional<std::string>("Gone.") : std::nullopt);
        }
        // One entry, not two: looking for the state of the plain meeting and finding none must not
        // be recorded as a state.
        EXPECT_EQ(loaded.localStates.size(), 1u);
    }
}

TEST(MeetingRepositoryLocalState, IsWrittenCompactlyAndAlsoForAMeetingWithoutAFolder) {
    ScratchLibrary library;
    const UUID id = UUID::random();
    ASSERT_TRUE(library.repository.writeLocalState({.state = Meeting::State::failed, .error = "No audio/mic."}, id));
    // Compares the bytes, so key order, the lack of spaces and the slash escaped as \/ are part of
    // the format. JSON allows a bare slash too, but that would fail here.
    EXPECT_EQ(readFile(library.repository.localStateURL(id)),
              R"({"schemaVersion":2,"state":"failed","error":"No audio\/mic."})");
    // The local state lives apart from the meeting folders. Creating one here would leave an empty
    // folder in the library for a meeting that has no document.
    EXPECT_FALSE(std::filesystem::exists(library.meetingFolder(id)));
}

// Takes one lower-case folder through load, lookup, save and delete. On a file system that tells
// letter case apart, building the path from the upper-case identifier at any of these steps would
// start a second folder.
TEST(MeetingRepositoryFolderCase, AFolderNamedInLowerCaseIsUsedAndNeverDuplicated) {
    ScratchLibrary library;
    Meeting meeting = test::sampleMeeting("Lower case");
    const auto folder = library.folder.path() / "meetings" / CaseMapping::lowercased(meeting.id.text());
    std::filesystem::create_directories(folder / "audio");
    writeFile(folder / "meeting.json", test::documentOf(meeting));
    writeFile(folder / "audio" / "take.m4a", "audio");

    const auto loaded = library.repository.loadMeetings();
    ASSERT_EQ(titlesOf(loaded), std::vector<std::string>{"Lower case"});
    EXPECT_EQ(library.repository.directory(meeting.id), folder);
    EXPECT_EQ(library.repository.audioURL(meeting, AudioArtifact{.relativePath = "audio/take.m4a"}),
              folder / "audio" / "take.m4a");

    meeting.title = "Edited";
    ASSERT_TRUE(library.repository.writeMeeting(meeting));
    // Exactly one entry, still under its lower-case name: the save neither added an upper-case
    // twin nor renamed the folder.
    EXPECT_EQ(test::entriesOf(library.folder.path() / "meetings"), std::set<std::string>{folder.filename().string()});
    EXPECT_EQ(readFile(folder / "meeting.json"), test::documentOf(meeting));

    ASSERT_TRUE(library.repository.deleteMeeting(meeting.id, "MAC-1", Timestamp(810'000'000)));
    EXPECT_EQ(test::entriesOf(folder), std::set<std::string>{"tombstone.json"});
    EXPECT_EQ(test::entriesOf(library.folder.path() / "meetings"), std::set<std::string>{folder.filename().string()});
}

TEST(MeetingRepositoryWriteLock, OneWriterAtATime) {
    ScratchLibrary library;
    // Opens the same path as the fixture, whose repository already holds the write lock.
    // Constructing a second one is allowed; the refusal comes with openForWriting.
    MeetingRepository second(library.folder.path(), library.files);
    const auto refused = second.openForWriting();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, StorageError::Kind::libraryInUse);
    EXPECT_EQ(refused.error().message(), "Another Nolt is already using this library. Quit it, then open Nolt again.");

    // Without the lock nothing is written, and loading restores nothing.
    const Meeting meeting = test::sampleMeeting();
    const auto written = second.writeMeeting(meeting);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().kind, StorageError::Kind::notOpenForWriting);
    std::filesystem::create_directories(library.meetingFolder(meeting.id));
    library.fixtures.writeRaw(meeting.id, test::documentOf(meeting), "meeting.backup.json");
    // Reading needs no lock, so the meeting is still shown from its backup. Putting the document
    // back would be a write, and the next line checks that it did not happen.
    EXPECT_EQ(second.loadMeetings().meetings.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(library.meetingFile(meeting.id)));

    // Copies share the lock; it is released when the last one goes.
    library.repository = MeetingRepository(library.folder.path(), library.files);
    // The same object that was refused earlier may try again; a refusal does not spoil it for
    // good.
    EXPECT_TRUE(second.openForWriting());
    const MeetingRepository copy = second;
    // Writes through the copy, which was never opened itself, so the right to write must have come
    // with the copying.
    EXPECT_TRUE(copy.writeMeeting(meeting));
}

}  // namespace
}  // namespace nolt
