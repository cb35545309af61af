// The vocabulary text into its stored list of terms.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "app/speech/PersonalVocabulary.h"

namespace nolt::test {
namespace {

// Every text is parsed twice, the second time from its own result, so a stored list must survive
// being written out and read back unchanged.
TEST(PersonalVocabulary, SplitsAtLineBreaksTrimsAndKeepsTheFirstSpelling) {
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    struct Case {
        std::string text;
        std::vector<std::string> terms;
    };
    // Duplicates are matched without regard to case or accents, so "zurich" and "ZURICH" fall to
    // the earlier "Zürich". Commas, semicolons and inner tabs stay within a term; a line holding
    // only a no-break space yields none.
    const std::vector<Case> cases = {
        {"", {}},
        {"\n \r\n\u00a0\n", {}},
        {"Zürich\nzurich\nZURICH", {"Zürich"}},
        {"Q3 roadmap, phase 2", {"Q3 roadmap, phase 2"}},
        {"one\r\ntwo\rthree\vfour\ffive\u0085six\u2028seven\u2029eight",
         {"one", "two", "three", "four", "five", "six", "seven", "eight"}},
        {"\tAlpha\tBeta\t\n  Gamma  ", {"Alpha\tBeta", "Gamma"}},
        {"Cafe\u0301\nCaf\u00e9", {"Cafe\u0301"}},  // canonically equal spellings are one term
        {"Ana; Bo", {"Ana; Bo"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        const std::vector<std::string> terms = PersonalVocabulary::parse(test.text);
        EXPECT_EQ(terms, test.terms);
        std::string joined;
        // The break after each term keeps neighbours from running together when parsed again.
        for (const std::string& term : terms) joined += term + "\n";
        EXPECT_EQ(PersonalVocabulary::parse(joined), terms);
    }
    ::unsetenv("LC_ALL");
}

}  // namespace
}  // namespace nolt::test
