// The files of one export, written under temporary names and named only once they are all
// durable: one sync of the destination's file system covers every file's bytes, the renames
// follow, and one more sync covers the names. That is two waits for the whole export instead of
// a sync of every file and folder, and no name ever shows bytes that are not on the device. A
// crash before the renames leaves only ".nolt-partial-<UUID>" files, as a crash during a copy
// always could.
//
// The files are grouped (one group per meeting), so that a failed rename fails only its group.
// Temporary files never published are removed when the object goes; what a killed export left
// is recognised by isPartial.
//
// One thread at a time; `files` must outlive it.
#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <map>
#include <string_view>
#include <vector>

#include "core/files/FileSystem.h"

namespace nolt {

class StagedFiles {
public:
    using Path = std::filesystem::path;

    explicit StagedFiles(FileSystem& files) : files_(files) {}
    ~StagedFiles();
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // A fresh temporary name in `folder`; the caller writes it (unsynced) and then adds it, or
    // removes it itself when the write fails.
    static Path partialIn(const Path& folder);
    // Whether `name` is one of partialIn's names.
    static bool isPartial(std::string_view name);
    // `partial` becomes `final` (replacing what is there) when the group is published; a group's
    // files are named in the order they were added, its later ones not after a failed rename.
    void add(std::size_t group, Path partial, Path final);
    // Removes the group's temporary files and forgets them.
    void discard(std::size_t group);

    // Syncs the file system that holds `root`, renames every file, syncs again. A failed sync
    // fails the whole call (nothing is named when the first fails); otherwise the groups with a
    // failed rename, by their first failure.
    [[nodiscard]] std::expected<std::map<std::size_t, FileError>, FileError> publish(const Path& root);

private:
    struct Move {
        std::size_t group;
        Path partial;
        Path final;
        bool done = false;
    };

    FileSystem& files_;
    std::vector<Move> moves_;
};

}  // namespace nolt
