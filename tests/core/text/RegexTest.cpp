/*
 * Pins down how regular expressions behave on UTF-8 text: compiling gives either a pattern or an
 * error, and matches come back as byte ranges that are read against the searched text. Patterns
 * expected to be good go through one helper, while bad ones call compile directly so that the
 * error can be inspected. Compiled patterns are held const and reused across searches,
 * replacements and threads.
 */
#include "core/text/Regex.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace nolt {
namespace {

// Prints the pattern on failure, because the reported line is the one in here and not the
// caller's.
Regex compiled(std::string_view pattern, Regex::Options options = {}) {
    auto regex = Regex::compile(pattern, options);
    EXPECT_TRUE(regex.has_value()) << pattern;
    return *regex;
}

TEST(Regex, ReportsABadPatternClearly) {
    const auto regex = Regex::compile("owner: (\\w+");
    ASSERT_FALSE(regex.has_value());
    EXPECT_EQ(regex.error().pattern, "owner: (\\w+");
    EXPECT_EQ(regex.error().reason, "mismatched paren");
    // The pattern is eleven characters long, so position 11 is its end, where the closing
    // parenthesis was still awaited.
    EXPECT_EQ(regex.error().message(),
              "The regular expression \u201cowner: (\\w+\u201d is not valid: mismatched paren (at position 11).");
    EXPECT_FALSE(Regex::compile("[a-").has_value());
    EXPECT_FALSE(Regex::compile("\\p{NoSuchProperty}").has_value());
}

TEST(Regex, FindsMatchesWithByteRangesAndGroups) {
    const Regex citation = compiled("\\[([0-9]+)\\]");
    const std::string text = "Caf\u00E9 [1], [23] and [x] [\u0663]";
    const std::vector<Regex::Match> matches = citation.allMatches(text);
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].range(), (TextRange{6, 9}));
    EXPECT_EQ(matches[0].group(1)->of(text), "1");
    EXPECT_EQ(matches[1].range().of(text), "[23]");
    // Asking for a group the pattern does not have gives nullopt rather than an error.
    EXPECT_EQ(matches[1].group(2), std::nullopt);

    const Regex either = compiled("(a)|(b)");
    const auto match = either.firstMatch("xb");
    ASSERT_TRUE(match.has_value());
    EXPECT_EQ(match->group(1), std::nullopt);  // took no part in the match
    EXPECT_EQ(match->group(2), (TextRange{1, 2}));
    EXPECT_FALSE(either.firstMatch("xyz").has_value());
}

TEST(Regex, SupportsPropertyClassesLookBehindAndCaseFlags) {
    const std::string name = "\u00C5sa";
    // The look-arounds refuse a letter on either side without consuming it: "K" before the name
    // and "s" after it each prevent a match.
    const Regex owner = compiled("(?i)(?<![\\p{L}])" + Regex::escaped(name) + "(?![\\p{L}])");
    EXPECT_TRUE(owner.isFound("Ask \u00E5SA about it"));
    EXPECT_FALSE(owner.isFound("Ask K\u00E5sa about it"));
    EXPECT_FALSE(owner.isFound("\u00C5sas"));

    const Regex cue = compiled("not found", {.caseInsensitive = true});
    EXPECT_TRUE(cue.isFound("It was NOT FOUND."));
    EXPECT_FALSE(compiled("not found").isFound("It was NOT FOUND."));

    const Regex listItem = compiled("^([-*+]|[0-9]+[.)])\\s+");
    EXPECT_TRUE(listItem.isFound("12) Ship"));
    // The marker "-" matches, but \s+ needs at least one blank after it.
    EXPECT_FALSE(listItem.isFound("-Ship"));
    EXPECT_TRUE(compiled("[A-Za-z0-9_.]+").matchesWhole("engine_v2.1"));
    EXPECT_FALSE(compiled("[A-Za-z0-9_.]+").matchesWhole("engine v2"));
}

TEST(Regex, EscapedTextMatchesOnlyItself) {
    // "\\E" and "a\\Eb\\Q" would break an escape that merely wraps the text in \Q and \E.
    const std::vector<std::string> literals = {
        ".*",    "a+b?", "(x)|[y]",           "$1 \\1",      "\\E",   "a\\Eb\\Q", "\\",
        "^{2}$", "",     "\u00E9 \U0001F600", "line\nbreak", "(?i)A",
    };
    for (const std::string& literal : literals) {
        const Regex regex = compiled(Regex::escaped(literal));
        EXPECT_TRUE(regex.matchesWhole(literal)) << literal;
        EXPECT_FALSE(regex.matchesWhole(literal + "x")) << literal;
    }
    // Were "(?i)" left active, the pattern would find the lower-case "a" here.
    EXPECT_FALSE(compiled(Regex::escaped("(?i)A")).isFound("(?i)a"));
}

TEST(Regex, ReplacementIsLiteral) {
    // The greedy .* runs from the first "(" to the last ")", so one match takes both remarks. The
    // $ keeps "(4B)" when more text follows.
    const Regex remark = compiled("\\s*\\(.*\\)$");
    EXPECT_EQ(remark.replacingAll("Qwen 3 (4B) (recommended)", ""), "Qwen 3");
    EXPECT_EQ(remark.replacingAll("Qwen (4B) local", ""), "Qwen (4B) local");
    const Regex word = compiled("(ana)", {.caseInsensitive = true});
    EXPECT_EQ(word.replacingAll("Ana and ana", "$1\\0"), "$1\\0 and $1\\0");
    EXPECT_EQ(word.replacingFirst("Ana and ana", "Bo"), "Bo and ana");
    EXPECT_EQ(word.replacingAll("nothing here", "Bo"), "nothing here");
    // "abc" has four empty matches: before each letter and at the end.
    EXPECT_EQ(compiled("x*").replacingAll("abc", "-"), "-a-b-c-");  // empty matches advance
}

TEST(Regex, OneCompiledPatternServesManyThreads) {
    const Regex digits = compiled("[0-9]+");
    // Sized before the threads start and not resized later, so each thread can write its own
    // element without a lock.
    std::vector<std::size_t> counts(4);
    std::vector<std::thread> threads;
    for (std::size_t index = 0; index < counts.size(); ++index) {
        threads.emplace_back([&digits, &counts, index] {
            for (int round = 0; round < 200; ++round) {
                // Three matches in each of 200 rounds make the 600 expected below.
                counts[index] += digits.allMatches("1 22 333").size();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const std::size_t count : counts) {
        EXPECT_EQ(count, 600u);
    }
}

}  // namespace
}  // namespace nolt
