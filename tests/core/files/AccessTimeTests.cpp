// Reading the library leaves its files' and folders' access times alone, so that the first
// read of a day (or of a library just copied) writes no inode back.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "core/files/PosixFileSystem.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

using test::TemporaryDirectory;

// Sets the access time of `path` a day before its modification, which relatime would update
// at the next read.
void ageAccessTime(const std::filesystem::path& path) {
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    const timespec times[2] = {{.tv_sec = info.st_mtim.tv_sec - 86'400, .tv_nsec = 0},
                               {.tv_sec = 0, .tv_nsec = UTIME_OMIT}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

time_t accessTime(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_atim.tv_sec;
}

TEST(AccessTime, ReadingAndListingLeaveItAsItWas) {
    TemporaryDirectory folder;
    const std::filesystem::path meeting = folder / "meeting";
    std::filesystem::create_directories(meeting);
    const std::filesystem::path file = meeting / "meeting.json";
    test::writeFile(file, "{\"title\":\"Planning\"}");
    // Where the file system keeps no access times at all there is nothing to keep.
    ageAccessTime(file);
    const time_t aged = accessTime(file);
    {
        const int plain = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(plain, 0);
        char byte;
        ASSERT_EQ(::read(plain, &byte, 1), 1);
        ::close(plain);
    }
    if (accessTime(file) == aged) GTEST_SKIP() << "this file system does not update access times on reading";

    PosixFileSystem files;
    struct Case {
        const char* read;
        std::filesystem::path touched;
        std::function<bool()> run;
    };
    const std::vector<Case> cases = {
        {"readFile", file, [&] { return files.readFile(file, 1 << 20).has_value(); }},
        {"readFileIn", file,
         [&] {
             auto opened = files.openFolder(meeting);
             return opened && files.readFileIn(*opened, "meeting.json", 1 << 20).has_value();
         }},
        {"listFolder", meeting, [&] { return files.listFolder(meeting, HiddenEntries::include).has_value(); }},
        {"listFolderIn", meeting,
         [&] {
             auto opened = files.openFolder(meeting);
             return opened && files.listFolderIn(*opened, HiddenEntries::include).has_value();
         }},
    };
    for (const Case& c : cases) {
        ageAccessTime(c.touched);
        const time_t before = accessTime(c.touched);
        ASSERT_TRUE(c.run()) << c.read;
        EXPECT_EQ(accessTime(c.touched), before) << c.read;
    }
}

}  // namespace
}  // namespace nolt
