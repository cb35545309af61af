// What the file system creates is private unless the caller asks for a document's modes, which
// follow the umask as an editor's save does.
#include <gtest/gtest.h>

#include <functional>

#include "support/FileModes.h"
#include "support/TestSupport.h"
#include "core/files/FileModes.h"
#include "core/files/PosixFileSystem.h"

namespace nolt {
namespace {

using test::modeOf;
using test::ScopedUmask;
using test::TemporaryDirectory;

// Runs each case under three umasks, with a fresh folder each time, and checks both the item made
// and the folder that holds it.
TEST(CreationModes, EveryWayOfCreatingIsPrivateByDefaultWhateverTheUmask) {
    struct Case {
        std::string name;
        // Creates `path` through the file system and gives whether that worked.
        std::function<bool(FileSystem&, const std::filesystem::path&)> create;
        // One value serves for all the masks: 022, 002 and 0 take no bits from the owner, so 0700
        // and 0600 come through unchanged.
        mode_t expected;
    };
    const std::vector<Case> cases = {
        {"createFolder", [](FileSystem& f, const auto& p) { return f.createFolder(p).has_value(); }, 0700},
        {"createFolderDurably", [](FileSystem& f, const auto& p) { return f.createFolderDurably(p).has_value(); },
         0700},
        {"replaceAtomically", [](FileSystem& f, const auto& p) { return f.replaceAtomically(p, "{}").has_value(); },
         0600},
        {"replaceAtomicallyIn",
         [](FileSystem& f, const auto& p) {
             // This call takes an open folder and a bare name, so the path is split here. The
             // parent must exist by then, which the test body sees to.
             auto folder = f.openFolder(p.parent_path());
             return folder && f.replaceAtomicallyIn(*folder, p.filename().string(), "{}").has_value();
         },
         0600},
        {"createExclusive",
         [](FileSystem& f, const auto& p) {
             auto file = f.createExclusive(p);
             return file && (*file)->close().has_value();
         },
         0600},
        {"openForAppending",
         [](FileSystem& f, const auto& p) {
             auto file = f.openForAppending(p);
             return file && (*file)->append("line\n").has_value();
         },
         0600},
        {"lockExclusively", [](FileSystem& f, const auto& p) { return f.lockExclusively(p).has_value(); }, 0600},
    };
    // Mask 0 hides nothing: a file asked for with 0666 would show 0666 here and 0644 under 022,
    // where 0600 is wanted.
    for (const mode_t mask : {mode_t{022}, mode_t{002}, mode_t{0}}) {
        const ScopedUmask umask(mask);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + " under umask " + std::to_string(mask));
            TemporaryDirectory folder;
            PosixFileSystem disk;
            // The calls go through the interface, so default arguments and overloads are those
            // FileSystem declares, not those of PosixFileSystem.
            FileSystem& files = disk;
            // A missing parent too: it is made with the same mode.
            const auto made = folder / "made" / "item";
            // The prefix matches both createFolder and createFolderDurably, which have to make the
            // missing parent themselves. For the others it is made first.
            ASSERT_TRUE(c.name.starts_with("createFolder") || files.createFolder(made.parent_path()));
            ASSERT_TRUE(c.create(files, made));
            EXPECT_EQ(modeOf(made), c.expected);
            EXPECT_EQ(modeOf(made.parent_path()), 0700u);
        }
    }
}

TEST(CreationModes, ADocumentsModesFollowTheUmask) {
    for (const test::UmaskModes& c : test::documentModes) {
        SCOPED_TRACE(std::to_string(c.mask));
        // The kernel applies the umask at the moment of creation, so it has to be set before
        // anything is made.
        const ScopedUmask umask(c.mask);
        TemporaryDirectory folder;
        PosixFileSystem files;
        // The mode is passed explicitly here; left out, the folder would be private, as the test
        // above shows.
        ASSERT_TRUE(files.createFolderDurably(folder / "export", FileModes::documentFolder));
        ASSERT_TRUE(files.replaceAtomically(folder / "export" / "notes.md", "# Notes", FileModes::documentFile));
        EXPECT_EQ(modeOf(folder / "export"), c.folder);
        EXPECT_EQ(modeOf(folder / "export" / "notes.md"), c.file);
    }
}

}  // namespace
}  // namespace nolt
