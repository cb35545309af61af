// The dates an import reads of a file: the birth time where the file system records one (ext4
// and tmpfs here, checked against stat(1)), and no creation date at all where it records none,
// so that callers take the modification time and never the status change time, which a chmod
// or rename of an old file sets to now.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <cstdio>
#include <filesystem>

#include "app/audioimport/FileResourceValues.h"
#include "support/TestSupport.h"

namespace nolt::test {
namespace {

namespace fs = std::filesystem;

// stat(1)'s birth time of `file` in whole seconds; 0 when the file system gives none.
long long birthByStat(const fs::path& file) {
    const std::string command = "stat -c %W '" + file.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    long long seconds = 0;
    if (pipe) {
        if (std::fscanf(pipe, "%lld", &seconds) != 1) seconds = 0;
        ::pclose(pipe);
    }
    return seconds;
}

TEST(FileResourceValuesTest, WithoutABirthTimeThereIsNoCreationDateNotTheStatusChangeTime) {
    struct statx values {};
    values.stx_mask = STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_CTIME;
    values.stx_mode = S_IFREG | 0644;
    values.stx_size = 10;
    values.stx_mtime.tv_sec = 1'000'000'000;
    values.stx_ctime.tv_sec = 1'700'000'000;
    const FileResourceValues read = FileResourceValues::from(values);
    EXPECT_TRUE(read.isRegularFile);
    EXPECT_EQ(read.modifiedAt, Timestamp::fromUnixSeconds(1'000'000'000));
    EXPECT_EQ(read.createdAt, std::nullopt);

    values.stx_mask |= STATX_BTIME;
    values.stx_btime.tv_sec = 1'200'000'000;
    EXPECT_EQ(FileResourceValues::from(values).createdAt, Timestamp::fromUnixSeconds(1'200'000'000));
}

TEST(FileResourceValuesTest, TheBirthTimeIsReadOnExt4AndTmpfs) {
    TemporaryDirectory onDisk;
    for (const fs::path& folder : {onDisk.path(), fs::path("/dev/shm")}) {
        if (!fs::is_directory(folder)) continue;
        const fs::path file = folder / ("nolt-birth-" + std::to_string(::getpid()) + ".wav");
        writeFile(file, "RIFF");
        // An old modification date, and a fresh status change time from setting it.
        struct utimbuf old {
            1'000'000'000, 1'000'000'000
        };
        ASSERT_EQ(::utime(file.c_str(), &old), 0);
        const std::optional<FileResourceValues> read = FileResourceValues::read(file, SymbolicLinks::refuse);
        const long long birth = birthByStat(file);
        fs::remove(file);
        ASSERT_TRUE(read) << file;
        EXPECT_EQ(read->modifiedAt, Timestamp::fromUnixSeconds(1'000'000'000)) << file;
        if (birth == 0) {
            EXPECT_EQ(read->createdAt, std::nullopt) << file;
        } else {
            ASSERT_TRUE(read->createdAt) << file;
            EXPECT_EQ(static_cast<long long>(read->createdAt->unixSeconds()), birth) << file;
        }
    }
}

}  // namespace
}  // namespace nolt::test
