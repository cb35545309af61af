// Checking the permission bits of what code under test creates: a umask set for one test, and
// the entries of a folder tree whose modes differ from the private ones (folders 0700, files
// 0600), links never followed.
//
// Header-only. The umask is the process's: set it only where no other thread creates files.
#pragma once

#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace nolt::test {

// Sets the umask for its lifetime and puts the previous one back.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t previous_;
};

// What a document the person asked for is made with under each umask: an editor's save's modes.
struct UmaskModes {
    mode_t mask;
    mode_t file;
    mode_t folder;
};
inline constexpr std::array<UmaskModes, 3> documentModes{{{022, 0644, 0755}, {002, 0664, 0775}, {077, 0600, 0700}}};

// The permission bits of `path` itself (a link is not followed).
inline mode_t modeOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

// "<path relative to root> <mode>" for `root` and every folder and regular file below it whose
// mode is not 0700 (folders) or 0600 (files); links are neither reported nor followed. Empty when
// the whole tree is private.
inline std::vector<std::string> entriesNotPrivate(const std::filesystem::path& root) {
    std::vector<std::string> found;
    auto check = [&](const std::filesystem::path& path) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) return;
        const mode_t expected = S_ISDIR(info.st_mode) ? 0700 : 0600;
        if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode)) return;
        if ((info.st_mode & 07777) != expected) {
            found.push_back(
                fmt::format("{} {:04o}", path.lexically_relative(root.parent_path()).string(), info.st_mode & 07777));
        }
    };
    check(root);
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        check(it->path());
    }
    return found;
}

}  // namespace nolt::test
