/*
 * Tests the record of deleted files: entries are appended in memory, saved as JSON in the
 * library's local folder and loaded back. Loading tells three troubles apart, and the next save
 * depends on which it was. A missing file gives an empty ledger; a damaged one gives its readable
 * entries and is set aside before it is replaced; one the system could not read makes the save
 * fail, so that stored entries are not overwritten. FaultInjectingFileSystem supplies the failures
 * of reads and writes.
 */
#include "core/retention/RetentionLedger.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TestSupport.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"

namespace nolt {
namespace {

using test::readFile;
using test::TemporaryDirectory;
using test::writeFile;
namespace fs = std::filesystem;

const UUID kMeeting = *UUID::parse("E3B0C442-98FC-5C14-9AFB-F4C8996FB924");
const UUID kArtifact = *UUID::parse("BA7816BF-8F01-5FEA-8141-40DE5DAE2223");

// Entries differ only in path and size. Without a size, the saved text has no byteCount key at
// all.
RetentionLedger::Entry entry(std::string path, std::optional<std::int64_t> bytes = std::nullopt) {
    return {kMeeting, "Weekly", kArtifact, std::move(path), bytes, Timestamp(10.5), "manual"};
}

// Written by hand so that loading is tested apart from saving. The artifact ID is in lower case
// here, while save writes capitals, so loading has to accept both. The path goes in unescaped and
// must not contain quotes or backslashes.
std::string entryText(const char* path) {
    return std::string(R"({"meetingID":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924","meetingTitle":"Weekly",)") +
           R"("artifactID":"ba7816bf-8f01-5fea-8141-40de5dae2223","relativePath":")" + path +
           R"(","deletedAt":10.5,"reason":"manual"})";
}

TEST(RetentionLedger, SavesCompactlyIntoANewLocalFolderAndLoadsBack) {
    TemporaryDirectory library;
    PosixFileSystem files;
    RetentionLedger ledger;
    ledger.append({entry("a.m4a"), entry("b.m4a", 2048)});
    fs::path file = RetentionLedger::url(library.path());
    EXPECT_EQ(file, library / "local" / "retention-ledger.json");
    ASSERT_TRUE(ledger.save(files, file, Timestamp(0)));
    // Compared as exact text: key order, the missing spaces and the left-out lastRunAt and
    // byteCount are all part of the expected form.
    EXPECT_EQ(readFile(file),
              R"({"schemaVersion":1,"entries":[{"meetingID":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924","meetingTitle":)"
              R"("Weekly","artifactID":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","relativePath":"a.m4a","deletedAt":10.5,)"
              R"("reason":"manual"},{"meetingID":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924","meetingTitle":"Weekly",)"
              R"("artifactID":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","relativePath":"b.m4a","byteCount":2048,)"
              R"("deletedAt":10.5,"reason":"manual"}]})");
    RetentionLedger loaded = RetentionLedger::load(files, file);
    EXPECT_EQ(loaded, ledger);
    EXPECT_FALSE(loaded.loadedFromDamagedFile());

    // A higher schema version and an unknown key do not count as damage; the version is kept as it
    // was read.
    writeFile(file, R"({"schemaVersion":7,"lastRunAt":99,"extra":1,"entries":[)" + entryText("c") + "]}");
    loaded = RetentionLedger::load(files, file);
    EXPECT_EQ(loaded.schemaVersion, 7);
    EXPECT_EQ(loaded.lastRunAt, Timestamp(99));
    ASSERT_EQ(loaded.entries.size(), 1u);
    EXPECT_FALSE(loaded.loadedFromDamagedFile());
    EXPECT_TRUE(RetentionLedger::load(files, library / "missing.json").entries.empty());
}

TEST(RetentionLedger, AppendKeepsTheNewest500InOrder) {
    RetentionLedger ledger;
    for (int i = 0; i < 499; ++i) ledger.append({entry("old-" + std::to_string(i))});
    ledger.append({entry("new-0"), entry("new-1"), entry("new-2")});
    // 499 + 3 = 502, so the two oldest, old-0 and old-1, are dropped. The 497 old entries left
    // fill indexes 0 to 496, which puts new-0 at 497.
    ASSERT_EQ(ledger.entries.size(), 500u);
    EXPECT_EQ(ledger.entries.front().relativePath, "old-2");
    EXPECT_EQ(ledger.entries.back().relativePath, "new-2");
    EXPECT_EQ(ledger.entries[497].relativePath, "new-0");

    // Filling entries directly goes past the limit. An append of nothing still trims the list.
    ledger.entries.resize(600, entry("x"));
    ledger.append({});
    EXPECT_EQ(ledger.entries.size(), 500u);
}

TEST(RetentionLedger, ADamagedFileKeepsItsReadableEntriesAndIsSetAsideBeforeTheNextSave) {
    struct Case {
        const char* name;
        std::string stored;
        std::size_t readable;
    };
    // Damage costs as little as possible: a bad entry, version or run time leaves the good entries
    // readable. When the text does not parse as JSON, even an entry that is complete in it is
    // lost.
    const Case cases[] = {
        {"one entry lacks its reason",
         R"({"schemaVersion":1,"entries":[)" + entryText("kept") +
             R"(,{"meetingID":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924"}]})",
         1},
        {"no schema version", R"({"entries":[)" + entryText("kept") + "]}", 1},
        {"last run not a time", R"({"schemaVersion":1,"lastRunAt":"x","entries":[)" + entryText("kept") + "]}", 1},
        {"malformed JSON", R"({"schemaVersion":1,"entries":[)" + entryText("lost"), 0},
        {"not an object", "[1,2]", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory library;
        PosixFileSystem files;
        fs::path file = RetentionLedger::url(library.path());
        fs::create_directories(file.parent_path());
        writeFile(file, c.stored);
        RetentionLedger ledger = RetentionLedger::load(files, file);
        EXPECT_TRUE(ledger.loadedFromDamagedFile());
        EXPECT_EQ(ledger.entries.size(), c.readable);

        ledger.append({entry("new")});
        ASSERT_TRUE(ledger.save(files, file, Timestamp::fromUnixSeconds(1'741'183'629)));
        // The name comes from the time passed to save, 1741183629 being 2025-03-05 14:07:09 UTC.
        // The file set aside has the original bytes, including what could not be read.
        fs::path aside = file.parent_path() / "retention-ledger.damaged-20250305T140709Z.json";
        EXPECT_EQ(readFile(aside), c.stored);
        EXPECT_EQ(RetentionLedger::load(files, file).entries.size(), c.readable + 1);
        // A successful save clears the mark, since the file on disk is now the ledger's own.
        EXPECT_FALSE(ledger.loadedFromDamagedFile());

        // A second damaged file found in the same second gets its own name.
        writeFile(file, "{");
        RetentionLedger again = RetentionLedger::load(files, file);
        ASSERT_TRUE(again.save(files, file, Timestamp::fromUnixSeconds(1'741'183'629)));
        EXPECT_EQ(readFile(file.parent_path() / "retention-ledger.damaged-20250305T140709Z-2.json"), "{");
        EXPECT_EQ(readFile(aside), c.stored);
    }
}

TEST(RetentionLedger, AReadTheSystemFailedIsNeverSavedOver) {
    TemporaryDirectory library;
    PosixFileSystem disk;
    FaultInjectingFileSystem files(disk);
    fs::path file = RetentionLedger::url(library.path());
    RetentionLedger stored;
    stored.append({entry("a")});
    ASSERT_TRUE(stored.save(files, file, Timestamp(0)));
    const std::string before = readFile(file);
    for (int errorNumber : {EMFILE, EACCES, EIO}) {
        SCOPED_TRACE(errorNumber);
        // EIO strikes while reading and the other two while opening, so both ways a read can fail
        // are covered.
        files.failNth(errorNumber == EIO ? FileOperation::read : FileOperation::open, 1, errorNumber);
        RetentionLedger ledger = RetentionLedger::load(files, file);
        // Cleared before the save, so its failure can only come from the error the ledger kept
        // when it was loaded.
        files.clearFaults();
        EXPECT_TRUE(ledger.entries.empty());
        EXPECT_FALSE(ledger.loadedFromDamagedFile());
        ledger.append({entry("b")});
        auto saved = ledger.save(files, file, Timestamp(0));
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error().errorNumber, errorNumber);
        EXPECT_EQ(readFile(file), before);
    }
    // Exactly one file in the folder: the refused saves left neither a damaged copy nor a
    // temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
    EXPECT_EQ(RetentionLedger::load(files, file), stored);
}

TEST(RetentionLedger, AFailedSaveLeavesTheFileAndTheLedgerAsTheyWere) {
    TemporaryDirectory library;
    PosixFileSystem disk;
    FaultInjectingFileSystem files(disk);
    fs::path file = RetentionLedger::url(library.path());
    RetentionLedger ledger;
    ledger.append({entry("a")});
    ASSERT_TRUE(ledger.save(files, file, Timestamp(0)));
    std::string before = readFile(file);
    ledger.append({entry("b")});
    // The three steps are failed in turn on the same ledger, and the stored file has to keep its
    // old bytes each time, up to the rename that would replace it.
    for (FileOperation operation : {FileOperation::write, FileOperation::sync, FileOperation::rename}) {
        files.failNth(operation, 1, ENOSPC);
        auto saved = ledger.save(files, file, Timestamp(0));
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error().errorNumber, ENOSPC);
        EXPECT_EQ(readFile(file), before);
        files.clearFaults();
    }
    // The unsaved entry is still in memory, so saving again without the fault is enough to store
    // it.
    EXPECT_EQ(ledger.entries.size(), 2u);
    EXPECT_TRUE(ledger.save(files, file, Timestamp(0)));
    EXPECT_EQ(RetentionLedger::load(files, file), ledger);
}

}  // namespace
}  // namespace nolt
