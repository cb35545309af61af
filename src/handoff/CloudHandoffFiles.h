// The only way the cloud handoff touches the inbox folder, which a sync tool may be writing,
// replacing or deleting at any moment. Sync tools bring files in under temporary names and
// rename them into place, and leave conflict copies beside them; none of those has the strict
// "<UUID>.<extension>" form, so listing never offers one. A file that is not (or no longer)
// there reads as CloudHandoffError::downloading: the next pass tries again. Publishing is
// idempotent and never overwrites different content. Holds only the inbox's path; each call
// blocks on the disk. Its callers are serial owners that make one call at a time.
#pragma once

#include "core/files/FileSystem.h"
#include "handoff/HandoffError.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

class CloudHandoffFiles {
public:
    using Path = std::filesystem::path;

    CloudHandoffFiles(FileSystem& files, Path inbox) : files_(files), inbox_(std::move(inbox)) {}

    const Path& inbox() const { return inbox_; }

    // The capture id of a name of the form "<UUID in either case>.<extension>", else none.
    static std::optional<UUID> captureOf(std::string_view name, std::string_view extension);

    bool isPresent(const Path& path);
    // The bytes of a file of 1 to `limit` bytes; a file missing or vanishing meanwhile is
    // CloudHandoffError::downloading, other failures pass through.
    std::expected<std::string, HandoffError> read(const Path& path, std::int64_t limit);
    // The inbox files of that kind (extension without its dot), sorted by name; none when the
    // inbox does not exist.
    std::expected<std::vector<Path>, HandoffError> list(std::string_view extension);
    // Writes the file durably unless an identical one is there; a different one is
    // CloudHandoffError::conflict and stays as it was. The inbox must exist.
    std::expected<void, HandoffError> publish(std::string_view bytes, const Path& path);
    // Deletes the file if it exists, then flushes the inbox.
    std::expected<void, HandoffError> remove(const Path& path);
    // The modification time of a file, in seconds since 1970.
    std::expected<double, HandoffError> modified(const Path& path);

private:
    FileSystem& files_;
    Path inbox_;
};

}  // namespace nolt
