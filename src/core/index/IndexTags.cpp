/*
 * Turns a typed tag into its stored form and, separately, into a comparison key; key() does not
 * call normalize() itself.
 */
#include "core/index/IndexTags.h"

#include "core/text/Graphemes.h"
#include "core/text/TextFolding.h"
#include "core/text/Whitespace.h"

namespace nolt::IndexTags {

namespace {
constexpr std::size_t kTagLength = 60;
}

std::optional<std::string> normalize(std::string_view tag) {
    std::string_view text = Whitespace::trimmed(tag);
    // "# #plan" takes two rounds and leaves "plan"; "##" leaves nothing and gives none below.
    while (!text.empty() && text.front() == '#') {
        text = Whitespace::trimmed(text.substr(1), Whitespace::Set::horizontal);
    }
    const std::string collapsed = Whitespace::collapsed(text);
    if (collapsed.empty()) {
        return std::nullopt;
    }
    // Cut after collapsing, so a run of spaces uses up only one character of the limit.
    return std::string(Graphemes::prefix(collapsed, kTagLength));
}

std::string key(std::string_view tag) { return TextFolding::key(tag); }

}  // namespace nolt::IndexTags
