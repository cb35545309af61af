// The allow-changes switch of one library on one computer: "local/assistant-access.json", written by
// the app when the person flips it and read by nolt-mcp at every tool listing and before every
// change (never cached). A missing, oversized or undecodable file, or one missing any of its
// three keys, means changes are off. Replaced atomically, so a reader sees the old or the new
// document. Free functions; any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/files/FileError.h"
#include "core/files/FileSystem.h"

#include <expected>
#include <filesystem>

namespace nolt::AssistantAccess {

std::filesystem::path url(const std::filesystem::path& root);

// True only when the file can be read and its "allowChanges" is true. Never fails.
bool allowsChanges(const std::filesystem::path& root, FileSystem& files);

// Writes the document (schemaVersion 1, the value, the time), creating "local" when missing.
[[nodiscard]] std::expected<void, FileError> setAllowsChanges(bool allow, const std::filesystem::path& root,
                                                              Timestamp at, FileSystem& files);

}  // namespace nolt::AssistantAccess
