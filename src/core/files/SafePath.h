// Joining paths that come from stored records or outside input to the folder they belong in,
// so that no such text can reach a file outside that folder. Pure functions, any thread
// (resolvesInside asks the given FileSystem, whose own thread rules apply).
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string_view>

#include "core/files/FileError.h"

namespace nolt {

class FileSystem;

namespace SafePath {

// `base` joined with the relative path `relative`, after lexical normalisation: "." steps are
// dropped and ".." steps remove the step before them. Nothing when `relative` is empty, holds a
// NUL, begins with "/", has an empty step ("a//b", a trailing "/"), or would climb out of `base`
// at any point ("../x", "a/../../x"), or names `base` itself ("a/.."). Symbolic links are not
// looked at; check an existing result with resolvesInside.
std::optional<std::filesystem::path> join(const std::filesystem::path& base, std::string_view relative);

// join's result, and only when no symbolic link on its way below `base` leads out of `base`:
// each step that exists is looked at, and a link must resolve strictly inside the resolved
// `base` (a dangling link, or one that cannot be resolved, is refused). Steps from the first
// missing one on cannot be links. Any failure to look at a step refuses the path.
std::optional<std::filesystem::path> joinInside(FileSystem& files, const std::filesystem::path& base,
                                                std::string_view relative);

// Whether the existing `path`, with every symbolic link resolved, lies strictly inside the
// resolved `base` (the base itself does not count). Fails when either cannot be resolved.
[[nodiscard]] std::expected<bool, FileError> resolvesInside(FileSystem& files, const std::filesystem::path& base,
                                                            const std::filesystem::path& path);

}  // namespace SafePath

}  // namespace nolt
