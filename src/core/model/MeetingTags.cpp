/*
 * Brings tags to one normal form and compares them by a folded key. The list form and matches()
 * both normalise a text first and take its key afterwards, so a leading "#" or extra spaces do not
 * make a different tag.
 */
#include "core/model/MeetingTags.h"

#include "core/text/Graphemes.h"
#include "core/text/TextFolding.h"
#include "core/text/Whitespace.h"

#include <algorithm>
#include <unordered_set>

namespace nolt::MeetingTags {

std::optional<std::string> normalize(std::string_view tag) {
    std::string_view text = Whitespace::trimmed(tag);
    while (!text.empty() && text.front() == '#') {
        // "# #plan" loses both marks and gives "plan". A line break after a mark ends the loop, so
        // a "#" on the next line stays.
        text = Whitespace::trimmed(text.substr(1), Whitespace::Set::horizontal);
    }
    const std::string collapsed = Whitespace::collapsed(text);
    if (collapsed.empty()) {
        return std::nullopt;
    }
    return std::string(Graphemes::prefix(collapsed, maximumLength));
}

std::vector<std::string> normalize(const std::vector<std::string>& tags) {
    std::vector<std::string> kept;
    std::unordered_set<std::string> keys;
    for (const std::string& tag : tags) {
        std::optional<std::string> normalized = normalize(tag);
        // The insertion fails for a key already seen: "Café" followed by "#CAFE" keeps only
        // "Café".
        if (normalized && keys.insert(key(*normalized)).second) {
            kept.push_back(std::move(*normalized));
        }
    }
    return kept;
}

std::string key(std::string_view tag) { return TextFolding::key(tag); }

bool matches(const std::vector<std::string>& tags, std::string_view tag) {
    const std::optional<std::string> normalized = normalize(tag);
    if (!normalized) {
        return false;
    }
    const std::string wanted = key(*normalized);
    return std::any_of(tags.begin(), tags.end(), [&](const std::string& entry) { return key(entry) == wanted; });
}

}  // namespace nolt::MeetingTags
