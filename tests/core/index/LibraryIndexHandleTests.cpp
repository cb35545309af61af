/*
 * Checks when a LibraryIndexHandle brings its index into step with the meeting files, and where it
 * keeps that index when the library cannot hold one. Each test writes meetings to a temporary
 * library, builds a handle on a manual clock and reads the meeting count after fresh(). A count
 * that lags behind the files means no synchronisation ran; one that matches means it did.
 */
#include "core/index/LibraryIndexHandle.h"

#include "IndexTestLibrary.h"
#include "support/DiskFiles.h"
#include "core/base/ManualClock.h"
#include "support/TestSupport.h"

#include <unistd.h>

#include <gtest/gtest.h>

namespace nolt {
namespace {

class LibraryIndexHandleTest : public ::testing::Test {
protected:
    std::unique_ptr<LibraryIndexHandle> handle(double interval) {
        return std::make_unique<LibraryIndexHandle>(LibraryReader(library_.root(), 0, 0, test::diskFiles()), interval,
                                                    clock_);
    }

    // The number of meetings the handle's index holds after fresh().
    std::int64_t countAfterFresh(LibraryIndexHandle& handle) {
        auto index = handle.fresh();
        EXPECT_TRUE(index) << index.error().message();
        // The -1 can equal no expected count, so a failed fresh() also fails the caller's
        // comparison.
        return index ? *(*index)->meetingCount() : -1;
    }

    void addMeeting() { library_.write(test::TestMeeting{}); }

    test::TemporaryDirectory folder_;
    test::TestLibrary library_{folder_ / "Library"};
    // Shared with the handle, so a test moves the handle's time by moving this clock; it starts at
    // 1000.
    std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>(Timestamp(1000));
};

TEST_F(LibraryIndexHandleTest, SynchronisesAtMostOncePerInterval) {
    addMeeting();
    auto shared = handle(1);
    EXPECT_EQ(countAfterFresh(*shared), 1);  // the first call always synchronises
    EXPECT_FALSE(shared->fallbackFile());
    addMeeting();
    clock_->advance(0.5);
    EXPECT_EQ(countAfterFresh(*shared), 1);
    // Now 1001, exactly one interval after the synchronisation at 1000: reaching the interval is
    // enough.
    clock_->advance(0.5);
    EXPECT_EQ(countAfterFresh(*shared), 2);

    addMeeting();
    // The clock still stands at 1001, so without this call the third meeting would stay unseen.
    shared->invalidate();
    EXPECT_EQ(countAfterFresh(*shared), 3);

    // A clock turned back: nothing until the interval has passed after the stored time.
    addMeeting();
    clock_->set(Timestamp(500));
    EXPECT_EQ(countAfterFresh(*shared), 3);
    clock_->set(Timestamp(1001));
    EXPECT_EQ(countAfterFresh(*shared), 3);
    // The last synchronisation was at 1001 and the interval is 1, so 1002 is the first time that
    // counts again.
    clock_->set(Timestamp(1002));
    EXPECT_EQ(countAfterFresh(*shared), 4);

    // With an interval of 0 every call is due, even though the clock does not move.
    shared->setSyncInterval(0);
    addMeeting();
    EXPECT_EQ(countAfterFresh(*shared), 5);
    // The same index object every time.
    EXPECT_EQ(shared->fresh()->get(), shared->fresh()->get());
}

TEST_F(LibraryIndexHandleTest, AFolderWithoutALibraryGetsAPrivateIndexThatIsRemovedAfterwards) {
    std::filesystem::create_directories(library_.root());
    std::optional<std::filesystem::path> file;
    {
        // The inner scope destroys the handle before the checks below, which expect the database
        // and its two SQLite side files to be gone.
        auto shared = handle(1);
        EXPECT_EQ(countAfterFresh(*shared), 0);
        file = shared->fallbackFile();
        ASSERT_TRUE(file);
        EXPECT_EQ(file->parent_path(), std::filesystem::temp_directory_path());
        const std::string name = file->filename().string();
        EXPECT_TRUE(name.starts_with("nolt-index-" + std::to_string(getpid()) + "-")) << name;
        EXPECT_TRUE(name.ends_with(".sqlite")) << name;
        EXPECT_TRUE(std::filesystem::exists(*file));
        EXPECT_FALSE(std::filesystem::exists(library_.root() / "local"));
    }
    for (const char* suffix : {"", "-wal", "-shm"}) {
        EXPECT_FALSE(std::filesystem::exists(file->string() + suffix)) << suffix;
    }
}

TEST_F(LibraryIndexHandleTest, AnUnopenableLibraryIndexFallsBackToAPrivateCopyFilledFromTheFiles) {
    addMeeting();
    addMeeting();
    // A regular file takes the name of the folder the library index needs, so that folder cannot
    // be created. The last check confirms that the file is left as it was.
    test::writeFile(library_.root() / "local", "not a folder");
    auto shared = handle(1);
    EXPECT_EQ(countAfterFresh(*shared), 2);
    ASSERT_TRUE(shared->fallbackFile());
    EXPECT_TRUE(std::filesystem::is_regular_file(library_.root() / "local"));
}

}  // namespace
}  // namespace nolt
