/*
 * Finds the removable mount a path lies under by scanning mount table text line by line. The
 * overload that takes a FileSystem only fetches the table and passes it to the text overload,
 * which makes the choice. Paths are compared as text, so links and ".." parts are not resolved
 * here.
 */
#include "app/updates/RemovableMount.h"

#include <sstream>

#include "core/files/FileSystem.h"

namespace nolt::RemovableMount {

namespace {

// The mount table writes a space, tab, newline or backslash in a path as "\" and three octal
// digits.
std::string unescaped(std::string_view field) {
    std::string text;
    for (std::size_t index = 0; index < field.size(); ++index) {
        // The limit '3' on the first digit keeps the value within one byte: "\377" gives 3*64 +
        // 7*8 + 7 = 255. "\040" gives 4*8 = 32, a space.
        auto digit = [&](std::size_t at, char highest) { return field[at] >= '0' && field[at] <= highest; };
        const bool octal = field[index] == '\\' && index + 3 < field.size() && digit(index + 1, '3') &&
                           digit(index + 2, '7') && digit(index + 3, '7');
        if (octal) {
            text += static_cast<char>((field[index + 1] - '0') * 64 + (field[index + 2] - '0') * 8 +
                                      (field[index + 3] - '0'));
            // The loop's own step passes the fourth character.
            index += 3;
        } else {
            text += field[index];
        }
    }
    return text;
}

// The slash test keeps "/media/disk" from holding "/media/disk2/file".
bool holds(std::string_view mount, std::string_view path) {
    return path == mount || (path.starts_with(mount) && path.substr(mount.size()).starts_with('/'));
}

}  // namespace

std::optional<std::string> mountPoint(std::string_view path, std::string_view mounts) {
    std::optional<std::string> found;
    std::istringstream lines{std::string(mounts)};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string device;
        std::string escaped;
        if (!(fields >> device >> escaped)) continue;
        // Decoded only after the line is split at white space; a decoded space would cut the path
        // in two.
        const std::string mount = unescaped(escaped);
        const bool removable = mount.starts_with("/media/") || mount.starts_with("/run/media/");
        // With nested mounts the longest one wins, whatever their order in the table.
        if (removable && holds(mount, path) && (!found || mount.size() > found->size())) found = mount;
    }
    return found;
}

std::optional<std::string> mountPoint(FileSystem& files, std::string_view path) {
    // Far above any real table: a machine with thousands of mounts writes a few hundred kB.
    const std::expected<std::string, FileError> table = files.readFile("/proc/self/mounts", 16u << 20);
    if (!table) return std::nullopt;
    return mountPoint(path, *table);
}

}  // namespace nolt::RemovableMount
