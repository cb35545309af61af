/*
 * Both functions work on the text of a path alone. The check splits at the first slash, tests the
 * folder and then the name, and hands the name to the extension helper, whose lower-cased result
 * is looked up in the allowed list.
 */
#include "core/notes/AttachmentPath.h"

#include <algorithm>

namespace nolt::AttachmentPath {

std::string lowercasedExtension(std::string_view path) {
    // Only the last component counts, so a full stop in a folder name gives no extension.
    const std::string_view name = path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return {};
    }
    // "plan.v2.PDF" gives "pdf", while "plan." gives an empty string.
    std::string extension(name.substr(dot + 1));
    std::ranges::transform(extension, extension.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return extension;
}

bool isSafe(std::string_view relativePath) {
    const std::size_t slash = relativePath.find('/');
    // The folder comparison is case-sensitive, so "Attachments/a.pdf" is refused.
    if (slash == std::string_view::npos || relativePath.substr(0, slash) != "attachments") {
        return false;
    }
    const std::string_view name = relativePath.substr(slash + 1);
    if (name.empty() || name.starts_with('.') || name.find('/') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos) {
        return false;
    }
    const std::string extension = lowercasedExtension(name);
    return !extension.empty() && std::ranges::find(allowedExtensions, extension) != allowedExtensions.end();
}

}  // namespace nolt::AttachmentPath
