// The stored crash and hang reports: JSON files in the folder "Crashes" of the logs folder,
// named "<kind>-<stamp>-<tag>.json" (kind "crash", "hang" or "diagnostic"; the UTC stamp as
// 20251215T014501Z; the tag four upper-case hex digits of a random UUID), with the person's paths
// scrubbed from each value (so a report stays JSON), the newest `keep` kept. The diagnostics archive takes them.
//
// Plain value; each call does its file work at once on the calling thread. Never fails to its
// caller: a report that cannot be written is simply missing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Timestamp.h"
#include "core/files/FileSystem.h"

namespace nolt {

struct CrashReportStore {
    static constexpr std::string_view folderName = "Crashes";

    std::filesystem::path folder;
    std::string homeDirectory;
    std::size_t keep = 20;

    // The new file, or none when nothing was written.
    std::optional<std::filesystem::path> save(FileSystem& files, std::string_view json, std::string_view kind,
                                              Timestamp receivedAt) const;
    // The ".json" files directly in the folder, oldest first by modification time.
    std::vector<std::filesystem::path> files() const;

    // "20251215T014501Z".
    static std::string stamp(Timestamp time);
};

}  // namespace nolt
