// Libraries on disk for the backup and restore tests: making one from a table of files, and
// taking a snapshot of a folder (files with their bytes, links with their targets, empty
// folders) to show it is byte-identical to before.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>
#include <algorithm>

#include "core/retention/LibraryBackup.h"
#include "support/TestSupport.h"

namespace nolt::test {

// Writes each file (relative path to content) under `root`, creating folders.
inline void makeTree(const std::filesystem::path& root, const std::map<std::string, std::string>& files) {
    for (const auto& [path, content] : files) {
        std::filesystem::create_directories((root / path).parent_path());
        writeFile(root / path, content);
    }
}

// Every entry below `folder`: a file as its bytes, a link as "-> target", an empty folder
// as "<folder>". Empty when the folder does not exist.
inline std::map<std::string, std::string> snapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::string> entries;
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) return entries;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const auto& entry = *it;
        std::string relative = entry.path().lexically_relative(folder).string();
        if (entry.is_symlink()) {
            entries[relative] = "-> " + std::filesystem::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            if (std::filesystem::is_empty(entry.path())) entries[relative] = "<folder>";
        } else {
            entries[relative] = readFile(entry.path());
        }
    }
    return entries;
}

// Files only: the folders a rollback recreates may stay behind empty.
inline std::map<std::string, std::string> filesOf(std::map<std::string, std::string> entries) {
    std::erase_if(entries, [](const auto& entry) { return entry.second == "<folder>"; });
    return entries;
}

// A restore of `backup` into `library` at 2025-03-05 14:07:09 UTC, whose safety copy is
// "<library> (before restore 2025-03-05 140709)".
inline LibraryBackup::RestoreRequest restoreRequest(const std::filesystem::path& backup,
                                                    const std::filesystem::path& library) {
    LibraryBackup::RestoreRequest request;
    request.backup = backup;
    request.into = library;
    request.now = Timestamp::fromUnixSeconds(1'741'183'629);
    request.zone = TimeZone::utc();
    return request;
}

// The names in `folder` (hidden ones included) that begin with `prefix`.
inline std::vector<std::string> namesStartingWith(const std::filesystem::path& folder, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with(prefix)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace nolt::test
