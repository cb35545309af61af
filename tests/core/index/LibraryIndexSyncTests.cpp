/*
 * Runs a library index against real meeting files in a temporary folder and checks both the counts
 * that sync and rebuild return and the rows they leave in the SQLite file. The tests change the
 * library on disk (write, touch, remove, raw bytes), sync, and then read the database through a
 * separate query helper, so a right count over wrong rows still fails. Since a sync compares
 * fingerprints with what an earlier one stored, the order of file changes and syncs matters in
 * each test. The later tests stop a sync midway, or hand it meetings already in memory and require
 * the same rows as reading the files gives.
 */
#include "core/index/IndexEntries.h"
#include "core/index/LibraryIndex.h"

#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"
#include "core/model/Meeting.h"

#include "IndexTestLibrary.h"
#include "core/storage/StorageTestSupport.h"
#include "support/DiskFiles.h"
#include "support/TestSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <utility>
#include <stop_token>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace nolt {
namespace {

using Rows = std::vector<std::vector<std::string>>;
using test::queryRows;

class LibraryIndexSyncTest : public ::testing::Test {
protected:
    // The index is opened without a path of its own, which puts the database at the place file()
    // names below the library root. The assertion comes before the move because an unopened index
    // has nothing to take over.
    void SetUp() override {
        auto opened = LibraryIndex::open(LibraryReader(library_.root(), 0, 0, test::diskFiles()), std::nullopt, true,
                                         std::make_shared<test::NoteLineVerifier>());
        ASSERT_TRUE(opened) << opened.error().message();
        index_ = std::move(*opened);
    }

    std::filesystem::path file() const { return library_.root() / "local" / "index.sqlite"; }

    // A failed sync is recorded as a test failure, but the test goes on with a default report.
    // Expectations that follow may then fail too, so the first message is the one to read.
    LibraryIndex::SyncReport sync() {
        auto report = index_->sync();
        EXPECT_TRUE(report) << report.error().message();
        return report.value_or(LibraryIndex::SyncReport{});
    }

    // The last field is fixed to false, so comparing a whole report checks that flag as well as
    // the four counts.
    static LibraryIndex::SyncReport report(int added, int updated, int removed, int unreadable) {
        return LibraryIndex::SyncReport{added, updated, removed, unreadable, false};
    }

    // A row id is the key of the meeting times 1,000,000 plus the position of the entry in that
    // meeting. The remainder leaves the position alone: row 1,000,002 is shown as 2. Expected rows
    // thus do not depend on which key the meeting was given. The helper returns each column as
    // text, with a missing value as the word NULL.
    Rows entries() const {
        return queryRows(file(),
                         "SELECT rowid % 1000000, kind, text, ref, state, seconds, source FROM entries "
                         "ORDER BY rowid");
    }

    // The order of these three matters: the library is built inside the folder, and members are
    // destroyed in reverse, so the index goes before the directory that holds its file.
    test::TemporaryDirectory folder_;
    test::TestLibrary library_{folder_ / "Library"};
    std::unique_ptr<LibraryIndex> index_;
};

TEST_F(LibraryIndexSyncTest, NewChangedAndGoneMeetingsAreFollowedByTheirFingerprints) {
    test::TestMeeting a, b, c;
    for (const auto* meeting : {&a, &b, &c}) {
        library_.write(*meeting);
    }
    EXPECT_EQ(sync(), report(3, 0, 0, 0));
    // With no file touched in between, the stored fingerprints match and a second sync has nothing
    // to report.
    EXPECT_EQ(sync(), report(0, 0, 0, 0));
    EXPECT_FALSE(sync().changed());

    // Touching a file without changing it still rewrites it.
    library_.touch(a.id, 1'800'000'000, 5'000);
    EXPECT_EQ(sync(), report(0, 1, 0, 0));
    // Only the fraction of the second differs (a few microseconds, which the double of the
    // fingerprint still tells apart at today's times): still a change.
    library_.touch(a.id, 1'800'000'000, 9'000);
    // The two times are 4,000 nanoseconds apart. Doubles near 1.8 billion lie about 0.24
    // microseconds from each other, so 4 microseconds survive the rounding.
    EXPECT_EQ(sync(), report(0, 1, 0, 0));

    // Another file of the same size and time but another inode.
    library_.touch(b.id, 1'700'000'000);
    // Takes in the new time of the file first. Without this sync the update expected below could
    // come from the changed time and would prove nothing about the inode.
    sync();
    library_.write(b);
    // Puts back the time that the write has just changed, so that size and time equal what the
    // index has stored.
    library_.touch(b.id, 1'700'000'000);
    EXPECT_EQ(sync(), report(0, 1, 0, 0));

    library_.remove(c.id);
    EXPECT_EQ(sync(), report(0, 0, 1, 0));
    EXPECT_EQ(*index_->meetingCount(), 2);

    // A library without a meetings folder lists nothing, so everything goes.
    std::filesystem::remove_all(library_.root() / "meetings");
    // The two meetings still indexed are removed; a missing folder is an empty library here and
    // not an error, since sync() would record one.
    EXPECT_EQ(sync(), report(0, 0, 2, 0));
    EXPECT_EQ(*index_->meetingCount(), 0);
}

// The pages a sync read are given back on request, and the index answers as before, reading
// them again.
TEST_F(LibraryIndexSyncTest, ReleasedMemoryIsReadAgainWhenNeeded) {
    test::TestMeeting budget, launch;
    budget.title = "Budget review";
    launch.title = "Launch plan";
    for (const auto* meeting : {&budget, &launch}) library_.write(*meeting);
    EXPECT_EQ(sync(), report(2, 0, 0, 0));
    EXPECT_GT(index_->releaseMemory(), 0);
    // The first call gave back what could be given, and nothing has been read since, so the second
    // finds nothing to free.
    EXPECT_EQ(index_->releaseMemory(), 0);
    EXPECT_EQ(index_->candidateMeetingIDs("budget"), std::set<UUID>{budget.id});
    EXPECT_EQ(*index_->meetingCount(), 2);
    // The search and the count had to load pages again, which shows that the answers above came
    // from the file and not from memory that had been kept.
    EXPECT_GT(index_->releaseMemory(), 0);
}

TEST_F(LibraryIndexSyncTest, WhatAnotherConnectionWroteIsSeenByTheNextSynchronisation) {
    test::TestMeeting a, b;
    library_.write(a);
    library_.write(b);
    EXPECT_EQ(sync(), report(2, 0, 0, 0));
    EXPECT_EQ(sync(), report(0, 0, 0, 0));

    // Another index object on the same file, reading a library that lacks one meeting and
    // holds another file of the other, removes the one and rewrites the other while none of
    // this library's files changes.
    test::TestLibrary elsewhere(folder_ / "Elsewhere");
    // The same meeting written to another folder is another file, so its fingerprint differs from
    // the one stored by the first index.
    elsewhere.write(b);
    // The path is given explicitly, so this index works on the first library's database while its
    // reader lists the other library.
    auto other = LibraryIndex::open(LibraryReader(elsewhere.root(), 0, 0, test::diskFiles()), file(), false);
    ASSERT_TRUE(other);
    EXPECT_EQ(*(*other)->sync(), report(0, 1, 1, 0));
    // The removed meeting comes back as added and the rewritten one as updated. An index that
    // trusted its own memory of the last sync would report zeros here, because its files are as
    // they were.
    EXPECT_EQ(sync(), report(1, 1, 0, 0));
    EXPECT_EQ(sync(), report(0, 0, 0, 0));
    EXPECT_EQ(*index_->meetingCount(), 2);
}

TEST_F(LibraryIndexSyncTest, AFileNamingAnotherMeetingIsUnreadableAndNotIndexed) {
    test::TestMeeting meeting;
    // The folder is named by one id while the document inside carries another. Indexing it under
    // either would leave the folder and the row disagreeing, so the file counts as unreadable.
    const UUID folder = UUID::random();
    library_.writeRaw(folder, meeting.json());
    const LibraryIndex::SyncReport first = sync();
    EXPECT_EQ(first, report(0, 0, 0, 1));
    // An unreadable file alone does not make a report count as changed, because no row was written
    // or removed.
    EXPECT_FALSE(first.changed());
    EXPECT_EQ(*index_->meetingCount(), 0);
}

TEST_F(LibraryIndexSyncTest, AnUnreadableFileIsNotReadAgainUntilItChanges) {
    test::TestMeeting meeting;
    std::string good = meeting.json();
    std::string bad(good.size(), ' ');  // same size, not a document
    library_.writeRaw(meeting.id, bad);
    // A fixed time is set so that exactly the same one can be restored after the bytes are
    // replaced.
    library_.touch(meeting.id, 1'750'000'000, 42);
    EXPECT_EQ(sync(), report(0, 0, 0, 1));

    // Make the bytes readable without changing the fingerprint (same inode, size and time):
    // a synchronisation that read the file again would now index it.
    const int descriptor = ::open(library_.meetingFile(meeting.id).c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(::pwrite(descriptor, good.data(), good.size(), 0), static_cast<ssize_t>(good.size()));
    ::close(descriptor);
    // Writing moved the modification time; setting it back completes the unchanged fingerprint.
    library_.touch(meeting.id, 1'750'000'000, 42);
    // The file is still counted as unreadable although its bytes would now parse, so the verdict
    // was remembered with the fingerprint.
    EXPECT_EQ(sync(), report(0, 0, 0, 1));
    EXPECT_EQ(*index_->meetingCount(), 0);

    // Once the file changes, it is read.
    library_.touch(meeting.id, 1'750'000'001, 0);
    // Reported as added, not updated: the meeting had no row while its file was unreadable.
    EXPECT_EQ(sync(), report(1, 0, 0, 0));
    // A rebuild reads every file again, whatever was remembered.
    EXPECT_EQ(*index_->rebuild(), report(1, 0, 0, 0));
}

TEST_F(LibraryIndexSyncTest, ARebuildIndexesEverythingAgainAsNew) {
    test::TestMeeting a, b, c;
    for (const auto* meeting : {&a, &b, &c}) {
        library_.write(*meeting);
    }
    sync();
    // What the file holds besides rows: its tables, indexes and full-text table, as SQLite keeps
    // their definitions.
    const auto definitions = [&] {
        return queryRows(file(), "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name");
    };
    // Taken before the rebuild, so that a table or index which the rebuild drops, or creates
    // differently, shows up in the comparison at the end.
    const Rows made = definitions();
    const auto rebuilt = index_->rebuild();
    ASSERT_TRUE(rebuilt);
    // The three meetings count as added although they were indexed before, since a rebuild starts
    // from nothing.
    EXPECT_EQ(*rebuilt, report(3, 0, 0, 0));
    // A default test meeting yields a single entry, its title, so three meetings give three rows.
    // A rebuild that kept the old entries would show six.
    EXPECT_EQ(queryRows(file(), "SELECT COUNT(*) FROM entries"), (Rows{{"3"}}));
    // The rebuild also stored the fingerprints; otherwise this sync would read the files once
    // more.
    EXPECT_EQ(sync(), report(0, 0, 0, 0));
    EXPECT_EQ(definitions(), made);
}

// A meeting with an entry of every kind, a confirmed statement and a demo recording.
test::TestMeeting everyKindOfEntry() {
    test::TestMeeting meeting;
    // A title of blanks is kept in the meetings table but yields no title entry, which is why the
    // expected entries begin with the tags.
    meeting.title = "   ";
    meeting.startedAt = Timestamp(800'000'000);
    meeting.endedAt = Timestamp(800'003'600);
    meeting.modifiedAt = Timestamp(800'004'000);
    meeting.tags = {"Roadmap", "Q3"};
    meeting.folderID = UUID::random();
    meeting.demoRecordingPath = "demo-product-launch-sync.m4a";
    // The heading gives no claim and the three bullets give claims 0 to 2. The words Decision and
    // Action become the kind and are cut from the text; a bullet without such a word is a note.
    meeting.enhancedNotes = "# Notes\n- Decision: Ship on Friday\n- Action: Ana writes the brief\n- Budget is fine";
    // The empty middle line gives no entry but still counts, so the third line is stored with ref
    // 2 and not 1.
    meeting.roughNotes = "first line\n\nthird line";
    meeting.transcript = "  the whole transcript  ";
    const UUID passage = meeting.addPassage("We ship on Friday", 12);
    // Claims are keyed by their position, so k0 confirms the first bullet and leaves the other two
    // unverified.
    meeting.evidence = {{"k0", passage}};
    // The first answer is blank and gives no answer entry; the second gives one that carries the
    // id of its question.
    meeting.questions = {{UUID::random(), "Who writes?", "  "}, {UUID::random(), "When?", "Friday"}};
    meeting.attachments = {{UUID::random(), "Slides.pdf", "Q3 plan", std::nullopt}};
    return meeting;
}

TEST_F(LibraryIndexSyncTest, AMeetingBecomesItsRowsAndEntriesInOrder) {
    const test::TestMeeting meeting = everyKindOfEntry();
    library_.write(meeting);
    sync();

    // The ids are random, so the expected refs are taken from the meeting itself.
    const std::string pid = meeting.passages[0].id.text();
    const std::string q1 = meeting.questions[0].id.text();
    const std::string q2 = meeting.questions[1].id.text();
    const std::string att = meeting.attachments[0].id.text();
    const std::string notes = meeting.enhancedNotes;
    // Positions run from 0 without gaps through tags, claims, notes, rough notes, passages,
    // transcript, questions with their answers, and attachments. A new kind of entry placed in the
    // middle would shift the numbers after it. The transcript is stored trimmed, and ref holds a
    // position for claims and rough notes but an id for passages, questions and attachments.
    EXPECT_EQ(entries(), (Rows{
                             {"0", "tag", "Roadmap", "NULL", "NULL", "NULL", "NULL"},
                             {"1", "tag", "Q3", "NULL", "NULL", "NULL", "NULL"},
                             {"2", "claim", "Ship on Friday", "0", "confirmed", "NULL", "decision"},
                             {"3", "claim", "Ana writes the brief", "1", "unverified", "NULL", "action"},
                             {"4", "claim", "Budget is fine", "2", "unverified", "NULL", "note"},
                             {"5", "notes", notes, "NULL", "NULL", "NULL", "NULL"},
                             {"6", "rough_note", "first line", "0", "NULL", "NULL", "NULL"},
                             {"7", "rough_note", "third line", "2", "NULL", "NULL", "NULL"},
                             {"8", "passage", "We ship on Friday", pid, "NULL", "12.0", "microphone"},
                             {"9", "transcript", "the whole transcript", "NULL", "NULL", "NULL", "NULL"},
                             {"10", "question", "Who writes?", q1, "NULL", "NULL", "NULL"},
                             {"11", "question", "When?", q2, "NULL", "NULL", "NULL"},
                             {"12", "answer", "Friday", q2, "unverified", "NULL", "NULL"},
                             {"13", "attachment_name", "Slides.pdf", att, "NULL", "NULL", "NULL"},
                             {"14", "attachment_text", "Q3 plan", att, "NULL", "NULL", "Slides.pdf caption"},
                         }));
    // The counts follow from the notes: three claims, of which one is confirmed, one is a decision
    // and one an action. The tags are stored as a JSON array in the order of the meeting.
    EXPECT_EQ(queryRows(file(),
                        "SELECT id, title, date, created, ended, modified, looks_demo, passage_count, "
                        "claim_count, confirmed_count, decision_count, action_count, folder_id, tags "
                        "FROM meetings"),
              (Rows{{meeting.id.text(), "   ", "800000000.0", "700000000.0", "800003600.0", "800004000.0", "1", "1",
                     "3", "1", "1", "1", meeting.folderID->text(), "[\"Roadmap\",\"Q3\"]"}}));
    // The confirming passage is copied into the claim row with its time, text and source.
    // Unconfirmed claims hold NULL in those four columns.
    EXPECT_EQ(queryRows(file(),
                        "SELECT ord, claim_key, kind, state, passage_id, passage_seconds, passage_text, "
                        "passage_source FROM claims ORDER BY ord"),
              (Rows{{"0", "k0", "decision", "confirmed", pid, "12.0", "We ship on Friday", "microphone"},
                    {"1", "k1", "action", "unverified", "NULL", "NULL", "NULL", "NULL"},
                    {"2", "k2", "note", "unverified", "NULL", "NULL", "NULL", "NULL"}}));
    // The key is the tag in lower case, while the tag itself keeps its spelling.
    EXPECT_EQ(queryRows(file(), "SELECT tag_key, tag FROM tags ORDER BY tag"),
              (Rows{{"q3", "Q3"}, {"roadmap", "Roadmap"}}));
    // The entries of the meeting lie in its own block of row ids.
    EXPECT_EQ(queryRows(file(), "SELECT DISTINCT entries.rowid / 1000000 = m.mkey FROM entries, meetings m"),
              (Rows{{"1"}}));
    const auto dates = index_->indexedModificationDates();
    ASSERT_TRUE(dates);
    EXPECT_EQ(dates->at(meeting.id), Timestamp(800'004'000));
}

TEST_F(LibraryIndexSyncTest, ARewrittenMeetingKeepsItsKeyAndLosesItsOldEntries) {
    test::TestMeeting meeting;
    meeting.title = "First title";
    meeting.tags = {"old"};
    library_.write(meeting);
    sync();
    // Read before the rewrite, since entry row ids are computed from this key and a new key would
    // move the whole block.
    const Rows key = queryRows(file(), "SELECT mkey FROM meetings");
    meeting.title = "Second title";
    meeting.tags = {};
    library_.write(meeting);
    EXPECT_EQ(sync(), report(0, 1, 0, 0));
    EXPECT_EQ(queryRows(file(), "SELECT mkey FROM meetings"), key);
    // With the tags gone the title is the only entry left. The old title or the old tag would
    // appear here if the rewrite only added rows.
    EXPECT_EQ(queryRows(file(), "SELECT kind, text FROM entries"), (Rows{{"title", "Second title"}}));
    EXPECT_EQ(queryRows(file(), "SELECT COUNT(*) FROM tags"), (Rows{{"0"}}));
}

TEST_F(LibraryIndexSyncTest, ARebuildDoesNotLeaveAWriteAheadLogAsLargeAsTheDatabase) {
    // 40 meetings of 60 passages make 2,400 passages, enough for the size limits below to mean
    // something.
    for (int i = 0; i < 40; ++i) {
        test::TestMeeting meeting;
        for (int p = 0; p < 60; ++p) {
            meeting.addPassage("passage " + std::to_string(p) + " of meeting " + std::to_string(i) +
                                   " with words about budgets, launches, hiring and the quarterly roadmap",
                               p * 5.0);
        }
        library_.write(meeting);
    }
    ASSERT_TRUE(index_->rebuild());
    const std::uintmax_t database = std::filesystem::file_size(file());
    const std::filesystem::path wal = file().string() + "-wal";
    // The log may be absent, which counts as empty; asking for the size of a missing file would
    // throw.
    const std::uintmax_t log = std::filesystem::exists(wal) ? std::filesystem::file_size(wal) : 0;
    // Guards the comparison that follows: with a tiny database a tenth would be only a few pages,
    // and the limit would say little about the log.
    EXPECT_GT(database, 500'000u);
    EXPECT_LT(log, database / 10);
}

// A stop asked for while the index reads the library (here: as the nth meeting file opens)
// ends the work at once. An incremental sync keeps the batches it committed, each meeting whole,
// and drops the batch it was reading; a rebuild keeps the old content. The next sync completes it.
TEST_F(LibraryIndexSyncTest, AStoppedSyncKeepsWhatItCommittedAndTheNextOneCompletesIt) {
    // One row per situation: how many meetings exist, at which opened file the stop is asked for,
    // and how many meetings must still be in the index afterwards.
    struct Case {
        const char* name;
        bool rebuild;
        int meetings;
        int stopAtRead;
        std::int64_t kept;
    };
    // Meetings are committed in batches of 200. A stop at file 25 comes before the first commit
    // and keeps 0; a stop at file 230 keeps the first 200 and drops those read since. The stopped
    // rebuild keeps the 60 that were there before.
    for (const Case& c : {Case{"before its first batch is written", false, 60, 25, 0},
                          Case{"after a batch of 200 was committed", false, 260, 230, 200},
                          Case{"a rebuild over a complete index", true, 60, 25, 60}}) {
        SCOPED_TRACE(c.name);
        test::TemporaryDirectory folder;
        test::TestLibrary library(folder / "Library");
        for (int i = 0; i < c.meetings; ++i) {
            test::TestMeeting meeting;
            meeting.title = "Meeting " + std::to_string(i);
            library.write(meeting);
        }
        test::HookedFileSystem hooked(test::diskFiles());
        std::stop_source stopping;
        // A rebuild needs a filled index first, so counting starts switched off for it and the
        // files read by that first sync do not use up the count.
        std::atomic<bool> counting = !c.rebuild;
        std::atomic<int> reads = 0;
        // Only meeting files are counted, so opening any other file does not shift the nth read.
        // The equality holds for one read only, so the stop is requested once. The flag is tested
        // first, which leaves the counter alone while counting is off.
        hooked.afterOpenForReading = [&](const std::filesystem::path& path) {
            if (counting && path.filename() == "meeting.json" && ++reads == c.stopAtRead) stopping.request_stop();
        };
        auto opened = LibraryIndex::open(LibraryReader(library.root(), 0, 0, hooked), std::nullopt, true);
        ASSERT_TRUE(opened) << opened.error().message();
        LibraryIndex& index = **opened;
        if (c.rebuild) {
            ASSERT_TRUE(index.sync());
            counting = true;
        }

        const auto stopped = c.rebuild ? index.rebuild(stopping.get_token()) : index.sync(stopping.get_token());
        // A stop is a successful result with its flag set, not an error.
        ASSERT_TRUE(stopped) << stopped.error().message();
        EXPECT_TRUE(stopped->stopped);
        // The bound is loose on purpose: some files may be opened between the request and the
        // moment the work ends.
        EXPECT_LT(reads.load(), c.meetings) << "the files after the stop are not read";
        EXPECT_EQ(*index.meetingCount(), c.kept);
        // Only an incremental sync reports what it kept as added; what a stopped rebuild keeps is
        // older content.
        if (!c.rebuild) {
            EXPECT_EQ(stopped->added, c.kept);
        }

        const auto next = index.sync();
        ASSERT_TRUE(next) << next.error().message();
        EXPECT_FALSE(next->stopped);
        // What was missing is added: 60 - 0 = 60, 260 - 200 = 60, and 60 - 60 = 0 after the
        // stopped rebuild.
        EXPECT_EQ(next->added, c.meetings - c.kept);
        EXPECT_EQ(*index.meetingCount(), c.meetings);
        // Each block of a million row ids belongs to one meeting, so the number of distinct blocks
        // is the number of meetings that have entries.
        EXPECT_EQ(queryRows(index.url(), "SELECT COUNT(DISTINCT rowid / 1000000) FROM entries"),
                  (Rows{{std::to_string(c.meetings)}}))
            << "each meeting has its entries";
    }
}

// Every row the index holds, table by table, each in a fixed order.
Rows everyIndexRow(const std::filesystem::path& file) {
    Rows rows;
    // The row id of an entry is selected by name, so that two indexes only compare equal when
    // their entries have the same keys and positions.
    for (const char* sql :
         {"SELECT * FROM meetings ORDER BY id", "SELECT rowid, * FROM entries ORDER BY rowid",
          "SELECT * FROM entry_kinds ORDER BY entry", "SELECT * FROM claims ORDER BY mkey, ord",
          "SELECT * FROM claim_entries ORDER BY entry", "SELECT * FROM tags ORDER BY mkey, tag_key"}) {
        for (std::vector<std::string>& row : queryRows(file, sql)) rows.push_back(std::move(row));
        // A marker row closes each table, so a row missing from the end of one cannot be made up
        // for by an equal row at the start of the next.
        rows.push_back({"--"});
    }
    return rows;
}

// The meeting as the app's store reads its document.
Meeting meetingAsStored(const std::string& bytes) {
    const JSONDocument document = JSONDocument::parse(bytes).value();
    return Meeting::fromJSON(document.root()).value();
}

// The document the app writes for the meeting of a test document.
std::string documentAsWritten(const test::TestMeeting& meeting) {
    // The test document is parsed and written again, so that the file has the form Meeting::toJSON
    // produces and not that of the test helper. Finishing consumes the writer, hence the move.
    JSONWriter writer;
    meetingAsStored(meeting.json()).toJSON(writer);
    return std::move(writer).finish().value();
}

TEST_F(LibraryIndexSyncTest, AMeetingHeldAsItsFileHoldsItIsIndexedAsTheFileIs) {
    test::TestMeeting rich = everyKindOfEntry();
    // Replaces the blank title, so that this meeting also has a title entry to compare.
    rich.title = "Launch";
    test::TestMeeting plain;
    for (const test::TestMeeting* meeting : {&rich, &plain})
        library_.writeRaw(meeting->id, documentAsWritten(*meeting));
    EXPECT_EQ(sync(), report(2, 0, 0, 0));

    // A second index of the same files, fed the meetings as the app's store holds them.
    const LibraryReader reader(library_.root(), 0, 0, test::diskFiles());
    // Given the same kind of verifier as the fixture's index; another one could judge the claims
    // differently and make the rows differ for a reason this test is not about.
    auto held = LibraryIndex::open(reader, folder_ / "held.sqlite", true, std::make_shared<test::NoteLineVerifier>());
    ASSERT_TRUE(held) << held.error().message();
    int taken = 0;
    LibraryIndex::HeldMeetings meetings;
    for (const LibraryReader::Entry& entry : reader.entries()) {
        // The file is read while the map is built, not when the callback runs. The fingerprint
        // beside it tells the sync whether the held meeting still matches the file. The counter is
        // captured by reference and has to outlive the sync.
        meetings[entry.id] = {entry.fingerprint, [&taken, read = meetingAsStored(test::readFile(entry.url))] {
                                  ++taken;
                                  return LibraryMeeting::of(read);
                              }};
    }
    const auto report = (*held)->sync({}, meetings);
    ASSERT_TRUE(report) << report.error().message();
    // The local result hides the helper of the same name, so the helper is reached through this.
    EXPECT_EQ(*report, this->report(2, 0, 0, 0));
    // Each held meeting was asked for once; without this check, reading both from disk would pass
    // as well.
    EXPECT_EQ(taken, 2);
    // The rows include the keys, so both indexes must also have numbered the meetings in the same
    // order.
    EXPECT_EQ(everyIndexRow(folder_ / "held.sqlite"), everyIndexRow(file()));
}

TEST_F(LibraryIndexSyncTest, ALongMeetingHeldInPiecesIsIndexedAsTheFileIsAPieceAtATime) {
    // A meeting as the app writes it, of more passages than a few pieces hold, with a statement
    // confirmed by a passage beyond the first piece.
    Meeting meeting = meetingAsStored(test::readFile(test::fixturesDirectory() / "model" / "meeting-v2.written.json"));
    meeting.unreadableRecords.clear();
    // A copy and not a reference, because appending to the vector below may move its elements.
    const TranscriptSegment model = meeting.transcriptSegments.front();
    const std::size_t piece = IndexEntries::kPassagePiece;
    // With the one segment of the fixture this makes 2 * piece + 8 passages: two full pieces and a
    // third that holds 8.
    for (std::size_t i = 0; i < 2 * piece + 7; ++i) {
        TranscriptSegment segment = model;
        segment.id = UUID::random();
        segment.text = fmt::format("passage {}", i);
        segment.startSeconds = static_cast<double>(i);
        segment.endSeconds = segment.startSeconds + 1;
        meeting.transcriptSegments.push_back(std::move(segment));
    }
    meeting.enhancedNotes = "- Decision: Ship on Friday\n- Budget is fine";
    // Position piece + 3 lies in the second piece, so the claim can only be confirmed if its
    // passage is found outside the first. The fixture's own segment comes first, so the text there
    // is numbered one lower, piece + 2.
    meeting.evidenceLinks = {EvidenceLink::make("k0", meeting.transcriptSegments[piece + 3].id, Timestamp(50))};
    JSONWriter writer;
    meeting.toJSON(writer);
    const std::string bytes = std::move(writer).finish().value();
    library_.writeRaw(meeting.id, bytes);
    EXPECT_EQ(sync(), report(1, 0, 0, 0));

    const LibraryReader reader(library_.root(), 0, 0, test::diskFiles());
    auto held = LibraryIndex::open(reader, folder_ / "held.sqlite", true, std::make_shared<test::NoteLineVerifier>());
    ASSERT_TRUE(held) << held.error().message();
    // Shared by both callbacks below, which keeps the meeting alive for as long as the map holds
    // them.
    const auto stored = std::make_shared<const Meeting>(meetingAsStored(bytes));
    ASSERT_TRUE(LibraryMeeting::outlineOf(*stored));
    std::vector<std::pair<std::size_t, std::size_t>> asked;
    LibraryIndex::HeldMeetings meetings;
    const LibraryReader::Entry entry = reader.entries().at(0);
    meetings[entry.id] = {entry.fingerprint, [stored] { return LibraryMeeting::outlineOf(*stored); },
                          LibraryIndex::HeldPassages{stored->transcriptSegments.size(),
                                                     [stored, &asked](std::size_t first, std::size_t count) {
                                                         // The last request is for a full piece from 2 *
                                                         // piece on although only 8 passages remain, so the
                                                         // callback must accept a count that runs past the
                                                         // end.
                                                         asked.emplace_back(first, count);
                                                         return LibraryMeeting::passagesOf(*stored, first, count);
                                                     }}};
    const auto report = (*held)->sync({}, meetings);
    ASSERT_TRUE(report) << report.error().message();
    EXPECT_EQ(*report, this->report(1, 0, 0, 0));
    EXPECT_EQ(everyIndexRow(folder_ / "held.sqlite"), everyIndexRow(file()));
    EXPECT_EQ(queryRows(file(), "SELECT state, passage_text FROM claims WHERE ord = 0"),
              (Rows{{"confirmed", fmt::format("passage {}", piece + 2)}}));
    // The whole transcript in pieces of a bounded size, each asked for once.
    EXPECT_EQ(asked,
              (std::vector<std::pair<std::size_t, std::size_t>>{{0, piece}, {piece, piece}, {2 * piece, piece}}));
}

TEST_F(LibraryIndexSyncTest, AFileChangedSinceItsMeetingWasHeldOrAMeetingWithoutProjectionIsReadFromDisk) {
    test::TestMeeting changed, unprojected;
    changed.title = "As held";
    library_.write(changed);
    library_.write(unprojected);
    const LibraryReader reader(library_.root(), 0, 0, test::diskFiles());
    LibraryIndex::HeldMeetings meetings;
    int taken = 0;
    // Both meetings are held with the fingerprint of this moment. One callback returns its meeting
    // and the other returns none, which covers the two reasons for going back to the file.
    for (const LibraryReader::Entry& entry : reader.entries()) {
        meetings[entry.id] = {entry.fingerprint,
                              [&taken, read = LibraryMeeting::decode(test::readFile(entry.url)).value(),
                               projected = entry.id == changed.id]() -> std::optional<LibraryMeeting> {
                                  ++taken;
                                  return projected ? std::optional(read) : std::nullopt;
                              }};
    }
    // Rewritten after its fingerprint was taken, so the held copy is out of date and using it
    // would index the title "As held".
    changed.title = "Written since";
    library_.write(changed);

    const auto report = index_->sync({}, meetings);
    ASSERT_TRUE(report) << report.error().message();
    EXPECT_EQ(*report, this->report(2, 0, 0, 0));
    // Only the meeting whose file is unchanged was asked for, and it had no projection.
    EXPECT_EQ(taken, 1);
    // The second meeting has the default title of a test meeting, so its row shows that a missing
    // projection led to a read and not to a skipped meeting.
    EXPECT_EQ(queryRows(file(), "SELECT title FROM meetings ORDER BY title"),
              (Rows{{"Weekly sync"}, {"Written since"}}));
}

}  // namespace
}  // namespace nolt
