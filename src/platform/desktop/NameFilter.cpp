/*
 * Splits a filter text into a name and glob patterns, and uses those patterns to complete a typed
 * file name. savedPath() works from extensions(), which is derived from the patterns on each call,
 * so a filter whose patterns yield no plain extension leaves the path as typed.
 */
#include "platform/desktop/NameFilter.h"

#include <algorithm>

#include "core/text/CaseMapping.h"

namespace nolt {

namespace {

constexpr std::string_view spaces = " \t";

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(spaces);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> found;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(spaces, at)) != std::string_view::npos) {
        const std::size_t end = std::min(text.find_first_of(spaces, at), text.size());
        found.emplace_back(text.substr(at, end - at));
        at = end;
    }
    return found;
}

}  // namespace

NameFilter NameFilter::parse(std::string_view text) {
    const std::string_view filter = trimmed(text);
    // The last "(" opens the list, so "Scan (old) (*.pdf)" gives the name "Scan (old)" and the
    // pattern "*.pdf".
    const std::size_t open = filter.rfind('(');
    if (!filter.ends_with(')') || open == std::string_view::npos) {
        return NameFilter{std::string(filter), words(filter)};
    }
    // Drops both parentheses: "(*.md)" has open 0 and size 6, so 4 characters from index 1 remain.
    // With no text before the list, the whole filter becomes the name.
    const std::string_view inside = filter.substr(open + 1, filter.size() - open - 2);
    const std::string_view name = trimmed(filter.substr(0, open));
    return NameFilter{std::string(name.empty() ? filter : name), words(inside)};
}

std::vector<std::string> NameFilter::extensions() const {
    std::vector<std::string> found;
    for (const std::string& pattern : patterns) {
        if (!pattern.starts_with("*.") || pattern.size() == 2) continue;
        const std::string extension = pattern.substr(2);
        // "*.tar.gz" gives "tar.gz", while "*.[ch]" is left out because its ending is itself a
        // pattern.
        if (extension.find_first_of("*?[]/") == std::string::npos) found.push_back(extension);
    }
    return found;
}

std::filesystem::path NameFilter::savedPath(const std::filesystem::path& typed) const {
    const std::vector<std::string> known = extensions();
    std::string name = typed.filename().string();
    if (known.empty() || name.empty() || name == "." || name == "..") return typed;
    const std::string folded = CaseMapping::lowercased(name);
    for (const std::string& extension : known) {
        // Something must stand before the dot: ".pdf" has 4 characters, not more than 3 + 1, so it
        // becomes ".pdf.pdf".
        if (folded.ends_with("." + CaseMapping::lowercased(extension)) && folded.size() > extension.size() + 1) {
            return typed;
        }
    }
    // "Budget." takes the extension after its own dot rather than a second one.
    if (!name.ends_with('.')) name += '.';
    return typed.parent_path() / (name + known.front());
}

}  // namespace nolt
