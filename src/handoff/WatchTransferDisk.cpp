/*
 * Thin steps over TransferDisk and FileSystem that hold no state and change only how a lack of
 * space is reported.
 */
#include "handoff/WatchTransferDisk.h"

#include "handoff/TransferDisk.h"

#include <algorithm>

namespace nolt::WatchTransferDisk {

std::expected<void, HandoffError> write(FileSystem& files, std::string_view bytes,
                                        const std::filesystem::path& target) {
    auto written = TransferDisk::write(files, bytes, target);
    if (!written && written.error() == HandoffError(LocalHandoffError::storageFull)) {
        return handoffFailure(WatchTransferError::storageFull);
    }
    return written;
}

std::expected<void, HandoffError> removeIfPresent(FileSystem& files, const std::filesystem::path& path, bool tree) {
    // Nothing there counts as success, so a removal can be repeated.
    if (!files.exists(path)) return {};
    std::expected<void, FileError> removed = tree ? files.removeTree(path) : files.removeFile(path);
    if (!removed) return handoffFailure(removed.error());
    return {};
}

// Checks the shape alone: "0000.aac" and "9999.aac" pass here, though WatchTransferFile::validate
// refuses both. The size test comes first because substr(4) throws on a shorter name.
bool isSegmentName(std::string_view name) {
    return name.size() == 8 && name.substr(4) == ".aac" &&
           std::all_of(name.begin(), name.begin() + 4, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace nolt::WatchTransferDisk
