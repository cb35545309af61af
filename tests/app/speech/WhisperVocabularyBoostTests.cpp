/*
 * Checks the steps by which a rescored reading corrects a recognised transcript: cleaning the
 * vocabulary, joining tokens into timed words, finding where two readings differ, and deciding
 * which differences to write in. Boost::changes is tested on small cases with known answers, on
 * random readings against a quadratic reference kept here, and for memory in a forked child.
 * Boost::apply takes the rescored text, the timed words with their confidences, the terms and a
 * threshold, and returns nothing when it refuses. The random readings come from fixed seeds.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <random>

#include "app/speech/WhisperVocabularyBoost.h"

namespace nolt {
namespace {

namespace Boost = WhisperVocabularyBoost;

// Lays the words end to end, half a second each, so the third runs from 1.0 to 1.5.
std::vector<BoostedWord> spoken(const std::vector<std::pair<std::string, float>>& words) {
    std::vector<BoostedWord> result;
    double at = 0;
    for (const auto& [text, confidence] : words) {
        result.push_back(BoostedWord{text, at, at + 0.5, confidence});
        at += 0.5;
    }
    return result;
}

TEST(WhisperVocabularyBoost, CleansTheVocabulary) {
    // Spaces are trimmed, and a repeat that differs only in case gives way to the first spelling.
    // The two-letter word, the number, the mail address and the web address are dropped, while the
    // three letters of Zoë are enough.
    EXPECT_EQ(Boost::terms({"  Acme  ", "acme", "ab", "12345", "Zoë", "me@example.com", "https://acme.example"}, 100),
              (std::vector<std::string>{"Acme", "Zoë"}));
    EXPECT_EQ(Boost::terms({"alpha", "bravo", "charlie", "delta"}, 2), (std::vector<std::string>{"alpha", "bravo"}));
    EXPECT_TRUE(Boost::terms({}, 100).empty());
}

TEST(WhisperVocabularyBoost, BuildsWordsFromTokens) {
    const std::vector<BoostedToken> tokens{{"\u2581Ac", 0.0, 0.2, 0.8f},  {"me", 0.2, 0.4, 0.6f},
                                           {"\u2581is", 0.5, 0.6, 0.95f}, {"<blank>", 0.6, 0.7, 0.1f},
                                           {" here.", 0.7, 1.0, 0.9f},    {"\u2581,", 1.0, 1.1, 0.2f}};
    // A token with a leading U+2581 or space starts a word, and one without continues it. The
    // joined word spans its tokens' times and takes the lowest confidence, so 0.8 and 0.6 give
    // Acme 0.6. The blank token leaves no trace, and punctuation standing alone gets 1.0 in place
    // of its own 0.2.
    EXPECT_EQ(
        Boost::words(tokens),
        (std::vector<BoostedWord>{
            {"Acme", 0.0, 0.4, 0.6f}, {"is", 0.5, 0.6, 0.95f}, {"here.", 0.7, 1.0, 0.9f}, {",", 1.0, 1.1, 1.0f}}));
}

TEST(WhisperVocabularyBoost, FindsTheChangesBetweenTwoReadings) {
    struct Case {
        std::vector<std::string> recognised;
        std::vector<std::string> rescored;
        std::vector<Boost::Change> changes;
    };
    // A change is a half-open range of recognised words and their replacement. {3, 5} covers acne
    // and corp, an empty replacement is a deletion, and an empty range such as {1, 1} is an
    // insertion before word 1.
    const Case cases[] = {
        {{"we", "met", "with", "acne", "corp", "today"},
         {"we", "met", "with", "Acme", "Corp", "today"},
         {{3, 5, {"Acme", "Corp"}}}},
        {{"a", "b"}, {"a", "b"}, {}},
        {{"a", "b", "c"}, {"a", "c"}, {{1, 2, {}}}},
        {{"a", "c"}, {"a", "b", "c"}, {{1, 1, {"b"}}}},
        {{"a", "b"}, {"c", "d"}, {{0, 2, {"c", "d"}}}},
        {{"a", "x"}, {"a"}, {{1, 2, {}}}},
        {{}, {"a"}, {{0, 0, {"a"}}}},
    };
    for (const Case& item : cases) EXPECT_EQ(Boost::changes(item.recognised, item.rescored), item.changes);
}

// The walk over the whole quadratic table, as the changes were first found: the reference
// that the linear-space alignment must agree with.
std::vector<Boost::Change> changesOverTheWholeTable(const std::vector<std::string>& recognised,
                                                    const std::vector<std::string>& rescored) {
    const std::size_t n = recognised.size();
    const std::size_t m = rescored.size();
    // Cell (i, j) holds the length of the longest common subsequence of the words from i and from
    // j on. The extra row and column stay zero and stand for a reading that has run out.
    std::vector<std::size_t> lengths((n + 1) * (m + 1), 0);
    auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return lengths[i * (m + 1) + j]; };
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            at(i, j) = recognised[i] == rescored[j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
        }
    }
    std::vector<Boost::Change> result;
    std::optional<Boost::Change> pending;
    auto open = [&](std::size_t i) {
        if (!pending) pending = Boost::Change{i, i, {}};
    };
    // Ends the running change before word `end`. The reset is needed because an optional that was
    // moved from still holds a value, and open would then not start a new change.
    auto close = [&](std::size_t end) {
        if (!pending) return;
        pending->rangeEnd = end;
        result.push_back(std::move(*pending));
        pending.reset();
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && recognised[i] == rescored[j]) {
            close(i);
            ++i;
            ++j;
        } else if (j == m) {
            open(i);
            ++i;
        } else if (i == n || at(i, j + 1) >= at(i + 1, j)) {
            // On a tie the rescored word is taken first. This decides how alignments of equal
            // length are cut into changes, so Boost::changes must break ties to the same effect.
            // For a b against c d the table is all zero: c and d are added, then a and b are
            // passed over, giving {0, 2, {c, d}}.
            open(i);
            pending->replacement.push_back(rescored[j]);
            ++j;
        } else {
            open(i);
            ++i;
        }
    }
    close(n);
    return result;
}

// One-letter words from a small alphabet repeat often, which gives many alignments of equal length
// to choose between.
std::vector<std::string> randomWords(std::mt19937& random, std::size_t count, int alphabet) {
    std::uniform_int_distribution<int> letter(0, alphabet - 1);
    std::vector<std::string> words;
    for (std::size_t index = 0; index < count; ++index) words.push_back(std::string(1, char('a' + letter(random))));
    return words;
}

// `words` with a few words replaced, dropped or added, as a rescoring changes a reading.
std::vector<std::string> edited(std::mt19937& random, std::vector<std::string> words, int alphabet, int edits) {
    for (int edit = 0; edit < edits; ++edit) {
        // The position may equal the size, which lets an insertion append; a replacement or a
        // removal there does nothing.
        const std::size_t at = std::uniform_int_distribution<std::size_t>(0, words.size())(random);
        const std::string word = randomWords(random, 1, alphabet + 2).front();
        switch (random() % 3) {
            case 0:
                if (at < words.size()) words[at] = word;
                break;
            case 1:
                if (at < words.size()) words.erase(words.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            default: words.insert(words.begin() + static_cast<std::ptrdiff_t>(at), word);
        }
    }
    return words;
}

TEST(WhisperVocabularyBoost, FindsTheSameChangesAsTheWholeTable) {
    std::mt19937 random(20261220);
    for (int round = 0; round < 400; ++round) {
        // The alphabet runs from 2 to 8 letters. Even rounds compare a reading with an edited
        // copy, and every second one of these is kept to 12 words or fewer; odd rounds compare two
        // unrelated readings.
        const int alphabet = 2 + round % 7;
        const std::size_t length = std::uniform_int_distribution<std::size_t>(0, round % 4 == 0 ? 12 : 300)(random);
        const std::vector<std::string> recognised = randomWords(random, length, alphabet);
        const std::vector<std::string> rescored =
            round % 2 == 0 ? edited(random, recognised, alphabet, 1 + round % 9)
                           : randomWords(random, std::uniform_int_distribution<std::size_t>(0, 300)(random), alphabet);
        SCOPED_TRACE(::testing::Message()
                     << "round " << round << ", " << recognised.size() << " by " << rescored.size() << " words");
        ASSERT_EQ(Boost::changes(recognised, rescored), changesOverTheWholeTable(recognised, rescored));
    }
}

// The resident memory, in bytes, by which finding the changes between `recognised` and
// `rescored` raised the peak of a child process that did only that.
long peakGrowthOfChanges(const std::vector<std::string>& recognised, const std::vector<std::string>& rescored) {
    int pipe[2];
    if (::pipe(pipe) != 0) return -1;
    // A process's peak does not fall again, so memory used by earlier tests would hide the growth
    // if it were measured in this process.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        long pages = 0;
        long resident = 0;
        std::ifstream("/proc/self/statm") >> pages >> resident;
        const long before = resident * ::sysconf(_SC_PAGESIZE);
        const std::size_t found = Boost::changes(recognised, rescored).size();
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        // ru_maxrss is in kilobytes on Linux. Finding no change counts as a failed measurement.
        long growth = found == 0 ? -1 : usage.ru_maxrss * 1024 - before;
        // _exit skips the exit handlers and does not flush output buffers copied from the parent,
        // so the child adds nothing to the test report.
        if (::write(pipe[1], &growth, sizeof growth) != sizeof growth) ::_exit(1);
        ::_exit(0);
    }
    ::close(pipe[1]);
    // The parent has closed its own write end, so if the child dies before writing, the read meets
    // the end of the pipe and the result is -1.
    long growth = -1;
    if (child < 0 || ::read(pipe[0], &growth, sizeof growth) != sizeof growth) growth = -1;
    ::close(pipe[0]);
    int status = 0;
    if (child > 0) ::waitpid(child, &status, 0);
    return growth;
}

// Two hours of speech at 150 words a minute against a rescoring that changed a word in every
// hundred. The whole table would take 2.6 GB; the sanitizer's shadow adds an eighth of what is
// allocated, so the bound separates the two forms in the sanitized build as well.
TEST(WhisperVocabularyBoostMemory, FindsTheChangesOfATwoHourTranscriptInLittleMemory) {
    std::mt19937 random(7);
    std::vector<std::string> recognised;
    std::uniform_int_distribution<int> pick(0, 2999);
    for (int index = 0; index < 2 * 60 * 150; ++index) recognised.push_back("w" + std::to_string(pick(random)));
    std::vector<std::string> rescored = recognised;
    // Words 50, 150 and so on become one that the w-numbers do not contain, which makes 180
    // separate changes among 18,000 words.
    for (std::size_t index = 50; index < rescored.size(); index += 100) rescored[index] = "Acme";

    const long growth = peakGrowthOfChanges(recognised, rescored);
    ASSERT_GE(growth, 0) << "the child process did not report its peak";
    RecordProperty("peakGrowthBytes", std::to_string(growth));
    EXPECT_LT(growth, 64L * 1024 * 1024);
}

TEST(WhisperVocabularyBoost, WritesInAnUncertainMisheardTermInTheVocabularysSpelling) {
    // The threshold of 0.9 is inclusive. corp stays at 0.95, so in the first two rows acne alone
    // makes the two-word change uncertain enough; in the third neither word does.
    const std::vector<std::pair<float, bool>> confidences{{0.5f, true}, {0.9f, true}, {0.95f, false}};
    for (auto [confidence, applied] : confidences) {
        SCOPED_TRACE(confidence);
        const auto words = spoken(
            {{"we", 0.99f}, {"met", 0.99f}, {"with", 0.99f}, {"acne", confidence}, {"corp", 0.95f}, {"today", 0.99f}});
        auto outcome = Boost::apply("we met with Acme Corp today", words, {"Acme Corp"}, 0.9f);
        ASSERT_EQ(outcome.has_value(), applied);
        if (!applied) continue;
        EXPECT_EQ(outcome->text, "we met with Acme Corp today");
        EXPECT_EQ(outcome->boostedTerms, (std::vector<std::string>{"Acme Corp"}));
        ASSERT_EQ(outcome->applied.size(), 1u);
        EXPECT_EQ(outcome->applied[0].replacement, (std::vector<std::string>{"Acme", "Corp"}));
        EXPECT_EQ(outcome->applied[0].original.size(), 2u);
    }
}

TEST(WhisperVocabularyBoost, RefusesChangesThatAreTooLargeOrMeaningless) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, float>> words;
        std::string rescored;
    };
    // A confidence of 0.1 is well under the threshold, so those rows are refused for the size or
    // content of the change. The insertion has no recognised word to doubt, and both of its
    // neighbours are at 0.99.
    const Case cases[] = {
        {"only common words", {{"the", 0.1f}, {"plan", 0.99f}}, "The plan"},
        {"four words replaced", {{"aa", 0.1f}, {"bb", 0.1f}, {"cc", 0.1f}, {"dd", 0.1f}, {"end", 0.99f}}, "Acme end"},
        {"one word by five", {{"acne", 0.1f}, {"end", 0.99f}}, "a b c d e end"},
        {"a deletion", {{"acne", 0.1f}, {"end", 0.99f}}, "end"},
        {"an insertion", {{"acne", 0.99f}, {"end", 0.99f}}, "acne Acme end"},
        {"punctuation only", {{"acne", 0.1f}, {"end", 0.99f}}, "\u2014 end"},
    };
    for (const Case& item : cases) {
        EXPECT_FALSE(Boost::apply(item.rescored, spoken(item.words), {"Acme"}, 0.9f).has_value()) << item.name;
    }
}

TEST(WhisperVocabularyBoost, CarriesTheTrailingMarkAndSpreadsTheTime) {
    std::vector<BoostedWord> words{{"acne.", 10.0, 11.0, 0.5f}};
    auto outcome = Boost::apply("Acme Corp", words, {}, 0.9f);
    ASSERT_TRUE(outcome.has_value());
    // The full stop of the old word moves to the last new one, the second of speech is shared
    // equally, and words written in get confidence 1.0. The record of the change, checked next,
    // leaves the full stop out.
    EXPECT_EQ(outcome->words, (std::vector<BoostedWord>{{"Acme", 10.0, 10.5, 1.0f}, {"Corp.", 10.5, 11.0, 1.0f}}));
    EXPECT_EQ(outcome->applied[0].replacement, (std::vector<std::string>{"Acme", "Corp"}));
    EXPECT_EQ(outcome->boostedTerms, (std::vector<std::string>{"Acme Corp"}));

    // A span whose end lies before its start collapses to its start.
    std::vector<BoostedWord> inverted{{"acne", 5.0, 4.0, 0.5f}};
    outcome = Boost::apply("Acme", inverted, {"Acme"}, 0.9f);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->words, (std::vector<BoostedWord>{{"Acme", 5.0, 5.0, 1.0f}}));
}

TEST(WhisperVocabularyBoost, NamesATermWrittenInTwiceOnce) {
    const auto words = spoken({{"acne", 0.4f}, {"and", 0.99f}, {"akme", 0.4f}});
    auto outcome = Boost::apply("Acme and ACME", words, {}, 0.9f);
    ASSERT_TRUE(outcome.has_value());
    // Both spellings have the key acme, so the first stands for the two. The changes themselves
    // are parted by the matching word between them and are recorded separately.
    EXPECT_EQ(outcome->boostedTerms, (std::vector<std::string>{"Acme"}));
    EXPECT_EQ(outcome->applied.size(), 2u);
}

TEST(WhisperVocabularyBoost, KeysIgnoreCaseAndSurroundingPunctuation) {
    // Marks and white space go from both ends, so text made of marks alone has an empty key.
    EXPECT_EQ(Boost::key("  «Acme»,\t"), "acme");
    EXPECT_EQ(Boost::key("..."), "");
    EXPECT_EQ(Boost::commonWords().size(), 110u);
}

}  // namespace
}  // namespace nolt
