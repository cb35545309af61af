/*
 * Fixes the owner-only mode for new folders and reduces each failed read to an empty optional, so
 * a caller of readBounded cannot tell a missing file from an oversized one and must treat both
 * alike.
 */
#include "core/assistant/AssistantFiles.h"

namespace nolt::AssistantFiles {

std::filesystem::path localFolder(const std::filesystem::path& root) { return root / "local"; }

[[nodiscard]] std::expected<void, FileError> createPrivateFolder(FileSystem& files, const std::filesystem::path& root,
                                                                 const std::filesystem::path& folder) {
    return files.createFolderDurably(folder, 0700, root);
}

std::optional<std::string> readBounded(FileSystem& files, const std::filesystem::path& path, std::uint64_t maxBytes) {
    std::expected<std::string, FileError> bytes = files.readFile(path, maxBytes);
    if (!bytes) {
        return std::nullopt;
    }
    return std::move(*bytes);
}

}  // namespace nolt::AssistantFiles
