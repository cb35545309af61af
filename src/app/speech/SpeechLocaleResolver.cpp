/*
 * Chooses a locale in two layers. resolve decides which identifier to look for, the request or the
 * user's current locale, and reports how that went; bestMatch finds the closest listed locale of
 * that identifier's language. A match never crosses to another language; only resolve's fallback
 * to English does, and only for an automatic request.
 */
#include "app/speech/SpeechLocaleResolver.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "core/text/Locales.h"
#include "core/text/Whitespace.h"

namespace nolt::SpeechLocaleResolver {

namespace {

// Overrides the rule of taking the language code as region: by that rule "pt" would give PT, which
// is Portugal, and "en" would give EN, which is no region.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kPreferredRegions = {{
    {"en", "US"},
    {"pt", "BR"},
    {"zh", "CN"},
    {"es", "ES"},
    {"yue", "CN"},
}};

// The unsigned char parameter keeps bytes above 127 from reaching toupper as negative values,
// which is undefined behaviour; lower does the same.
std::string upper(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

// Tries up to three choices in turn. For "en_AU" with en_IN and en_GB listed, AU and then US find
// nothing, and en_GB is taken as first in the alphabet.
std::optional<std::string> bestMatch(std::string_view identifier, std::span<const std::string> supported) {
    const std::string language = Locales::languageCode(identifier);
    if (language.empty()) return std::nullopt;
    const std::string region = Locales::regionCode(identifier);
    // The pointers lead into `supported`, so the answer is spelled as listed there.
    std::vector<std::pair<const std::string*, std::string>> candidates;  // identifier, its region
    for (const std::string& listed : supported) {
        if (Locales::languageCode(listed) == language) candidates.emplace_back(&listed, Locales::regionCode(listed));
    }
    auto withRegion = [&](const std::string& wanted) -> std::optional<std::string> {
        for (const auto& [listed, listedRegion] : candidates) {
            if (listedRegion == wanted) return *listed;
        }
        return std::nullopt;
    };
    if (!region.empty()) {
        if (auto match = withRegion(region)) return match;
    }
    std::string preferred = upper(language);
    for (const auto& [code, regionCode] : kPreferredRegions) {
        if (code == language) preferred = regionCode;
    }
    if (auto match = withRegion(preferred)) return match;
    // min_element gives the end iterator for an empty range, which must not be dereferenced.
    if (candidates.empty()) return std::nullopt;
    return *std::min_element(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
                return *a.first < *b.first;
            })->first;
}

Resolution resolve(std::string_view requested, std::string_view current, std::span<const std::string> supported) {
    const std::string_view trimmed = Whitespace::trimmed(requested);
    // A named language that is not offered ends as unsupported; neither the current locale nor
    // English replaces it.
    if (!trimmed.empty() && lower(trimmed) != "auto") {
        if (auto match = bestMatch(trimmed, supported)) return {Resolution::Kind::supported, *match, {}};
        return {Resolution::Kind::unsupported, std::string(trimmed), {}};
    }
    if (auto match = bestMatch(current, supported)) return {Resolution::Kind::supported, *match, {}};
    // This goes through bestMatch too, so a list whose only English locale is en_GB gives en_GB.
    if (auto english = bestMatch("en_US", supported))
        return {Resolution::Kind::fellBack, *english, std::string(current)};
    return {Resolution::Kind::unsupported, std::string(current), {}};
}

}  // namespace nolt::SpeechLocaleResolver
