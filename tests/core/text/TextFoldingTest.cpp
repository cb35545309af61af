#include "core/text/TextFolding.h"

#include "ProcessLocale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nolt {
namespace {

using TextFolding::FoldOptions;

TEST(TextFolding, KeyIgnoresCaseAndDiacriticsWithoutLocale) {
    // Stays alive for the whole test, so the rows that expect a dotted "i" from "ISTANBUL" show
    // that the key takes no Turkish rules from the process.
    const test::ProcessLocale turkish("tr_TR");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Caf\u00E9", "cafe"},
        {"Cafe\u0301", "cafe"},  // decomposed input gives the same key
        {"CAFE", "cafe"},
        {"#caf\u00E9", "#cafe"},
        {"\u00C4LPHA", "alpha"},
        {"Stra\u00DFe", "strasse"},
        {"\u0130stanbul", "istanbul"},
        {"ISTANBUL", "istanbul"},                                  // no Turkish rules without a locale
        {"\u1F00\u03A3\u039F\u03A3", "\u03B1\u03C3\u03BF\u03C3"},  // Greek breathing mark and sigmas
        {"\uD55C\uAD6D\uC5B4", "\uD55C\uAD6D\uC5B4"},              // Hangul survives decomposition
        // Every nonspacing mark goes, also the virama and vowel signs of Indic scripts.
        {"\u0928\u092E\u0938\u094D\u0924\u0947", "\u0928\u092E\u0938\u0924"},
        {"\uFF21", "\uFF41"},  // width kept unless asked
        {"", ""},
    };
    for (const auto& [text, key] : cases) {
        EXPECT_EQ(TextFolding::key(text), key) << text;
    }
}

TEST(TextFolding, OptionsSelectWhatIsFolded) {
    struct Case {
        std::string text;
        FoldOptions options;
        std::string expected;
    };
    const FoldOptions caseOnly{.caseInsensitive = true, .diacriticInsensitive = false};
    const FoldOptions diacriticsOnly{.caseInsensitive = false, .diacriticInsensitive = true};
    // Only width is named here; case and diacritics are folded by default, which is why the
    // full-width row ends as plain "cafe 1".
    const FoldOptions everything{.widthInsensitive = true};
    const FoldOptions turkish{.locale = "tr_TR"};
    const std::vector<Case> cases = {
        {"Cafe\u0301", caseOnly, "caf\u00E9"},  // always NFC
        {"Caf\u00E9", diacriticsOnly, "Cafe"},
        {"\uFF23\uFF41\uFF46\uFF45 \uFF11", everything, "cafe 1"},  // full-width letters and digit
        {"\uFF76\uFF9E", everything, "\u30AB"},                     // half-width ｶﾞ: kana kept, mark dropped
        {"\uFF76\uFF9E", {.diacriticInsensitive = false, .widthInsensitive = true}, "\u30AC"},  // ガ
        {"I\u0130", turkish, "\u0131i"},
        {"I\u0130", {.locale = "az"}, "\u0131i"},
        {"I\u0130", {.locale = "en_US"}, "ii"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextFolding::folded(c.text, c.options), c.expected) << c.text;
    }
}

TEST(TextFolding, ContainsComparesFoldedTexts) {
    struct Case {
        std::string text;
        std::string part;
        FoldOptions options;
        bool contained;
    };
    const FoldOptions caseOnly{.diacriticInsensitive = false};
    const std::vector<Case> cases = {
        {"Well, we will SHIP it", "ship", {}, true},
        {"Caf\u00E9 au lait", "CAFE", {}, true},
        {"Caf\u00E9 au lait", "CAFE", caseOnly, false},
        {"Cafe\u0301 au lait", "CAF\u00C9", caseOnly, true},
        {"Please check the API Key", "key", caseOnly, true},
        {"Stra\u00DFe", "STRASSE", caseOnly, true},
        {"D\u0130YARBAKIR", "diyarbak\u0131r", {.locale = "tr_TR"}, true},
        {"D\u0130YARBAKIR", "diyarbak\u0131r", {}, false},
        {"anything", "", {}, false},
        {"anything", "\u0301", {}, false},  // nothing left of the part after folding
        {"", "a", {}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextFolding::contains(c.text, c.part, c.options), c.contained) << c.text << " / " << c.part;
    }
}

}  // namespace
}  // namespace nolt
