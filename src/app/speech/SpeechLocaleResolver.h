// Picks the supported speech locale for a requested language: the requested region when
// offered, else the language's preferred region (en-US, pt-BR, zh-CN, es-ES, yue-CN, otherwise
// the language code as region: fr-FR), else the alphabetically first locale of the language.
// An automatic request uses the user's current locale and, when that has no model, falls back
// to US English. Pure functions; any thread.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nolt::SpeechLocaleResolver {

struct Resolution {
    enum class Kind {
        supported,    // `identifier` is the supported locale to use
        fellBack,     // the current locale `from` has no model; `identifier` (US English) is used
        unsupported,  // nothing fits `identifier` (the trimmed request, or the current locale)
    };

    Kind kind = Kind::unsupported;
    std::string identifier;
    std::string from;

    bool operator==(const Resolution&) const = default;
};

// The supported identifier (spelled as listed) that best matches `identifier`, or none.
std::optional<std::string> bestMatch(std::string_view identifier, std::span<const std::string> supported);

// `requested` is a language tag, a locale identifier, "auto" (any case, trimmed) or empty.
Resolution resolve(std::string_view requested, std::string_view current, std::span<const std::string> supported);

}  // namespace nolt::SpeechLocaleResolver
