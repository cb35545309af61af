// Locale identifiers and what ICU knows about them: the user's current locale on Linux, the
// language and region of an identifier, ISO 639 and ISO 3166 membership, and display names.
// Identifiers are ICU/POSIX style ("en_US", "zh_Hans_CN"); "-" is read like "_", so BCP 47 tags
// such as "zh-Hans-CN" work too. Free functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nolt::Locales {

// The user's current locale: the first of LC_ALL, LC_MESSAGES and LANG that is set and not
// empty, without its encoding and modifier ("de_DE.UTF-8" gives "de_DE"). "C" and "POSIX",
// and no setting at all, give "en_US" (the POSIX locale has no case-insensitive collation).
// Read from the environment on every call; tests pin it by setting LC_ALL.
std::string current();

// The locale whose conventions dates and times are written in: the first of LC_ALL, LC_TIME
// and LANG, read as current() reads its settings, so a person who keeps English messages with
// British dates (LC_TIME=en_GB.UTF-8) gets "29 Dec 2026". Read on every call.
std::string forDates();

// The language code of `identifier`, lower-case ("EN_us" gives "en"); empty when it has none.
std::string languageCode(std::string_view identifier);

// The region code of `identifier`, upper-case ("zh-Hans-CN" gives "CN"); empty when it has none.
std::string regionCode(std::string_view identifier);

// Whether `code` is one of ICU's ISO 639 language codes (two- or three-letter, lower-case).
bool isISOLanguage(std::string_view code);

// Whether `code` is one of ICU's ISO 3166 two-letter region codes (upper-case).
bool isISORegion(std::string_view code);

// The name of `identifier` in the language of `displayLocale` ("English (United States)" for
// "en_US" in "en"), or none when ICU has no name for its language.
std::optional<std::string> displayName(std::string_view identifier, std::string_view displayLocale);

}  // namespace nolt::Locales
