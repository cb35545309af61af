/*
 * Checks locale-aware comparison of names: digit runs by value, case and accent sensitivity, the
 * letter order of different languages, and use from several threads. The order tests pass a
 * collator to the standard sort as its less-than predicate, while the sensitivity tests ask for
 * equality directly.
 */
#include "core/text/Collator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace nolt {
namespace {

// The sort must be stable, because names the collator treats as equal would otherwise come out in
// an unspecified order. The names are taken by value, so the caller's list is not changed.
std::vector<std::string> sorted(std::vector<std::string> names, const Collator& collator) {
    std::stable_sort(names.begin(), names.end(), collator);
    return names;
}

TEST(Collator, FileBrowserOrderComparesDigitRunsByValue) {
    const Collator order = Collator::fileBrowserOrder("en_US");
    using Names = std::vector<std::string>;
    EXPECT_EQ(sorted({"Folder 10", "Alpha", "folder 9"}, order), (Names{"Alpha", "folder 9", "Folder 10"}));
    EXPECT_EQ(sorted({"Folder 10", "folder 2", "Archive"}, order), (Names{"Archive", "folder 2", "Folder 10"}));
    // The Arabic-Indic digit two also counts by its value and sorts between 1 and 10.
    EXPECT_EQ(sorted({"file 10", "file \u0662", "file 1"}, order), (Names{"file 1", "file \u0662", "file 10"}));
    // Names equal but for case keep their order: the sort is stable and the comparison ignores case.
    EXPECT_EQ(sorted({"beta", "Alpha", "BETA", "Beta"}, order), (Names{"Alpha", "beta", "BETA", "Beta"}));
}

TEST(Collator, CaseInsensitiveComparisonStillSeesAccents) {
    const Collator english = Collator::caseInsensitive("en_US");
    EXPECT_TRUE(english.equal("Airpods", "AIRPODS"));
    // A precomposed é equals e followed by a combining acute, so the two spellings of an accent do
    // not count as a difference.
    EXPECT_TRUE(english.equal("Caf\u00E9", "CAFE\u0301"));
    EXPECT_FALSE(english.equal("caf\u00E9", "cafe"));
    EXPECT_TRUE(english.compare("apple", "Banana") < 0);
    // Default options distinguish case. Primary strength, used below, goes the other way and
    // ignores accents as well as case.
    const Collator exact("en_US", {});
    EXPECT_FALSE(exact.equal("Airpods", "AIRPODS"));
    const Collator primary("en_US", {.strength = Collator::Strength::primary});
    EXPECT_TRUE(primary.equal("caf\u00E9", "CAFE"));
}

TEST(Collator, FollowsTheLocale) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(sorted({"\u00F6l", "zebra"}, Collator::caseInsensitive("de_DE")), (Names{"\u00F6l", "zebra"}));
    // Swedish places ö after z, whereas German sorts it with o. The locale is accepted with a
    // hyphen as well as with an underscore.
    EXPECT_EQ(sorted({"\u00F6l", "zebra"}, Collator::caseInsensitive("sv-SE")), (Names{"zebra", "\u00F6l"}));
    // An unknown locale falls back to the root order instead of failing.
    EXPECT_EQ(sorted({"b", "A"}, Collator::caseInsensitive("qq_ZZ")), (Names{"A", "b"}));
}

TEST(Collator, CopiesServeOtherThreads) {
    const Collator original = Collator::fileBrowserOrder("en_US");
    // Sized before the threads start, so the vector never reallocates under them. Each thread
    // writes only its own element, and therefore no lock is needed.
    std::vector<std::string> results(4);
    std::vector<std::thread> threads;
    for (std::size_t index = 0; index < results.size(); ++index) {
        // The collator and the index are captured by value: each thread compares with its own
        // copy, and the loop may advance the index before the thread runs.
        threads.emplace_back([copy = original, &results, index] {
            results[index] = sorted({"item 10", "Item 9", "item 100"}, copy).front();
        });
    }
    // Joining makes the results visible to this thread, and a thread destroyed while still
    // joinable would terminate the program.
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const std::string& first : results) {
        EXPECT_EQ(first, "Item 9");
    }
}

}  // namespace
}  // namespace nolt
