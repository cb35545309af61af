// The handoff's durable file operations, on a FileSystem the caller gives:
// - write, writeNew: a reader sees the old content or the complete new one, and a write that
//   returned has reached stable storage together with the folder entries that name it;
// - read: bounded, so no read takes more memory than its caller allows, and refusing links,
//   non-regular files, empty files and files that change size while read;
// - createDirectory, syncDirectory, checkStorage, verifyFile.
// Checkpoint records are written with `kEncodingStyle` (compact, sorted keys, slashes escaped).
// No state: any thread, each call blocks while the disk works.
#pragma once

#include "core/files/FileSystem.h"
#include "core/json/JSONStyle.h"
#include "handoff/HandoffError.h"
#include "handoff/WatchTransferFile.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace nolt::TransferDisk {

using Path = std::filesystem::path;

inline constexpr JSONStyle kEncodingStyle = JSONStyle::compactSorted;
// Free space that checkStorage keeps beyond the bytes asked for.
inline constexpr std::uint64_t kStorageMargin = 16'777'216;

// Creates the target's folder (createDirectory), writes `bytes` to ".<UUID>.tmp" beside the
// target, fsyncs it, renames it over the target, then fsyncs the folder and the folder above
// it. The temporary file never survives; a failure before the rename leaves the target as it
// was. A temporary file that cannot be created for lack of space fails with
// LocalHandoffError::storageFull, whose sentence fits a recording from any device; any other
// refusal passes on as the file layer's error.
[[nodiscard]] std::expected<void, HandoffError> write(FileSystem& files, std::string_view bytes, const Path& target);
// As write, but for a name that must not be taken over: the temporary file is renamed without
// replacing (FileSystem::renameWithoutReplacing), so a target that exists by then, however
// late it came, fails with the file layer's EEXIST error and is left as it was.
[[nodiscard]] std::expected<void, HandoffError> writeNew(FileSystem& files, std::string_view bytes, const Path& target);

// The whole content of a regular file of 1 to `limit` bytes, opened without following a link
// in its last component. Any refusal is WatchTransferError::invalidPacket; an error of the
// read itself passes through.
[[nodiscard]] std::expected<std::string, HandoffError> read(FileSystem& files, const Path& path, std::int64_t limit);

// Creates the folder with every missing parent and fsyncs each folder into which a new one was
// made; an existing folder costs nothing. No existing ancestor at all is
// WatchTransferError::invalidCapture.
[[nodiscard]] std::expected<void, HandoffError> createDirectory(FileSystem& files, const Path& folder);

// fsync of one folder.
[[nodiscard]] std::expected<void, HandoffError> syncDirectory(FileSystem& files, const Path& folder);

// Succeeds when the volume that holds `path` has at least `bytes` plus kStorageMargin free;
// otherwise LocalHandoffError::storageFull. A failed query passes through.
[[nodiscard]] std::expected<void, HandoffError> checkStorage(FileSystem& files, const Path& path, std::uint64_t bytes);

// Reads the file (at most kVerifyLimit bytes) and checks it against `descriptor`: a missing,
// linked, empty or oversized file, a broken descriptor, or a wrong length or digest is
// LocalHandoffError::segmentUnverified; another read error passes through.
inline constexpr std::int64_t kVerifyLimit = 8'388'608;
[[nodiscard]] std::expected<void, HandoffError> verifyFile(FileSystem& files, const Path& path,
                                                           const WatchTransferFile& descriptor);

}  // namespace nolt::TransferDisk
