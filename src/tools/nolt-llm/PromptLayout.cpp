/*
 * Serves both ends of a template rendering: placeholders picks the marker strings before it, and
 * split cuts the result at those markers afterwards. split searches only the rendering, not the
 * texts it puts in. joined turns the pieces back into one string.
 */
#include "tools/nolt-llm/PromptLayout.h"

#include <fmt/format.h>

namespace nolt::PromptLayout {

Placeholders placeholders(std::string_view system, std::string_view user) {
    // Attempt 0 tries NoltSystemText0x and NoltUserText0x; if either text contains either one,
    // both move on to 1. The closing x keeps number 1 from matching inside number 10.
    for (unsigned attempt = 0;; ++attempt) {
        Placeholders result{fmt::format("NoltSystemText{}x", attempt), fmt::format("NoltUserText{}x", attempt)};
        const auto occurs = [&](const std::string& placeholder) {
            return system.find(placeholder) != std::string_view::npos ||
                   user.find(placeholder) != std::string_view::npos;
        };
        if (!occurs(result.system) && !occurs(result.user)) {
            return result;
        }
    }
}

std::vector<PromptPiece> split(std::string_view rendered, const Placeholders& placeholders, std::string_view system,
                               std::string_view user) {
    std::vector<PromptPiece> pieces;
    auto addMarkup = [&](std::string_view text) {
        if (!text.empty()) {
            pieces.push_back({std::string(text), true});
        }
    };
    size_t at = 0;
    for (;;) {
        const size_t systemAt = rendered.find(placeholders.system, at);
        const size_t userAt = rendered.find(placeholders.user, at);
        if (systemAt == std::string_view::npos && userAt == std::string_view::npos) {
            break;
        }
        // npos is the largest size_t, so a missing placeholder compares as later than one that was
        // found.
        const bool systemFirst = systemAt < userAt;
        const size_t found = systemFirst ? systemAt : userAt;
        addMarkup(rendered.substr(at, found - at));
        pieces.push_back({std::string(systemFirst ? system : user), false});
        // With markers S and U, "[S]U" gives markup "[", the system text, markup "]" and the user
        // text; the empty tail adds no piece.
        at = found + (systemFirst ? placeholders.system.size() : placeholders.user.size());
    }
    addMarkup(rendered.substr(at));
    return pieces;
}

std::string joined(const std::vector<PromptPiece>& pieces) {
    std::string text;
    for (const PromptPiece& piece : pieces) {
        text += piece.text;
    }
    return text;
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace nolt::PromptLayout
