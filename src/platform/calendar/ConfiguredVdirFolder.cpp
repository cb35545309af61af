/*
 * Reduces the paths found in a configuration to the one folder worth offering. setting() and
 * unquoted() take a value out of a line, and offered() passes each path through folderOf() before
 * comparing what is left.
 */
#include "platform/calendar/ConfiguredVdirFolder.h"

#include <algorithm>

#include "core/text/Whitespace.h"

namespace nolt::ConfiguredVdirFolder {

namespace {

// The folder a configured path names, before any glob; none for a relative path.
std::optional<std::filesystem::path> folderOf(const std::string& written, const std::filesystem::path& home) {
    std::string text = written;
    // Only the user's own "~" is expanded; "~other/cal" stays relative and is dropped below.
    if (text == "~" || text.starts_with("~/")) text = home.string() + text.substr(1);
    const std::filesystem::path path(text);
    if (!path.is_absolute()) return std::nullopt;
    std::filesystem::path folder;
    for (const std::filesystem::path& part : path.lexically_normal()) {
        if (part.string().find_first_of("*?[") != std::string::npos) break;
        folder /= part;
    }
    // A trailing slash leaves an empty last name, so "/a/b/" is cut back to "/a/b".
    if (folder.has_filename()) return folder;
    return folder.parent_path().empty() ? folder : folder.parent_path();
}

}  // namespace

std::optional<std::filesystem::path> offered(std::span<const std::string> paths, const std::filesystem::path& home) {
    std::vector<std::filesystem::path> folders;
    for (const std::string& path : paths) {
        if (std::optional<std::filesystem::path> folder = folderOf(path, home)) folders.push_back(std::move(*folder));
    }
    if (folders.empty()) return std::nullopt;
    if (folders.size() == 1) return folders.front();
    // "/h/cal/work" and "/h/cal/home" give "/h/cal"; "/h/a/x" and "/h/b/y" give the first, so the
    // order of the paths matters.
    const std::filesystem::path parent = folders.front().parent_path();
    const bool oneParent =
        std::ranges::all_of(folders, [&](const auto& folder) { return folder.parent_path() == parent; });
    return oneParent ? parent : folders.front();
}

std::optional<std::string_view> setting(std::string_view line, std::string_view key) {
    // Splits at the first "=", so a value may hold more of them. "path =" gives an empty value,
    // not none.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || Whitespace::trimmed(line.substr(0, equals)) != key) return std::nullopt;
    return Whitespace::trimmed(line.substr(equals + 1));
}

std::string unquoted(std::string_view text) {
    text = Whitespace::trimmed(text);
    // The length check keeps a lone quote from counting as both ends.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front()) {
        text = text.substr(1, text.size() - 2);
    }
    return std::string(text);
}

}  // namespace nolt::ConfiguredVdirFolder
