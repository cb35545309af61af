/*
 * Picks the user's locale from environment variables and answers questions about identifiers
 * through ICU. The two environment readers share one lookup and differ only in the category
 * variable they pass. The identifier functions first build an ICU locale, while the membership
 * tests search ICU's code lists.
 */
#include "core/text/Locales.h"

#include "core/text/IcuText.h"

#include <unicode/locid.h>

#include <cstdlib>

namespace nolt::Locales {

namespace {

// Walks the list up to the null pointer that ends it. The comparison is exact, so "EN" does not
// match "en".
bool listed(const char* const* codes, std::string_view code) {
    for (; *codes != nullptr; ++codes) {
        if (code == *codes) {
            return true;
        }
    }
    return false;
}

// The first of LC_ALL, `category` and LANG that is set and not empty, as current() describes.
std::string fromEnvironment(const char* category) {
    for (const char* name : {"LC_ALL", category, "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') {
            continue;
        }
        const std::string_view setting(value);
        // Without "." or "@" the search gives npos and substr keeps the whole setting.
        const std::string_view locale = setting.substr(0, setting.find_first_of(".@"));
        if (locale.empty() || locale == "C" || locale == "POSIX") {
            // Stops instead of trying the next variable, because the first one set decides:
            // LC_ALL=C with LANG=de_DE gives "en_US".
            break;
        }
        return std::string(locale);
    }
    return "en_US";
}

}  // namespace

std::string current() { return fromEnvironment("LC_MESSAGES"); }

std::string forDates() { return fromEnvironment("LC_TIME"); }

std::string languageCode(std::string_view identifier) { return icutext::locale(identifier).getLanguage(); }

std::string regionCode(std::string_view identifier) { return icutext::locale(identifier).getCountry(); }

bool isISOLanguage(std::string_view code) { return !code.empty() && listed(icu::Locale::getISOLanguages(), code); }

bool isISORegion(std::string_view code) { return !code.empty() && listed(icu::Locale::getISOCountries(), code); }

std::optional<std::string> displayName(std::string_view identifier, std::string_view displayLocale) {
    const icu::Locale locale = icutext::locale(identifier);
    const icu::Locale display = icutext::locale(displayLocale);
    // The language alone decides whether there is a name, so a known region under an unknown
    // language still gives none.
    const std::string language = locale.getLanguage();
    icu::UnicodeString languageName;
    locale.getDisplayLanguage(display, languageName);
    // ICU answers with the code itself when it has no name.
    if (language.empty() || icutext::toUtf8(languageName) == language) {
        return std::nullopt;
    }
    icu::UnicodeString name;
    locale.getDisplayName(display, name);
    return icutext::toUtf8(name);
}

}  // namespace nolt::Locales
