// Which files may become meeting materials, how they are copied, and which stored paths are safe.
#include "StorageTestSupport.h"

#include "core/storage/MeetingAttachmentFile.h"
#include "core/text/ByteCountText.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace nolt {
namespace {

using AttachmentCode = MeetingAttachmentFile::AttachmentError::Code;
using test::readFile;
using test::writeFile;

struct AttachmentScratch {
    test::TemporaryDirectory folder;
    PosixFileSystem disk;
    // Built from disk, so it must be declared after it. Operations reach the real disk unless a
    // test plans a failure.
    FaultInjectingFileSystem files{disk};
    ManualClock clock{Timestamp(820'000'000)};
    // Left uncreated, so a test can tell whether add got as far as making folders.
    std::filesystem::path meeting = folder / "meetings" / "M";

    std::expected<MeetingAttachment, MeetingAttachmentFile::AttachmentError> add(const std::filesystem::path& source) {
        return MeetingAttachmentFile::add(source, meeting, files, clock);
    }
};

// A sparse file of `size` bytes.
void makeFileOfSize(const std::filesystem::path& path, std::uintmax_t size) {
    writeFile(path, "");
    // Extending an empty file sets its length without writing the contents, which keeps files of
    // half a gigabyte cheap where the file system supports holes.
    std::filesystem::resize_file(path, size);
}

TEST(MeetingAttachmentFileAdd, StoresACopyUnderAFreshNameWithTheLowerCasedExtension) {
    AttachmentScratch scratch;
    writeFile(scratch.folder / "Report.PDF", "%PDF-1.7 content");

    // Adding one file twice must give two separate attachments, neither sharing nor overwriting
    // the other's copy.
    const auto first = scratch.add(scratch.folder / "Report.PDF");
    const auto second = scratch.add(scratch.folder / "Report.PDF");

    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->displayName, "Report.PDF");
    EXPECT_EQ(first->byteCount, 16);
    EXPECT_EQ(first->addedAt, Timestamp(820'000'000));
    EXPECT_FALSE(first->extractedText || first->caption || first->audioMoment);
    // The folder with its slash takes 12 characters, the UUID 36 and ".pdf" 4, which makes 52. The
    // substr calls below use the same offsets.
    ASSERT_EQ(first->relativePath.size(), std::string("attachments/").size() + 36 + 4);
    EXPECT_TRUE(first->relativePath.starts_with("attachments/"));
    EXPECT_TRUE(first->relativePath.ends_with(".pdf"));
    const UUID stored = UUID::parse(first->relativePath.substr(12, 36)).value();
    EXPECT_EQ(stored.text(), first->relativePath.substr(12, 36));
    // The stored name is a different UUID from the attachment's id, so the file has to be found
    // through relativePath and not through the id.
    EXPECT_NE(stored, first->id);
    EXPECT_NE(first->id, second->id);
    EXPECT_NE(first->relativePath, second->relativePath);
    EXPECT_EQ(readFile(scratch.meeting / first->relativePath), "%PDF-1.7 content");
    // Two entries for two additions also means that no temporary file stayed behind.
    EXPECT_EQ(test::entriesOf(scratch.meeting / "attachments").size(), 2u);
    EXPECT_TRUE(MeetingAttachmentFile::safeRelativePath(first->relativePath));
}

TEST(MeetingAttachmentFileAdd, RefusesWhatItCannotCopyBeforeMakingAnyFolder) {
    AttachmentScratch scratch;
    writeFile(scratch.folder / "empty.txt", "");
    // A folder with a document's extension, as document packages are. It is refused as
    // unavailable, not as an unsupported type.
    std::filesystem::create_directories(scratch.folder / "Slides.key");
    writeFile(scratch.folder / "real.pdf", "%PDF");
    std::filesystem::create_symlink(scratch.folder / "real.pdf", scratch.folder / "link.pdf");
    // An ordinary blocking open for reading would wait here for a writer, so the refusal must not
    // depend on one turning up.
    ASSERT_EQ(::mkfifo((scratch.folder / "pipe.csv").c_str(), 0600), 0);
    // This file is both too large and of an unsupported type. Expecting unsupportedType shows that
    // the type is judged before the size, and missing.exe shows the same for type before
    // existence.
    makeFileOfSize(scratch.folder / "huge.exe", 600'000'000);
    makeFileOfSize(scratch.folder / "huge.mov", 1);
    makeFileOfSize(scratch.folder / "huge.png", 500'000'001);
    writeFile(scratch.folder / "README", "text");

    const std::pair<const char*, AttachmentCode> cases[] = {
        {"README", AttachmentCode::unsupportedType},      {"huge.exe", AttachmentCode::unsupportedType},
        {"missing.exe", AttachmentCode::unsupportedType}, {"huge.mov", AttachmentCode::unsupportedType},
        {"empty.txt", AttachmentCode::unavailable},       {"missing.pdf", AttachmentCode::unavailable},
        {"Slides.key", AttachmentCode::unavailable},      {"link.pdf", AttachmentCode::unavailable},
        {"pipe.csv", AttachmentCode::unavailable},        {"huge.png", AttachmentCode::tooLarge},
    };
    for (const auto& [name, code] : cases) {
        SCOPED_TRACE(name);
        const auto added = scratch.add(scratch.folder / name);
        ASSERT_FALSE(added);
        EXPECT_EQ(added.error().code, code);
    }
    // The cases share one scratch folder, so this single check covers them all: validation has to
    // finish before the first folder is made.
    EXPECT_FALSE(std::filesystem::exists(scratch.meeting));
}

TEST(MeetingAttachmentFileSize, AcceptsUpToFiveHundredMillionBytes) {
    AttachmentScratch scratch;
    makeFileOfSize(scratch.folder / "limit.pdf", 500'000'000);
    makeFileOfSize(scratch.folder / "over.pdf", 500'000'001);
    // The limit is inclusive, so 500,000,000 bytes pass and one byte more is refused.
    EXPECT_EQ(MeetingAttachmentFile::validatedSize(scratch.folder / "limit.pdf", scratch.files), 500'000'000);
    EXPECT_EQ(MeetingAttachmentFile::validatedSize(scratch.folder / "over.pdf", scratch.files).error().code,
              AttachmentCode::tooLarge);
    // The target has just passed at exactly the limit, so the refusal is due to the link.
    std::filesystem::create_symlink(scratch.folder / "limit.pdf", scratch.folder / "link.pdf");
    EXPECT_EQ(MeetingAttachmentFile::validatedSize(scratch.folder / "link.pdf", scratch.files).error().code,
              AttachmentCode::unavailable);
}

TEST(MeetingAttachmentFileAdd, AFailedCopyLeavesNoFileBehind) {
    AttachmentScratch scratch;
    writeFile(scratch.folder / "notes.md", "# Notes");
    // A sync follows the writing of the data, so the failure strikes when a copy is already on
    // disk and has to be removed again.
    scratch.files.failNth(FileOperation::sync, 1, EIO);
    const auto added = scratch.add(scratch.folder / "notes.md");
    ASSERT_FALSE(added);
    EXPECT_EQ(added.error().code, AttachmentCode::fileSystem);
    EXPECT_EQ(added.error().fileError->errorNumber, EIO);
    EXPECT_TRUE(test::entriesOf(scratch.meeting / "attachments").empty());
}

TEST(MeetingAttachmentFileErrors, SayWhatToDo) {
    // The expected size text is built from maximumBytes, so it follows the constant if the limit
    // changes.
    const std::pair<AttachmentCode, std::string> cases[] = {
        {AttachmentCode::unsupportedType, "Choose a PDF, presentation, document, spreadsheet, text file, or image."},
        {AttachmentCode::unavailable, "The file is missing, empty, or is a document package Nolt cannot copy yet."},
        {AttachmentCode::tooLarge,
         "This file exceeds the " + ByteCountText::file(MeetingAttachmentFile::maximumBytes) + " attachment limit."},
        {AttachmentCode::unsafePath, "The attachment path is unsafe. Nothing was imported."},
    };
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(MeetingAttachmentFile::AttachmentError::of(code).message(), text);
    }
}

TEST(MeetingAttachmentFilePaths, AreSafeOnlyDirectlyInsideTheAttachmentsFolder) {
    const std::string id = "6B0C2D3E-4F50-4A61-8B72-9C8D0E1F2A3B";
    // The name need not be a UUID and the extension matches in either letter case, but the folder
    // must be spelt exactly. Names that start with a dot are refused, which keeps .pending- files
    // from passing as attachments.
    const std::pair<std::string, bool> cases[] = {
        {"attachments/" + id + ".pdf", true},
        {"attachments/" + id + ".PDF", true},
        {"attachments/Budget plan.xlsx", true},
        {"/attachments/" + id + ".pdf", false},
        {"Attachments/" + id + ".pdf", false},
        {"attachments//" + id + ".pdf", false},
        {"attachments/sub/" + id + ".pdf", false},
        {"attachments/../" + id + ".pdf", false},
        {"attachments/.pending-" + id + ".pdf", false},
        {"attachments/a\\b.pdf", false},
        {"attachments/", false},
        {"attachments/" + id + ".exe", false},
        {"attachments/" + id, false},
        {id + ".pdf", false},
    };
    for (const auto& [path, safe] : cases) {
        EXPECT_EQ(MeetingAttachmentFile::safeRelativePath(path), safe) << path;
    }
}

}  // namespace
}  // namespace nolt
