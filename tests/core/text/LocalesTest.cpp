/*
 * Checks how Locales picks a locale from the environment, splits identifiers into language and
 * region, recognises ISO codes and names locales for display. The environment tests build an
 * Environment for each row, which puts the variables in place before the calls and restores them
 * when the row ends. The remaining tests pass identifiers in directly and need no such setup.
 */
#include "core/text/Locales.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace nolt {
namespace {

// Sets LC_ALL, LC_MESSAGES, LANG and LC_TIME for one case (none when null) and restores them.
class Environment {
public:
    // A null argument removes the variable, while "" sets it to an empty value. The two are
    // different states, and the cases below use both.
    Environment(const char* all, const char* messages, const char* lang, const char* time = nullptr) {
        // The first element is spelled as a std::pair so that the list's element type can be
        // deduced; the other braces follow it.
        for (const auto& [name, value] :
             {std::pair{"LC_ALL", all}, {"LC_MESSAGES", messages}, {"LANG", lang}, {"LC_TIME", time}}) {
            const char* before = std::getenv(name);
            // The old value is copied into a string before the variable is changed, because setenv
            // or unsetenv may invalidate the pointer that getenv returned.
            saved_.push_back({name, before ? std::optional<std::string>(before) : std::nullopt});
            set(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            set(name, value);
        }
    }
    // A copy would restore the saved values a second time, possibly while the other object's
    // settings were still meant to hold.
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    static void set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    // The names point to string literals, so the pointers stay valid until the destructor uses
    // them. An empty optional records that the variable was not set.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(Locales, CurrentFollowsTheEnvironment) {
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        std::string expected;
    };
    // LC_ALL wins over LC_MESSAGES, which wins over LANG, and an empty value counts as unset. The
    // encoding and modifier are dropped, so "sr_RS.UTF-8@latin" gives "sr_RS". C and POSIX name no
    // language and give en_US.
    const std::vector<Case> cases = {
        {"de_DE.UTF-8", "fr_FR.UTF-8", "es_ES.UTF-8", "de_DE"},
        {nullptr, "fr_FR.UTF-8", "es_ES.UTF-8", "fr_FR"},
        {"", "", "sv_SE.UTF-8", "sv_SE"},
        {nullptr, nullptr, "sr_RS.UTF-8@latin", "sr_RS"},
        {nullptr, nullptr, "pt_BR", "pt_BR"},
        {"C", nullptr, "de_DE.UTF-8", "en_US"},  // LC_ALL=C overrides LANG
        {nullptr, nullptr, "C.UTF-8", "en_US"},
        {nullptr, nullptr, "POSIX", "en_US"},
        {nullptr, nullptr, nullptr, "en_US"},
    };
    for (const Case& c : cases) {
        // The object needs a name: an unnamed temporary would be destroyed at the end of this
        // statement, restoring the variables before the call is made.
        const Environment environment(c.all, c.messages, c.lang);
        EXPECT_EQ(Locales::current(), c.expected) << (c.lang ? c.lang : "(no LANG)");
    }
}

// Dates take the time category's locale, while the language stays the messages' one.
TEST(Locales, DatesFollowTheTimeSetting) {
    struct Case {
        const char* all;
        const char* messages;
        const char* time;
        const char* lang;
        std::string dates;
        std::string language;
    };
    // In the second row LC_MESSAGES sets only the language, and the dates fall through to LANG. In
    // the fourth, a C time locale gives en_US dates without looking further to LANG.
    const std::vector<Case> cases = {
        {nullptr, nullptr, "en_GB.UTF-8", "en_US.UTF-8", "en_GB", "en_US"},
        {nullptr, "fr_FR.UTF-8", nullptr, "de_DE.UTF-8", "de_DE", "fr_FR"},
        {"sv_SE.UTF-8", nullptr, "en_GB.UTF-8", "en_US.UTF-8", "sv_SE", "sv_SE"},
        {nullptr, nullptr, "C.UTF-8", "de_DE.UTF-8", "en_US", "de_DE"},
        {nullptr, nullptr, nullptr, nullptr, "en_US", "en_US"},
    };
    for (const Case& c : cases) {
        // Environment takes LC_TIME last, whereas Case lists it before LANG. All four are plain C
        // strings, so swapped arguments would still compile.
        const Environment environment(c.all, c.messages, c.lang, c.time);
        EXPECT_EQ(Locales::forDates(), c.dates) << (c.time ? c.time : "(no LC_TIME)");
        EXPECT_EQ(Locales::current(), c.language) << (c.time ? c.time : "(no LC_TIME)");
    }
}

TEST(Locales, ReadsLanguageAndRegion) {
    struct Case {
        std::string identifier;
        std::string language;
        std::string region;
    };
    // Hyphen and underscore both separate, a script such as Hans is skipped, and letter case is
    // normalised. A region may be three digits, and a missing part gives an empty string.
    const std::vector<Case> cases = {
        {"en", "en", ""},
        {"en_GB", "en", "GB"},
        {"zh-Hans-CN", "zh", "CN"},
        {"zh_Hans_CN", "zh", "CN"},
        {"EN_us", "en", "US"},
        {"es-419", "es", "419"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Locales::languageCode(c.identifier), c.language) << c.identifier;
        EXPECT_EQ(Locales::regionCode(c.identifier), c.region) << c.identifier;
    }
}

// Unlike the parsing above, these checks are case-sensitive: a language code must be lower case
// and a region code upper case.
TEST(Locales, KnowsISOCodes) {
    EXPECT_TRUE(Locales::isISOLanguage("en"));
    EXPECT_TRUE(Locales::isISOLanguage("mt"));
    EXPECT_FALSE(Locales::isISOLanguage("EN"));
    EXPECT_FALSE(Locales::isISOLanguage("qq"));
    EXPECT_FALSE(Locales::isISOLanguage(""));
    EXPECT_TRUE(Locales::isISORegion("DE"));
    EXPECT_FALSE(Locales::isISORegion("de"));
    EXPECT_FALSE(Locales::isISORegion("XY"));
}

TEST(Locales, DisplayNamesInAGivenLocale) {
    EXPECT_EQ(Locales::displayName("en_US", "en"), "English (United States)");
    EXPECT_EQ(Locales::displayName("de", "fr_FR"), "allemand");
    EXPECT_EQ(Locales::displayName("pt-BR", "de"), "Portugiesisch (Brasilien)");
    // A language without a known name yields no value, rather than echoing the code back.
    EXPECT_EQ(Locales::displayName("xx", "en"), std::nullopt);
    EXPECT_EQ(Locales::displayName("", "en"), std::nullopt);
}

}  // namespace
}  // namespace nolt
