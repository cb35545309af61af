/*
 * Checks lower-casing, upper-casing, case folding and the capitalizing of names on UTF-8 text. The
 * whole-string mappings and the name casing run under a Turkish process locale, where a
 * locale-dependent conversion of "i" and "I" would give different letters. The tables also hold
 * characters whose mapping changes the length of the text or depends on their neighbours, which a
 * conversion of single characters would get wrong.
 */
#include "core/text/CaseMapping.h"

#include "ProcessLocale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nolt {
namespace {

// One text with its three mappings. Folding has its own column because it is not just
// lower-casing: "Straße" lower-cases with its ß but folds to "strasse", and a final sigma ς folds
// to the ordinary σ.
struct MappingCase {
    std::string text;
    std::string lower;
    std::string upper;
    std::string folded;
};

// Under a Turkish process locale the root rules still apply: "I" lower-cases to "i".
TEST(CaseMapping, UsesRootRulesWhateverTheProcessLocale) {
    const test::ProcessLocale turkish("tr_TR");
    const std::vector<MappingCase> cases = {
        {"Istanbul", "istanbul", "ISTANBUL", "istanbul"},
        {"@AZ[`az{ 09~", "@az[`az{ 09~", "@AZ[`AZ{ 09~", "@az[`az{ 09~"},        // the letters' ASCII neighbours stay
        {"\u0130stanbul", "i\u0307stanbul", "\u0130STANBUL", "i\u0307stanbul"},  // İ keeps its dot
        {"\u0131", "\u0131", "I", "\u0131"},                                     // dotless ı
        {"Stra\u00DFe", "stra\u00DFe", "STRASSE", "strasse"},                    // ß: full mappings
        {"\u039F\u0394\u039F\u03A3 \u03A3\u0391", "\u03BF\u03B4\u03BF\u03C2 \u03C3\u03B1",  // final sigma
         "\u039F\u0394\u039F\u03A3 \u03A3\u0391", "\u03BF\u03B4\u03BF\u03C3 \u03C3\u03B1"},
        {"\uFB01le", "\uFB01le", "FILE", "file"},  // ligature ﬁ
        {"\u01C6", "\u01C6", "\u01C4", "\u01C6"},  // ǆ upper-cases to Ǆ
        {"\uD55C\uAD6D 3\u0663", "\uD55C\uAD6D 3\u0663", "\uD55C\uAD6D 3\u0663", "\uD55C\uAD6D 3\u0663"},
        {"", "", "", ""},
    };
    for (const MappingCase& c : cases) {
        EXPECT_EQ(CaseMapping::lowercased(c.text), c.lower) << c.text;
        EXPECT_EQ(CaseMapping::uppercased(c.text), c.upper) << c.text;
        EXPECT_EQ(CaseMapping::caseFolded(c.text), c.folded) << c.text;
    }
}

// The first character is upper-cased and the rest lower-cased, so "mARIA" becomes "Maria". A
// character that expands keeps all its capitals: ß turns into "SS", giving "SSen".
TEST(CaseMapping, NameCasingUpperCasesOnlyTheFirstCharacter) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"mARIA", "Maria"},
        {"\u00DFen", "SSen"},
        {"e\u0301LODIE", "E\u0301lodie"},                          // the first character includes its accent
        {"\u0456\u0432\u0430\u043D", "\u0406\u0432\u0430\u043D"},  // Cyrillic
        {"\u674E", "\u674E"},                                      // no case
        {"i", "I"},
        {"", ""},
    };
    // Turkish rules would turn "i" into "İ" and the "I" of "mARIA" into a dotless "ı", so the
    // plain results expected above show that the process locale has no influence.
    const test::ProcessLocale turkish("tr_TR");
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(CaseMapping::nameCased(text), expected) << text;
    }
}

// White space separates words but is copied unchanged, including leading, trailing and doubled
// spaces, tabs and line breaks. Each word is lower-cased after its first character, so "zOOM"
// becomes "Zoom".
TEST(CaseMapping, CapitalizedWordsNameCaseEachWordAndKeepTheWhiteSpace) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"call audio", "Call Audio"},
        {"  zOOM  track ", "  Zoom  Track "},
        {"\u00E9lan\tvital\nnow", "\u00C9lan\tVital\nNow"},
        {"\u00DFen", "SSen"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(CaseMapping::capitalizedWords(text), expected) << text;
    }
}

}  // namespace
}  // namespace nolt
