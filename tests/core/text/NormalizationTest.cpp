/*
 * Checks conversion between composed and decomposed Unicode forms, and the comparison that treats
 * canonically equivalent texts as equal.
 */
#include "core/text/Normalization.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nolt {
namespace {

TEST(Normalization, ComposesAndDecomposes) {
    EXPECT_EQ(Normalization::nfc("Cafe\u0301"), "Caf\u00E9");
    EXPECT_EQ(Normalization::nfd("Caf\u00E9"), "Cafe\u0301");
    EXPECT_EQ(Normalization::nfc("\u1112\u1161\u11AB"), "\uD55C");  // conjoining jamo to a syllable
    EXPECT_EQ(Normalization::nfc("plain"), "plain");
    // Both strings display alike; only the one with the single code point U+00E9 is in composed
    // form.
    EXPECT_TRUE(Normalization::isNFC("Caf\u00E9"));
    EXPECT_FALSE(Normalization::isNFC("Cafe\u0301"));
}

TEST(Normalization, CanonicalEquivalence) {
    struct Case {
        std::string a;
        std::string b;
        bool equal;
    };
    // Equality covers canonical equivalence only. The fi ligature and the full-width A have mere
    // compatibility mappings, so they stay different from their plain letters.
    const std::vector<Case> cases = {
        {"Caf\u00E9", "Cafe\u0301", true},
        {"\u212B", "\u00C5", true},                // angstrom sign and Å
        {"a\u0323\u0307", "a\u0307\u0323", true},  // marks of different classes in either order
        {"\uD55C", "\u1112\u1161\u11AB", true},
        {"\uFB01", "fi", false},  // compatibility only, not canonical
        {"\uFF21", "A", false},   // full-width A
        {"cafe", "caf\u00E9", false},
        {"", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Normalization::canonicallyEqual(c.a, c.b), c.equal) << c.a << " / " << c.b;
        // Equality must not depend on argument order, so the swapped pair has to give the same
        // answer.
        EXPECT_EQ(Normalization::canonicallyEqual(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
}

}  // namespace
}  // namespace nolt
