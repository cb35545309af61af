// The library's scratch folder "local/import-staging" for recordings dropped as raw audio data
// rather than as files: each copy lies alone in a folder named by a new upper-case UUID, under
// its suggested name (an extension added from its type when it has none, else ".m4a"). A copy
// is written only when the disk keeps 16 MB to spare after it. Whether a path is a staged copy
// is judged by whole path components, so "import-staging-x/a.wav" is not one.
//
// Threads: the caller's, one at a time; the FileSystem's calls are synchronous.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/files/FileSystem.h"

namespace nolt {

class ImportStaging {
public:
    ImportStaging(FileSystem& files, const std::filesystem::path& library);

    const std::filesystem::path& folder() const { return folder_; }
    // Writes `bytes` as a new staged copy; the sentence why not when it cannot.
    [[nodiscard]] std::expected<std::filesystem::path, std::string> stage(std::string_view bytes,
                                                                          std::string_view suggestedName,
                                                                          std::string_view extension);
    // Whether `file` lies in an item folder of the staging folder.
    bool holds(const std::filesystem::path& file) const;
    // Removes the item folder of the staged copy `file`; nothing for any other path.
    void remove(const std::filesystem::path& file);
    // Removes every staged copy (left over from an earlier run).
    void removeAll();

    static constexpr std::uint64_t spareBytes = 16ull << 20;
    static constexpr std::string_view noSpace =
        "There is not enough free space on this computer to import the dropped recording. Free some space, then "
        "drop it again.";
    static constexpr std::string_view notSaved = "The dropped recording could not be saved for import: ";

private:
    FileSystem& files_;
    std::filesystem::path folder_;
};

}  // namespace nolt
