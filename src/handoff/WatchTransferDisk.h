// The durable file steps of the watch transfer's two ends: TransferDisk's, with a lack of
// space named as the watch transfer's own refusal, whose sentence speaks of the Watch
// recording. No state: any thread.
#pragma once

#include "core/files/FileSystem.h"
#include "handoff/HandoffError.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

namespace nolt::WatchTransferDisk {

// The limit of a file read whole: any size TransferDisk::read accepts.
inline constexpr std::int64_t kWhole = std::numeric_limits<std::int64_t>::max() - 1;

// TransferDisk::write; LocalHandoffError::storageFull becomes WatchTransferError::storageFull.
[[nodiscard]] std::expected<void, HandoffError> write(FileSystem& files, std::string_view bytes,
                                                      const std::filesystem::path& target);

// Removes a file or a whole folder when something is there.
[[nodiscard]] std::expected<void, HandoffError> removeIfPresent(FileSystem& files, const std::filesystem::path& path,
                                                                bool tree);

// "NNNN.aac": four ASCII digits, then ".aac".
bool isSegmentName(std::string_view name);

}  // namespace nolt::WatchTransferDisk
