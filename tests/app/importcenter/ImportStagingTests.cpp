// Recordings dropped as data: staged in the library's "local/import-staging", one folder per copy,
// named with an extension; refused before writing when the disk would keep under 16 MB; told
// apart from look-alike paths by whole components; and kept while "Import a copy" still needs
// them, removed once no job does.
#include <filesystem>

#include "app/importcenter/ImportStaging.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "app/pipeline/AppModelFixture.h"
#include "ImportMediaFixtures.h"
#include "support/TestSupport.h"

namespace nolt::test {
namespace {

namespace fs = std::filesystem;
using Status = ImportCenter::Job::Status;

// Checks ImportStaging on its own against the fixture's library root, then through the import
// center, whose jobs decide how long a staged copy lives. The direct tests compare returned paths
// and errors. The others hand bytes to the center, wait until a job exists and nothing is busy,
// and match its status with what is left on disk. The fixture works out the staging path itself,
// so the counts don't rest on ImportStaging's own answers.
class ImportStagingTest : public AppModelFixture {
protected:
    fs::path staging() { return fs::absolute(root / "local" / "import-staging").lexically_normal(); }
    std::size_t stagedItems() {
        // Iterating a missing folder throws, so one not created yet counts as zero.
        if (!fs::exists(staging())) return 0;
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(staging()), fs::directory_iterator()));
    }
    const std::vector<ImportCenter::Job>& jobs() { return imports->jobs().get(); }
};

TEST_F(ImportStagingTest, ACopyGetsItsOwnFolderAndAnExtension) {
    // The local hides the fixture's staging() in this body, while stagedItems() still reaches the
    // method.
    ImportStaging staging(services.files, root);
    // A suggested name that has an extension keeps it ("call.wav" with "mp3" stays "call.wav"). An
    // empty pair falls back to a default name, and "../../escape" is cut to its last component so
    // that it can't climb out of its folder.
    const struct {
        const char* suggested;
        const char* extension;
        const char* name;
    } cases[] = {{"Team sync", "m4a", "Team sync.m4a"},
                 {"call.wav", "mp3", "call.wav"},
                 {"", "", "Dropped recording.m4a"},
                 {"../../escape", "ogg", "escape.ogg"}};
    for (const auto& row : cases) {
        auto copy = staging.stage("bytes", row.suggested, row.extension);
        ASSERT_TRUE(copy) << copy.error();
        EXPECT_EQ(copy->filename(), row.name);
        EXPECT_EQ(copy->parent_path().parent_path(), staging.folder());
        EXPECT_EQ(copy->parent_path().filename().string().size(), 36u);
        EXPECT_TRUE(staging.holds(*copy));
    }
    EXPECT_EQ(stagedItems(), 4u);
}

TEST_F(ImportStagingTest, OnlyPathsInsideTheStagingFolderByWholeComponentsAreStagedCopies) {
    ImportStaging staging(services.files, root);
    const fs::path folder = staging.folder();
    EXPECT_TRUE(staging.holds(folder / "0A1B" / "a.wav"));
    // "import-staging-x" begins with the same characters as the staging folder but is a sibling,
    // so a plain string prefix test would wrongly accept it.
    EXPECT_FALSE(staging.holds(fs::path(folder.string() + "-x") / "0A1B" / "a.wav"));
    EXPECT_FALSE(staging.holds(fs::path(folder.string() + "x") / "a.wav"));
    EXPECT_FALSE(staging.holds(folder / "a.wav"));
    // The ".." parts must be resolved first: this path ends up in "local/other", beside the
    // staging folder.
    EXPECT_FALSE(staging.holds(folder / "0A1B" / ".." / ".." / "other" / "a.wav"));
    const fs::path outside = fs::path(folder.string() + "-x") / "0A1B" / "a.wav";
    fs::create_directories(outside.parent_path());
    writeFile(outside, "keep");
    staging.remove(outside);
    EXPECT_TRUE(fs::exists(outside));
}

TEST_F(ImportStagingTest, ACopyTheDiskCannotHoldWithRoomToSpareIsRefusedBeforeAnythingIsWritten) {
    FaultInjectingFileSystem files(services.files);
    ImportStaging staging(files, root);
    const std::string bytes(1000, 'x');
    // One byte short of the copy plus the reserve; the exact sum is accepted below, so the limit
    // is inclusive.
    files.reportAvailableSpace(bytes.size() + ImportStaging::spareBytes - 1);
    auto refused = staging.stage(bytes, "call.wav", "wav");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), ImportStaging::noSpace);
    EXPECT_EQ(stagedItems(), 0u);
    files.reportAvailableSpace(bytes.size() + ImportStaging::spareBytes);
    EXPECT_TRUE(staging.stage(bytes, "call.wav", "wav"));
}

TEST_F(ImportStagingTest, AStagedDuplicateIsKeptWhileImportACopyIsOfferedAndRemovedAfter) {
    copyMedia(MediaKind::wave, scratch / "Board call.wav");
    const std::string bytes = readFile(scratch / "Board call.wav");
    // The first import makes the dropped bytes a duplicate, and dismissing it leaves the drop as
    // the only job.
    run(imports->importURLs({scratch / "Board call.wav"}, std::nullopt, ImportLedger::Via::picker));
    imports->dismissFinished();

    imports->importDroppedData(bytes, "Board call.wav", "wav", std::nullopt);
    settle([&] { return !jobs().empty() && !imports->isBusy(); });
    ASSERT_EQ(jobs().size(), 1u);
    ASSERT_EQ(jobs()[0].status, Status::duplicate);
    // The copy has to outlive the duplicate verdict, because importAnyway still needs its bytes.
    EXPECT_EQ(stagedItems(), 1u);

    run(imports->importAnyway(jobs()[0].id));
    EXPECT_EQ(jobs()[0].status, Status::imported);
    EXPECT_EQ(stagedItems(), 0u);
}

TEST_F(ImportStagingTest, AStagedCopyIsRemovedAfterItsImportAndLeftoversAtTheNextStart) {
    copyMedia(MediaKind::wave, scratch / "Standup.wav");
    imports->importDroppedData(readFile(scratch / "Standup.wav"), "", "wav", std::nullopt);
    settle([&] { return !jobs().empty() && !imports->isBusy(); });
    ASSERT_EQ(jobs()[0].status, Status::imported);
    EXPECT_EQ(stagedItems(), 0u);

    ImportStaging leftover(services.files, root);
    // No job refers to this copy, so only the stale cleanup can take it, together with the staging
    // folder itself.
    ASSERT_TRUE(leftover.stage("x", "left.wav", "wav"));
    imports->removeStaleStaging();
    EXPECT_FALSE(fs::exists(staging()));
}

}  // namespace
}  // namespace nolt::test
