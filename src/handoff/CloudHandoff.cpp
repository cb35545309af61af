/*
 * Flushes imported files first, then the folders that hold them from the deepest up to the library
 * root and its parent, so that the entries leading to each file reach the disk too.
 */
#include "handoff/CloudHandoff.h"

#include "handoff/TransferDisk.h"

#include <algorithm>
#include <set>
#include <string>

namespace nolt::CloudHandoff {

namespace {

// The slash matters: "/lib/" matches neither "/library/a" nor "/lib" itself, which ends the parent
// walk below.
bool isBelow(const std::filesystem::path& path, const std::string& rootWithSlash) {
    return path.string().starts_with(rootWithSlash);
}

}  // namespace

std::expected<void, HandoffError> makeImportDurable(FileSystem& files, const std::vector<std::filesystem::path>& paths,
                                                    const std::filesystem::path& libraryRoot) {
    const std::filesystem::path root = libraryRoot.lexically_normal();
    std::string rootWithSlash = root.string();
    if (!rootWithSlash.ends_with('/')) rootWithSlash += '/';
    // Without the slash parent_path gives "/a" for "/a/lib"; with it, "/a/lib" again.
    const std::filesystem::path cleanRoot(rootWithSlash.substr(0, rootWithSlash.size() - 1));

    std::vector<std::filesystem::path> normal;
    for (const auto& path : paths) {
        normal.push_back(path.lexically_normal());
        // Tested after normalizing, so "/lib/../x" counts as "/x" and fails before anything is
        // flushed.
        if (!isBelow(normal.back(), rootWithSlash)) return handoffFailure(CloudHandoffError::conflict);
    }
    std::set<std::string> folders;
    for (const auto& path : normal) {
        // Read-only: an imported file the app may not write (a read-only copy) is still flushed.
        if (auto synced = files.syncFile(path); !synced) return handoffFailure(synced.error());
        // "/lib/a/b/f" adds "/lib/a/b" and "/lib/a"; the set drops repeats.
        for (std::filesystem::path folder = path.parent_path(); isBelow(folder, rootWithSlash);
             folder = folder.parent_path()) {
            folders.insert(folder.string());
        }
    }
    std::vector<std::string> ordered(folders.begin(), folders.end());
    // A child's path is longer than its parent's, so children come first.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& folder : ordered) {
        if (auto synced = TransferDisk::syncDirectory(files, folder); !synced) return synced;
    }
    if (auto synced = TransferDisk::syncDirectory(files, cleanRoot); !synced) return synced;
    return TransferDisk::syncDirectory(files, cleanRoot.parent_path());
}

}  // namespace nolt::CloudHandoff
