// The library files the assistant side shares with the app, and the bounds they are read with:
// the per-computer folder "local" (created readable by its owner only, since it carries the
// allow-changes switch and the request queue), and whole-file reads that refuse a file larger
// than its bound instead of reading it, so that a hostile or damaged file cannot exhaust memory.
// Free functions; any thread.
#pragma once

#include "core/files/FileSystem.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace nolt::AssistantFiles {

// The bounds of the files read here; larger files are unreadable.
inline constexpr std::uint64_t kMaximumRequestFileBytes = 4 * 1024 * 1024;
inline constexpr std::uint64_t kMaximumResultFileBytes = 1024 * 1024;
inline constexpr std::uint64_t kMaximumAccessFileBytes = 64 * 1024;
// An audit line longer than this is skipped like any unreadable line.
inline constexpr std::uint64_t kMaximumAuditLineBytes = 1024 * 1024;

// <root>/local.
std::filesystem::path localFolder(const std::filesystem::path& root);

// Creates `folder` (<root>/local or a folder below it) with every missing parent, owner-only
// (0700), syncing the parent of each folder made. "local" and every folder below it on the way
// must be real folders: a symbolic link fails with reason symbolicLink and is never followed,
// so nothing written there can land outside the library.
[[nodiscard]] std::expected<void, FileError> createPrivateFolder(FileSystem& files, const std::filesystem::path& root,
                                                                 const std::filesystem::path& folder);

// The file's bytes, or none when it is missing, unreadable, not a regular file or larger than
// `maxBytes`.
std::optional<std::string> readBounded(FileSystem& files, const std::filesystem::path& path, std::uint64_t maxBytes);

}  // namespace nolt::AssistantFiles
