// The word forms the grounding review compares: ASCII and other texts give the same canonical
// words, and a phrase is found only as whole words.
#include "app/review/NoteGroundingText.h"

#include <gtest/gtest.h>

namespace nolt::NoteGroundingText {
namespace {

TEST(NoteGroundingTextTest, CanonicalWordsAreTheSameWithOrWithoutNonASCIICharacters) {
    const std::vector<std::string> expected{"ship", "q3", "deck", "by", "friday", "idea"};
    EXPECT_EQ(canonicalWords("Ship THE Q3 deck, by Friday - an idea"), expected);
    EXPECT_EQ(canonicalWords("Ship THE Q3 deck\u2014by Friday \u2026 an idea"), expected);
    EXPECT_EQ(canonicalWords("\u00dcBER \u00c9t\u00e9 a"), (std::vector<std::string>{"\u00fcber", "\u00e9t\u00e9"}));
    EXPECT_EQ(canonical("  The  A an  "), "");
}

TEST(NoteGroundingTextTest, PhrasesMatchWholeWordsOnly) {
    struct Case {
        std::string_view text;
        PhraseSet phrases;
        bool found;
    };
    const std::vector<Case> cases{
        {"we don t ship", {"don t"}, true},
        {"shipping now", {"ship"}, false},
        {"we are going to ship", {"going to"}, true},
        {"we are going", {"going to"}, false},
        {"ship", {"ship"}, true},
        {"reship", {"ship"}, false},
        {"", {"ship"}, false},
        {"ship it", {"", "it"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(containsPhrase(c.text, c.phrases), c.found);
    }
}

}  // namespace
}  // namespace nolt::NoteGroundingText
