/*
 * Checks how a passage's text becomes subtitle cues and how cues become SRT and WebVTT files.
 * passageCues wraps words into lines, groups the lines into cues and shares out the passage's time
 * by character count; the two writers then format finished cues. The writer tests build their cues
 * by hand, so they also cover times and texts that the wrapping would not give. An unusable time
 * range yields no cues in the first step but an error in the second.
 */
#include "core/transcript/TranscriptSubtitles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace nolt {
namespace {

using TranscriptSubtitles::Cue;
using TranscriptSubtitles::passageCues;

constexpr double kInfiniteTime = std::numeric_limits<double>::infinity();
constexpr double kUndefinedTime = std::numeric_limits<double>::quiet_NaN();

std::string word(std::size_t characters, char letter = 'a') { return std::string(characters, letter); }

// A text whose words each fill a line of their own, of these lengths.
std::string linesOf(std::initializer_list<std::size_t> lengths) {
    // This holds only if neighbouring words cannot share a line, so two adjacent lengths must add
    // up to at least 42: with the space between them they then exceed the limit. Each word gets
    // its own letter.
    std::string text;
    char letter = 'a';
    for (const std::size_t length : lengths) {
        if (!text.empty()) {
            text += ' ';
        }
        text += word(length, letter++);
    }
    return text;
}

std::vector<std::size_t> lineCounts(const std::vector<Cue>& cues) {
    std::vector<std::size_t> counts;
    for (const Cue& cue : cues) {
        counts.push_back(cue.lines.size());
    }
    return counts;
}

TEST(TranscriptSubtitles, WrapsWordsIntoLinesOfFortyTwoCharacters) {
    // 20 characters in 3 s: one cue, one line.
    EXPECT_EQ(passageCues("Ship it  on\nMonday!", 12, 3, "Ana"),
              (std::vector<Cue>{{12, 15, "Ana", {"Ship it on Monday!"}}}));
    // Lines fill up to exactly 42 characters; a 50-character word stands alone.
    const auto cues = passageCues(word(20) + " " + word(21) + " x " + word(50) + " \u00E9\u00E9", 0, 10, {});
    ASSERT_EQ(cues.size(), 2u);
    EXPECT_EQ(cues[0].lines, (std::vector<std::string>{word(20) + " " + word(21), "x"}));
    EXPECT_EQ(cues[1].lines, (std::vector<std::string>{word(50), "\u00E9\u00E9"}));
    EXPECT_TRUE(passageCues(" \n\t", 0, 3, {}).empty());
}

TEST(TranscriptSubtitles, SpreadsALongPassageOverCuesOfAtMostTwoLines) {
    struct Case {
        double duration;
        std::size_t lines;
        std::vector<std::size_t> cueLines;
    };
    // The number of cues is the larger of the two counts, by time and by lines, but at most the
    // number of lines. 7.5 s asks for two cues and gets them from two lines; 30 s asks for five
    // but has one line. When lines do not divide evenly, earlier cues take the extra ones: five
    // lines in three cues give 2, 2, 1.
    const std::vector<Case> cases = {
        {20, 3, {1, 1, 1}},  // ceil(19.999 / 7) = 3 cues by time
        {7.001, 2, {2}},        {7.5, 2, {1, 1}}, {14.5, 3, {1, 1, 1}}, {30, 1, {1}},  // never more cues than lines
        {5, 5, {2, 2, 1}},                                                             // ceil(5 / 2) = 3 cues by lines
        {100, 4, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        std::string text;
        for (std::size_t i = 0; i < c.lines; ++i) {
            // Two words of 30 characters need 61 with their space, so each makes one line.
            text += word(30) + " ";
        }
        EXPECT_EQ(lineCounts(passageCues(text, 0, c.duration, {})), c.cueLines) << c.duration << " s, " << c.lines;
    }
}

TEST(TranscriptSubtitles, TimesCuesInProportionToTheirCharacters) {
    // 20 s ask for three cues, one per line. Of 100 characters the first line has 40, so it gets
    // 40/100 of 20 s, that is 8 s, and the others get 6 s each.
    const auto cues = passageCues(linesOf({40, 30, 30}), 100, 20, "Ana");
    ASSERT_EQ(cues.size(), 3u);
    EXPECT_EQ(cues[0].start, 100);
    EXPECT_EQ(cues[0].end, 108);
    EXPECT_EQ(cues[1].start, 108);
    EXPECT_EQ(cues[1].end, 114);
    EXPECT_EQ(cues[2].start, 114);
    EXPECT_EQ(cues[2].end, 120);
    EXPECT_EQ(cues[2].speaker, "Ana");
    // The last cue ends exactly at the passage's end, however the shares round.
    const auto thirds = passageCues(linesOf({30, 30, 30}), 0.1, 20.3, {});
    // Exact equality on purpose: summing three rounded shares could miss this value by a last
    // digit.
    EXPECT_EQ(thirds.back().end, 0.1 + 20.3);
}

TEST(TranscriptSubtitles, GivesNoCuesForAnUnusableRange) {
    for (const double duration : {0.0, -1.0, kUndefinedTime}) {
        EXPECT_TRUE(passageCues("words", 5, duration, {}).empty()) << duration;
    }
    EXPECT_TRUE(passageCues("words", -1, 2, {}).empty());
    // 1e16 s are 1e19 ms, more than a signed 64-bit integer can hold.
    EXPECT_TRUE(passageCues("words", 1e16, 2, {}).empty());  // beyond whole milliseconds
}

TEST(TranscriptSubtitles, WritesSRT) {
    // 3725.5 s is 1 h, 2 min and 5.5 s. The second cue lasts 0.4 ms, so both its times print
    // alike, yet it is accepted because its end is later before rounding. Hours simply grow to
    // three digits, and the speaker stands before the first line only.
    const std::vector<Cue> cues = {{3725.5, 3727, "Ana", {"a < b & c", "second"}}, {360'000, 360'000.0004, {}, {"x"}}};
    EXPECT_EQ(TranscriptSubtitles::srt(cues),
              "1\n"
              "01:02:05,500 --> 01:02:07,000\n"
              "Ana: a < b & c\n"
              "second\n"
              "\n"
              "2\n"
              "100:00:00,000 --> 100:00:00,000\n"
              "x\n");
    EXPECT_EQ(TranscriptSubtitles::srt({}), "");
}

TEST(TranscriptSubtitles, WritesWebVTTWithEntitiesAndVoiceTags) {
    // The name is escaped like the text, since a bare ">" would close the voice tag early. The tag
    // spans all lines of the cue, and a cue without a speaker gets none.
    const std::vector<Cue> cues = {{3725.5, 3727, "Ana <&>", {"a < b & c", "x > y"}}, {4, 5, {}, {"plain"}}};
    EXPECT_EQ(TranscriptSubtitles::vtt(cues),
              "WEBVTT\n\n"
              "1\n"
              "01:02:05.500 --> 01:02:07.000\n"
              "<v Ana &lt;&amp;&gt;>a &lt; b &amp; c\n"
              "x &gt; y</v>\n"
              "\n"
              "2\n"
              "00:00:04.000 --> 00:00:05.000\n"
              "plain\n");
    // Even without cues the header is written, as a WebVTT file must begin with it.
    EXPECT_EQ(TranscriptSubtitles::vtt({}), "WEBVTT\n");
}

TEST(TranscriptSubtitles, KeepsNamesAndTextsFromBreakingTheCueStructure) {
    // A blank line ends a cue in both formats, so each line break character inside a name or line
    // becomes one space ("\r\n" gives two) and empty lines are left out. An arrow in the text
    // could pass for a timing line: SRT gets a different arrow character, while WebVTT's escaping
    // of ">" already breaks it up.
    const std::vector<Cue> cues = {{1, 2, "Ana\n\nB\u2028ob", {"00:00:01,000 --> 00:00:09,000", "", "a\r\nb"}}};
    EXPECT_EQ(TranscriptSubtitles::srt(cues),
              "1\n"
              "00:00:01,000 --> 00:00:02,000\n"
              "Ana  B ob: 00:00:01,000 \u2192 00:00:09,000\n"
              "a  b\n");
    EXPECT_EQ(TranscriptSubtitles::vtt(cues),
              "WEBVTT\n\n"
              "1\n"
              "00:00:01.000 --> 00:00:02.000\n"
              "<v Ana  B ob>00:00:01,000 --&gt; 00:00:09,000\n"
              "a  b</v>\n");
}

TEST(TranscriptSubtitles, RefusesCuesWithUnusableTimes) {
    const TranscriptSubtitles::ExportError invalid{};
    // An end equal to the start is refused too, as are infinite and undefined times.
    for (const Cue& bad : std::vector<Cue>{{-1, 2, {}, {"x"}},
                                           {2, 2, {}, {"x"}},
                                           {3, 2, {}, {"x"}},
                                           {0, kInfiniteTime, {}, {"x"}},
                                           {kUndefinedTime, 1, {}, {"x"}},
                                           {0, 1e16, {}, {"x"}}}) {
        // The bad cue follows a good one, so the test shows that one unusable cue fails the whole
        // export instead of being skipped.
        const std::vector<Cue> cues = {{0, 1, {}, {"fine"}}, bad};
        EXPECT_EQ(TranscriptSubtitles::srt(cues), std::unexpected(invalid)) << bad.start << " " << bad.end;
        EXPECT_EQ(TranscriptSubtitles::vtt(cues), std::unexpected(invalid)) << bad.start << " " << bad.end;
    }
    EXPECT_EQ(invalid.message(),
              "Some transcript passages have unavailable or invalid timing. Review their times before exporting "
              "subtitles. No subtitle file was written.");
}

}  // namespace
}  // namespace nolt
