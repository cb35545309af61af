/*
 * Pins the records and rules around a library backup: manifest text, the remembered last backup,
 * progress fractions, default names, error sentences, errno classification and path rules. Several
 * tests walk a table of cases and compare exact values, so a changed sentence, key order or path
 * rule shows up as a mismatch. Tests that read or write records get a temporary directory and
 * PosixFileSystem, while the others build values in memory and call the function under test
 * directly. The tests share constants but no mutable state, so they don't depend on running in
 * order.
 */
#include "core/retention/LibraryBackup.h"
#include "core/retention/LibraryBackupStatus.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "core/files/PosixFileSystem.h"
#include "core/text/ByteCountText.h"

namespace nolt {
namespace {

using test::readFile;
using test::TemporaryDirectory;
using test::writeFile;
using Kind = LibraryBackupError::Kind;
namespace fs = std::filesystem;

// Header and body are fragments without braces, so a case can drop or replace one half and still
// build the rest of a complete manifest from the other.
constexpr const char* kHeader = R"("kind":"nolt-library-backup","backupFormatVersion":1,"schemaVersion":2)";
constexpr const char* kBody = R"("createdAt":1,"meetingCount":0,"deletedMeetingCount":0,"totalBytes":0,"files":[])";

TEST(LibraryBackupManifest, ReadingRecognisesABackupAndRefusesANewerOne) {
    struct Case {
        const char* name;
        std::optional<std::string> manifest;  // none: no file
        std::optional<Kind> error;
        // Stays 0 unless the refusal is about a newer version; then the error must carry the
        // number found in the manifest.
        std::int64_t version = 0;
    };
    const std::string valid = std::string("{") + kHeader + "," + kBody + "}";
    // The two newer-version cases omit createdAt, files and the counts, so versions have to be
    // judged before the rest is required; otherwise a future layout would be reported as no backup
    // at all. Format is judged before schema: format 2 with schema 9 reports newerFormat and 2,
    // not 9. An unknown key is tolerated.
    const Case cases[] = {
        {"no manifest", std::nullopt, Kind::notABackup},
        {"not JSON", "{kind", Kind::notABackup},
        {"kind missing", std::string("{") + kBody + "}", Kind::notABackup},
        {"kind in other case",
         R"({"kind":"Nolt-Library-Backup","backupFormatVersion":1,"schemaVersion":2,)" + std::string(kBody) + "}",
         Kind::notABackup},
        {"version not a number", R"({"kind":"nolt-library-backup","backupFormatVersion":"1"})", Kind::notABackup},
        {"newer format wins over schema", R"({"kind":"nolt-library-backup","backupFormatVersion":2,"schemaVersion":9})",
         Kind::newerFormat, 2},
        {"newer schema", R"({"kind":"nolt-library-backup","backupFormatVersion":1,"schemaVersion":3})",
         Kind::newerSchema, 3},
        {"no totalBytes",
         std::string("{") + kHeader + R"(,"createdAt":1,"meetingCount":0,"deletedMeetingCount":0,"files":[]})",
         Kind::notABackup},
        {"no versions", R"({"kind":"nolt-library-backup","createdAt":1})", Kind::notABackup},
        {"extra key", std::string("{\"future\":true,") + kHeader + "," + kBody + "}", std::nullopt},
        {"valid", valid, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory backup;
        PosixFileSystem files;
        // Without a manifest the folder still exists but is empty, which must give notABackup
        // rather than a file error.
        if (c.manifest) writeFile(backup / "manifest.json", *c.manifest);
        auto read = LibraryBackup::readManifest(files, backup.path());
        // The accepted manifests carry no appVersion. Reading leaves it unset, and encoding again
        // leaves the key out instead of writing an empty value. The continue is needed because a
        // successful result has no error to inspect.
        if (!c.error) {
            ASSERT_TRUE(read) << read.error().description();
            EXPECT_FALSE(read->appVersion);
            EXPECT_EQ(read->encoded().find("appVersion"), std::string::npos);
            continue;
        }
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().kind, *c.error);
        EXPECT_EQ(read.error().version, c.version);
    }
}

TEST(LibraryBackupManifest, IsWrittenPrettyWithSortedKeysAndEscapedSlashes) {
    LibraryBackupManifest manifest;
    // The fraction .125 is exact in binary, so the expected text needs no rounding.
    manifest.createdAt = Timestamp(794'000'000.125);
    manifest.appVersion = "1.2";
    manifest.appBuild = "42";
    // Near misses for the counting rule: a backup copy, a tombstone, a deeper meeting.json and a
    // path with doubled slashes. They give two meetings and one deleted meeting, but sizes are
    // summed over all five entries: 10 + 10 + 3 + 1 + 1 = 25.
    manifest.files = {{"meetings/A/meeting.json", 10, std::string(64, 'a')},
                      {"meetings/A/meeting.backup.json", 10, std::string(64, 'b')},
                      {"meetings/B/tombstone.json", 3, std::string(64, 'c')},
                      {"meetings/A/deeper/meeting.json", 1, std::string(64, 'd')},
                      {"//meetings//C//meeting.json", 1, std::string(64, 'e')}};
    manifest.countFiles();
    EXPECT_EQ(manifest.meetingCount, 2);
    EXPECT_EQ(manifest.deletedMeetingCount, 1);
    EXPECT_EQ(manifest.totalBytes, 25);
    // Counting again after the list shrinks must start from zero: the text below shows 1 meeting,
    // 0 deleted and 10 bytes, not sums on top of 2, 1 and 25.
    manifest.files.resize(1);
    manifest.countFiles();
    // Compared as one string, so indentation, the spaces around colons, key order, the escaped
    // slashes and the absence of a final newline all count. The kind and both versions come from
    // the manifest's defaults, since the test doesn't set them.
    EXPECT_EQ(manifest.encoded(),
              "{\n"
              "  \"appBuild\" : \"42\",\n"
              "  \"appVersion\" : \"1.2\",\n"
              "  \"backupFormatVersion\" : 1,\n"
              "  \"createdAt\" : 794000000.125,\n"
              "  \"deletedMeetingCount\" : 0,\n"
              "  \"files\" : [\n"
              "    {\n"
              "      \"path\" : \"meetings\\/A\\/meeting.json\",\n"
              "      \"sha256\" : \"" +
                  std::string(64, 'a') +
                  "\",\n"
                  "      \"size\" : 10\n"
                  "    }\n"
                  "  ],\n"
                  "  \"kind\" : \"nolt-library-backup\",\n"
                  "  \"meetingCount\" : 1,\n"
                  "  \"schemaVersion\" : 2,\n"
                  "  \"totalBytes\" : 10\n"
                  "}");
}

TEST(LibraryBackupStatus, RemembersTheLastBackupPerMachine) {
    TemporaryDirectory library;
    PosixFileSystem files;
    // A missing status file means no backup is remembered; it loads as the default value, not as a
    // failure.
    EXPECT_EQ(LibraryBackupStatus::load(files, library.path()), LibraryBackupStatus());
    LibraryBackupStatus status{Timestamp(5.5), "/media/ann/Disk/Nolt Backup"};
    // The test creates no local folder beforehand, so saving has to make it.
    EXPECT_TRUE(status.save(files, library.path()));
    EXPECT_EQ(readFile(library / "local" / "backup-status.json"),
              R"({"lastBackupAt":5.5,"lastBackupPath":"\/media\/ann\/Disk\/Nolt Backup"})");
    EXPECT_EQ(LibraryBackupStatus::load(files, library.path()), status);
    // An array instead of an object, a date of the wrong type and an empty file all fall back to
    // the default, so a damaged record can't stop the library from being used.
    for (const char* other : {"[1]", R"({"lastBackupAt":"x"})", ""}) {
        writeFile(library / "local" / "backup-status.json", other);
        EXPECT_EQ(LibraryBackupStatus::load(files, library.path()), LibraryBackupStatus()) << other;
    }
    // With no backup recorded, the suggestion starts at 3 and is absent at 2. A recorded date
    // silences it, but a path without a date still counts as no backup. The extra parentheses keep
    // the commas inside the braces from splitting the macro's arguments.
    EXPECT_TRUE(LibraryBackupStatus().suggestsBackup(3));
    EXPECT_FALSE(LibraryBackupStatus().suggestsBackup(2));
    EXPECT_FALSE(status.suggestsBackup(3));
    EXPECT_TRUE((LibraryBackupStatus{std::nullopt, "/x"}).suggestsBackup(4));
}

TEST(LibraryBackupProgress, FractionTable) {
    using P = LibraryBackupProgress;
    // With a zero total in the third value there is nothing to divide by, so the last value
    // decides: 4 gives 1.0 and 0 gives 0.0. Progress of 30 out of 20 would be 1.5 and is capped at
    // 1.0, while 5 out of 20 gives 0.25.
    EXPECT_EQ((P{P::Phase::copying, 0, 0, 0, 4}).fraction(), 1.0);
    EXPECT_EQ((P{P::Phase::copying, 0, 0, 0, 0}).fraction(), 0.0);
    EXPECT_EQ((P{P::Phase::verifying, 30, 20, 1, 1}).fraction(), 1.0);
    EXPECT_EQ((P{P::Phase::verifying, 5, 20, 1, 4}).fraction(), 0.25);
}

TEST(LibraryBackup, NamesAndStampsUseTheGivenZoneWithPaddedFields) {
    // One instant read in three zones: 09:05 in UTC is 18:05 in Tokyo, nine hours ahead, and 04:05
    // in New York, which is five hours behind on this winter date. Single digits keep their
    // leading zero.
    Timestamp morning = Timestamp::fromUnixSeconds(1'741'165'500);  // 2025-03-05 09:05:00 UTC
    EXPECT_EQ(LibraryBackup::defaultName(morning, TimeZone::utc()), "Nolt Backup 2025-03-05 0905");
    EXPECT_EQ(LibraryBackup::defaultName(morning, TimeZone::named("Asia/Tokyo").value()),
              "Nolt Backup 2025-03-05 1805");
    // Adding 9 moves the time by nine seconds, which shows up as the padded 09 at the end.
    EXPECT_EQ(LibraryBackup::stamp(morning + 9, "yyyy-MM-dd HHmmss", TimeZone::named("America/New_York").value()),
              "2025-03-05 040509");
}

TEST(LibraryBackupError, EverySentence) {
    using E = LibraryBackupError;
    struct Case {
        E error;
        std::string sentence;
    };
    // The sentences are what a person reads, so they are fixed word for word. Disk-full text gives
    // amounts only when the free space is known: the 5 in the second case doesn't appear. An
    // incomplete rollback names the folder first by its last component and then by its full path.
    const Case cases[] = {
        {E::busy("Busy."), "Busy."},
        {E::newer(Kind::newerFormat, 2),
         "This backup was made by a newer Nolt (backup format 2). Update Nolt, then restore it."},
        {E::newer(Kind::newerSchema, 3),
         "This backup was made by a newer Nolt (library schema 3). Update Nolt, then restore it."},
        {E::withPath(Kind::unsafePath, "../x"),
         "The backup lists a file outside the library (../x), so Nolt won't use it."},
        {E::withPath(Kind::missingFile, "a/b"), "The backup is incomplete: a/b is missing."},
        {E::withPath(Kind::sizeMismatch, "a/b"), "The backup is damaged: a/b has the wrong size."},
        {E::withPath(Kind::hashMismatch, "a/b"),
         "The backup is damaged: a/b doesn't match its recorded SHA-256 checksum."},
        {E::diskFull(2'100'000'000, 512'000'000),
         "Not enough disk space: this needs 2.1 GB and 512 MB is free. Free some space or choose another drive."},
        {E::diskFull(5, std::nullopt), "The disk is full. Free some space or choose another drive, then try again."},
        {E::withPath(Kind::permission, "/mnt/x"),
         "Nolt doesn't have permission to write /mnt/x. Choose another location."},
        {E::io("Disk gone."), "Disk gone."},
        {E::rollbackIncomplete("Disk gone.", "/home/ann/.local/share/Nolt (before restore 2025-03-05 140709)"),
         "Disk gone. Nolt couldn't move all of your previous library back. Nothing was deleted: what's missing is in "
         "\u201CNolt (before restore 2025-03-05 140709)\u201D (/home/ann/.local/share/Nolt (before restore "
         "2025-03-05 140709))."},
        {E::of(Kind::cancelled), "Cancelled. Nothing was changed."},
        {E::of(Kind::destinationInsideLibrary),
         "Choose a folder outside Nolt's library, such as Documents or an external drive."},
        {E::of(Kind::notABackup), "This folder isn't a Nolt library backup (it has no Nolt backup manifest.json)."},
        {E::withPath(Kind::destinationNotABackup, "Documents"),
         "\u201CDocuments\u201D already exists and isn't a Nolt library backup, so Nolt won't replace it. Choose "
         "another name."},
    };
    for (const Case& c : cases) EXPECT_EQ(c.error.description(), c.sentence);
    // Units step by 1000, not 1024: 16,777,216 bytes is 16.777 million and reads 16.8 MB.
    // Kilobytes are rounded to whole numbers, so 1,500 gives 2 KB, and 999,999 would round to 1000
    // KB and moves up to 1 MB.
    EXPECT_EQ(ByteCountText::file(999), "999 bytes");
    EXPECT_EQ(ByteCountText::file(1), "1 byte");
    EXPECT_EQ(ByteCountText::file(16'777'216), "16.8 MB");
    EXPECT_EQ(ByteCountText::file(999'999), "1 MB");
    EXPECT_EQ(ByteCountText::file(1'500), "2 KB");
}

TEST(LibraryBackup, ClassifiesFileErrorsByErrno) {
    const fs::path fallback = "/fallback";
    struct Case {
        FileError error;
        Kind kind;
        std::string path;
    };
    // An exceeded quota counts as a full disk and a read-only file system as missing permission.
    // Permission errors keep the path they came with and take the fallback when it is empty. The
    // other kinds leave the path empty, and a refused symbolic link, which has no errno here,
    // becomes io.
    const Case cases[] = {
        {FileError::system(FileOperation::write, ENOSPC, "/x"), Kind::diskFull, ""},
        {FileError::system(FileOperation::write, EDQUOT, "/x"), Kind::diskFull, ""},
        {FileError::system(FileOperation::open, EACCES, "/x"), Kind::permission, "/x"},
        {FileError::system(FileOperation::rename, EPERM, ""), Kind::permission, "/fallback"},
        {FileError::system(FileOperation::createFolder, EROFS, "/ro"), Kind::permission, "/ro"},
        {FileError::system(FileOperation::read, EIO, "/x"), Kind::io, ""},
        {FileError::refused(FileOperation::open, FileErrorReason::symbolicLink, "/x"), Kind::io, ""},
    };
    for (const Case& c : cases) {
        LibraryBackupError classified = LibraryBackup::classify(c.error, fallback);
        EXPECT_EQ(classified.kind, c.kind) << c.error.message();
        EXPECT_EQ(classified.path, c.path);
    }
    // An io error keeps its detail in the sentence: the failed operation followed by the system's
    // text for EIO, without the path.
    EXPECT_EQ(LibraryBackup::classify(FileError::system(FileOperation::read, EIO, "/x"), fallback).description(),
              "Nolt could not read a file: Input/output error.");
}

TEST(LibraryBackup, ManifestPathsThatCouldLeaveTheFolderAreRefused) {
    // Besides absolute paths and dot components, this covers empty components, a trailing slash
    // and the manifest's own name. Capitals are fine in themselves, as the accepted list below
    // shows; "A/b" fails because it differs only in case from the "a/b" listed before it.
    const char* unsafe[] = {"", "/etc/passwd", "manifest.json", "a//b", "a/../b", "../a", "./a", "a/", "a/.", "A/b"};
    for (const char* path : unsafe) {
        SCOPED_TRACE(path);
        LibraryBackupManifest manifest;
        // The bad path sits between a good one and another bad one, so the error has to name the
        // first offender and not the last.
        manifest.files = {{"a/b", 1, "x"}, {path, 1, "x"}, {"../later", 1, "x"}};
        auto checked = LibraryBackup::checkedFiles(manifest);
        ASSERT_FALSE(checked);
        EXPECT_EQ(checked.error(), LibraryBackupError::withPath(Kind::unsafePath, path));
    }
    LibraryBackupManifest fine;
    // Dots are refused only as whole components: a hidden name and "a..b" are ordinary names.
    fine.files = {{"meetings/A/meeting.json", 1, "x"}, {".hidden/x", 1, "x"}, {"a..b/c", 1, "x"}};
    EXPECT_TRUE(LibraryBackup::checkedFiles(fine));
}

TEST(LibraryBackup, WhatStaysWithThisMachine) {
    struct Case {
        const char* path;
        bool staysInPlace;
        bool isContent;
    };
    // The two answers aren't opposites: .DS_Store and hidden paths are neither kept in place nor
    // treated as content. "modelsX/a" shows that models matches as a whole component, not as a
    // prefix. Within local, device records and the index stay, while meeting state, device
    // settings and the retention ledger travel with the library.
    const Case cases[] = {
        {"models", true, false},
        {"models/tiny.gguf", true, false},
        {"modelsX/a", false, true},
        {"local/index.sqlite", true, false},
        {"local/index.sqlite-wal", true, false},
        {"local/device.json", true, false},
        {"local/backup-status.json", true, false},
        {"local/import-staging/x/y", true, false},
        {"local/reminders-receipts.json", true, false},
        {"local/calendar-settings.json", true, false},
        {"local/recorder-devices.json", true, false},
        {"local/library.lock", true, false},
        {"local/device-settings.json", false, true},
        {"local/meeting-state/A.json", false, true},
        {"local/retention-ledger.json", false, true},
        {"meetings/A/.DS_Store", false, false},
        {".hidden/x", false, false},
        {"", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LibraryBackup::staysInPlace(c.path), c.staysInPlace) << c.path;
        EXPECT_EQ(LibraryBackup::isLibraryContent(c.path), c.isContent) << c.path;
    }
}

}  // namespace
}  // namespace nolt
