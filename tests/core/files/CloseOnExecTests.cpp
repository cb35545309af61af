/*
 * Opens one file through each of three PosixFileSystem calls, then looks through the process's own
 * descriptor table to check that each descriptor into the test folder carries FD_CLOEXEC.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/files/PosixFileSystem.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

using test::TemporaryDirectory;
using test::writeFile;

// Descriptors of this process that point into `folder`, with their close-on-exec flag.
std::vector<std::pair<std::string, bool>> descriptorsInto(const std::filesystem::path& folder) {
    std::vector<std::pair<std::string, bool>> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        auto target = std::filesystem::read_symlink(entry.path(), error);
        // The iterator's own descriptor is listed too, but it points into /proc and so fails the
        // prefix test.
        if (error || !target.string().starts_with(folder.string())) continue;
        int fd = std::stoi(entry.path().filename().string());
        found.emplace_back(target.string(), (fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0);
    }
    return found;
}

TEST(Descriptors, EveryOpenFileIsCloseOnExec) {
    TemporaryDirectory folder;
    PosixFileSystem files;
    writeFile(folder / "read.txt", "r");
    auto reading = files.openForReading(folder / "read.txt", SymbolicLinks::refuse).value();
    auto appending = files.openForAppending(folder / "append.jsonl").value();
    auto creating = files.createExclusive(folder / "new.aac", 0644).value();

    // Links under /proc/self/fd hold resolved paths, so a folder reached through a link would
    // match nothing unless made canonical first.
    auto found = descriptorsInto(std::filesystem::canonical(folder.path()));
    // Without the count, the loop below would pass on an empty list.
    EXPECT_EQ(found.size(), 3u);
    for (const auto& [target, closeOnExec] : found) EXPECT_TRUE(closeOnExec) << target;
}

}  // namespace
}  // namespace nolt
