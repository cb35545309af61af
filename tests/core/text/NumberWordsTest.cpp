// Counts in English words, and the article a sentence puts before them by their sound.
#include "core/text/NumberWords.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

// Words cover zero to ninety-nine, with a hyphen between tens and units. Negative counts and those
// from 100 up are written as plain digits without grouping.
TEST(NumberWords, WritesCountsUpToNinetyNineInWordsAndOthersInDigits) {
    const struct {
        int count;
        const char* words;
    } cases[] = {{0, "zero"},     {1, "one"},          {8, "eight"},   {10, "ten"},        {11, "eleven"},
                 {15, "fifteen"}, {19, "nineteen"},    {20, "twenty"}, {21, "twenty-one"}, {42, "forty-two"},
                 {80, "eighty"},  {99, "ninety-nine"}, {100, "100"},   {1500, "1500"},     {-3, "-3"}};
    for (const auto& c : cases) EXPECT_EQ(NumberWords::words(c.count), c.words) << c.count;
}

// The leading group of thousands decides, not the first digits. 11000 is read as eleven thousand
// and takes "an", while 1100 starts with one thousand and takes "a". A negative number starts with
// its sign, hence "a -8".
TEST(NumberWords, TheArticleFollowsTheSoundNotTheLetter) {
    const struct {
        int count;
        const char* text;
    } cases[] = {{8, "an eight"}, {11, "an eleven"}, {18, "an eighteen"}, {83, "an eighty-three"},
                 {1, "a one"},    {10, "a ten"},     {0, "a zero"},       {28, "a twenty-eight"},
                 {800, "an 800"}, {8000, "an 8000"}, {11000, "an 11000"}, {18500000, "an 18500000"},
                 {100, "a 100"},  {110, "a 110"},    {1100, "a 1100"},    {-8, "a -8"}};
    for (const auto& c : cases) EXPECT_EQ(NumberWords::withArticle(c.count), c.text) << c.count;
    // The flag capitalises the article for the start of a sentence and leaves the number word
    // alone.
    EXPECT_EQ(NumberWords::withArticle(8, true), "An eight");
    EXPECT_EQ(NumberWords::withArticle(10, true), "A ten");
}

}  // namespace
}  // namespace nolt
