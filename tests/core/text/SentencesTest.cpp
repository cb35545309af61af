#include "core/text/Sentences.h"

#include "core/text/IcuText.h"
#include "core/text/Utf8.h"

#include <gtest/gtest.h>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/uvernum.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace nolt {
namespace {

std::vector<std::string> pieces(std::string_view text) {
    std::vector<std::string> out;
    for (const TextRange range : Sentences::ranges(text)) {
        out.emplace_back(range.of(text));
    }
    return out;
}

struct Golden {
    std::string text;
    std::vector<std::string> sentences;
};

// Stored statement keys depend on these splits: a change here is a change of every key.
const std::vector<Golden> kGolden = {
    {"Ship on Friday. Tell Ana.", {"Ship on Friday. ", "Tell Ana."}},
    // Abbreviations followed by a capital break; the rules know no abbreviation list.
    {"Dr. Smith joined. He agreed.", {"Dr. ", "Smith joined. ", "He agreed."}},
    {"Mr. and Mrs. Lee came. They left.", {"Mr. and Mrs. ", "Lee came. ", "They left."}},
    {"e.g. this one. And that.", {"e.g. this one. ", "And that."}},
    {"The U.S. team agreed. Then left.", {"The U.S. team agreed. ", "Then left."}},
    // A full stop followed by a lower-case word does not end a sentence; "?" does.
    {"Ship it. the rest follows.", {"Ship it. the rest follows."}},
    {"Who owns it? ana does.", {"Who owns it? ", "ana does."}},
    // Decimals and version numbers.
    {"We spent $3.50 on 2.5 kg. Done.", {"We spent $3.50 on 2.5 kg. ", "Done."}},
    {"Version 1.2.3 shipped. ok", {"Version 1.2.3 shipped. ok"}},
    {"It costs \u0663.\u0665 dollars. OK.", {"It costs \u0663.\u0665 dollars. ", "OK."}},
    {"Budget: 10,000. Deadline: Friday.", {"Budget: 10,000. ", "Deadline: Friday."}},
    {"Done.Next", {"Done.Next"}},
    // Quotes and brackets stay with the sentence they close.
    {"He said \"Ship it.\" Then he left.", {"He said \"Ship it.\" ", "Then he left."}},
    {"\u201CQuoted.\u201D Next.", {"\u201CQuoted.\u201D ", "Next."}},
    {"(It works.) Next point.", {"(It works.) ", "Next point."}},
    // Ellipses and repeated terminators; U+2026 is no terminator.
    {"Wait... what? Yes!! Really?!", {"Wait... what? ", "Yes!! ", "Really?!"}},
    {"Really\u2026 Next one.", {"Really\u2026 Next one."}},
    {"Ends with ellipsis...", {"Ends with ellipsis..."}},
    // Bullets, tabs and runs of spaces.
    {"- Ship it. Tell Ana.", {"- Ship it. ", "Tell Ana."}},
    {"Tabs\tand spaces.  Two spaces.", {"Tabs\tand spaces.  ", "Two spaces."}},
    // Line and paragraph breaks end sentences; each blank line is a piece of its own.
    {"First line\nSecond line", {"First line\n", "Second line"}},
    {"One.\n\nTwo.", {"One.\n", "\n", "Two."}},
    {"One\r\nTwo", {"One\r\n", "Two"}},
    {"One.\u2029Two", {"One.\u2029", "Two"}},
    {"One\u2028Two", {"One\u2028", "Two"}},
    // Other scripts.
    {"\u4F1A\u8B70\u306F\u7D42\u308F\u308A\u307E\u3057\u305F\u3002\u6B21\u306F\u91D1\u66DC\u65E5\u3067\u3059\u3002",
     {"\u4F1A\u8B70\u306F\u7D42\u308F\u308A\u307E\u3057\u305F\u3002",
      "\u6B21\u306F\u91D1\u66DC\u65E5\u3067\u3059\u3002"}},
    {"\u672C\u5F53\uFF1F\u306F\u3044\uFF01", {"\u672C\u5F53\uFF1F", "\u306F\u3044\uFF01"}},
    {"D\u00E9cid\u00E9. Fait.", {"D\u00E9cid\u00E9. ", "Fait."}},
    {"\u041F\u0440\u0438\u0432\u0435\u0442. \u041A\u0430\u043A \u0434\u0435\u043B\u0430?",
     {"\u041F\u0440\u0438\u0432\u0435\u0442. ", "\u041A\u0430\u043A \u0434\u0435\u043B\u0430?"}},
    {"\u0645\u0631\u062D\u0628\u0627. \u0643\u064A\u0641 \u062D\u0627\u0644\u0643\u061F",
     {"\u0645\u0631\u062D\u0628\u0627. ", "\u0643\u064A\u0641 \u062D\u0627\u0644\u0643\u061F"}},
    // Emoji.
    {"Great work \U0001F389. Next \U0001F44D\U0001F3FD steps!",
     {"Great work \U0001F389. ", "Next \U0001F44D\U0001F3FD steps!"}},
    // No terminator, only blanks, nothing.
    {"No terminator at all", {"No terminator at all"}},
    {"   ", {"   "}},
    {"", {}},
};

TEST(Sentences, SplitsTheGoldenTexts) {
    for (const Golden& golden : kGolden) {
        EXPECT_EQ(pieces(golden.text), golden.sentences) << golden.text;
    }
}

TEST(Sentences, RangesAreConsecutiveAndCoverTheText) {
    const std::string text = "A\u0301 b. C\xFF d! \u00E9\n\nE";
    std::size_t covered = 0;
    for (const TextRange range : Sentences::ranges(text)) {
        EXPECT_EQ(range.begin, covered);
        EXPECT_FALSE(range.empty());
        covered = range.end;
    }
    EXPECT_EQ(covered, text.size());
}

std::vector<std::size_t> builtInBreaks(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::BreakIterator> iterator(
        icu::BreakIterator::createSentenceInstance(icu::Locale::getRoot(), status));
    icutext::Utf8Text utext(text);
    iterator->setText(utext.get(), status);
    EXPECT_TRUE(U_SUCCESS(status));
    std::vector<std::size_t> breaks;
    for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; end = iterator->next()) {
        breaks.push_back(static_cast<std::size_t>(end));
    }
    return breaks;
}

std::vector<std::size_t> frozenBreaks(std::string_view text) {
    std::vector<std::size_t> breaks;
    for (const TextRange range : Sentences::ranges(text)) {
        breaks.push_back(range.end);
    }
    return breaks;
}

// The frozen rules are ICU 72's: under ICU 72 they must break exactly like its built-in
// sentence iterator, over the golden texts and over random texts drawn from every
// Sentence_Break class. Under a later ICU the two may differ, and the frozen ones are kept.
TEST(Sentences, FrozenRulesEqualTheBuiltInRulesOfICU72) {
    if (U_ICU_VERSION_MAJOR_NUM != 72) {
        GTEST_SKIP() << "the built-in rules of this ICU are not the frozen ones";
    }
    for (const Golden& golden : kGolden) {
        EXPECT_EQ(frozenBreaks(golden.text), builtInBreaks(golden.text)) << golden.text;
    }
    std::vector<char32_t> pool;
    std::mt19937 random(72);
    for (int32_t value = 0; value <= u_getIntPropertyMaxValue(UCHAR_SENTENCE_BREAK); ++value) {
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeSet members;
        members.applyIntPropertyValue(UCHAR_SENTENCE_BREAK, value, status);
        ASSERT_TRUE(U_SUCCESS(status));
        for (int sample = 0; sample < 24; ++sample) {
            pool.push_back(static_cast<char32_t>(members.charAt(static_cast<int32_t>(random() % members.size()))));
        }
    }
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int length = 1 + static_cast<int>(random() % 10);
        for (int index = 0; index < length; ++index) {
            Utf8::append(text, pool[random() % pool.size()]);
        }
        ASSERT_EQ(frozenBreaks(text), builtInBreaks(text)) << text;
    }
}

// Plain ASCII texts, most of them with no terminator before the run that may end them (which
// are read without asking ICU), break exactly as ICU 72's built-in iterator breaks them.
TEST(Sentences, PlainASCIITextsBreakAsTheBuiltInRulesOfICU72) {
    if (U_ICU_VERSION_MAJOR_NUM != 72) {
        GTEST_SKIP() << "the built-in rules of this ICU are not the frozen ones";
    }
    const std::string pool = "aZ0 \t\v\f,-:;'\"()[]{}$%&*+/<=>@^_`|~#";
    const std::string ends = ".!?";
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 12);
        for (int index = 0; index < length; ++index) text += pool[random() % pool.size()];
        // A few with a terminator or a line end inside, most with terminators only at the end.
        if (random() % 8 == 0 && !text.empty()) text.insert(random() % text.size(), 1, "..!?\n\r"[random() % 6]);
        for (int count = static_cast<int>(random() % 3); count > 0; --count) text += ends[random() % ends.size()];
        if (text.empty()) continue;
        ASSERT_EQ(frozenBreaks(text), builtInBreaks(text)) << text;
    }
}

}  // namespace
}  // namespace nolt
