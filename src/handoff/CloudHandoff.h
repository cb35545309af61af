// The limits of the cloud handoff, and the flush that makes an import received through the
// synced folder durable before its receipt tells the recorder it may forget the capture.
// No state: any thread; makeImportDurable blocks on the disk and runs off the main thread.
#pragma once

#include "core/files/FileSystem.h"
#include "handoff/HandoffError.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <vector>

namespace nolt::CloudHandoff {

// The largest capture archive that may be sealed.
inline constexpr std::int64_t maximumArchiveBytes = 268'435'456;
// The largest envelope: the archive, the 4-byte header length, the largest header, the tag.
inline constexpr std::int64_t maximumEnvelopeBytes = maximumArchiveBytes + 4 + 65'536 + 16;

// fsyncs each file (opened read-only, so files the app may only read are flushed too), then
// each folder between them and `libraryRoot` once, deepest first, then the root and its
// parent. A file outside the root (after resolving "." and "..") is CloudHandoffError::conflict
// before anything is flushed.
[[nodiscard]] std::expected<void, HandoffError> makeImportDurable(FileSystem& files,
                                                                  const std::vector<std::filesystem::path>& paths,
                                                                  const std::filesystem::path& libraryRoot);

}  // namespace nolt::CloudHandoff
