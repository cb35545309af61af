/*
 * Checks how a single tag is cleaned and shortened, and how a list of tags is then reduced to one
 * spelling per key.
 */
#include "core/model/MeetingTags.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

TEST(MeetingTagsTest, OneTag) {
    struct Case {
        const char* tag;
        std::optional<std::string> normalized;
    };
    // Inner runs of whitespace, line breaks included, become one space; a tag with nothing left
    // gives no value.
    const std::vector<Case> cases = {
        {"  #Roadmap  ", "Roadmap"},
        {"\n## \tQ3  planning\r\nreview ", "Q3 planning review"},
        {"#\n#x", "#x"},  // after a "#", only spaces are trimmed: the line break stops the loop
        {"   ", std::nullopt},
        {"###", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MeetingTags::normalize(std::string_view(c.tag)), c.normalized) << c.tag;
    }
    const std::string longTag(70, 'x');
    EXPECT_EQ(MeetingTags::normalize(std::string_view(longTag)), std::string(60, 'x'));
}

TEST(MeetingTagsTest, ListKeepsTheFirstSpellingOfEachKey) {
    // Keys ignore case and accents, so "CAFÉ" and "cafe" fall to the earlier "Café"; the empty tag
    // is dropped.
    EXPECT_EQ(
        MeetingTags::normalize(std::vector<std::string>{" #Café ", "CAFÉ", "cafe", "Ünïcode", "unicode", "", "b"}),
        (std::vector<std::string>{"Café", "Ünïcode", "b"}));
    EXPECT_EQ(MeetingTags::key("Café"), MeetingTags::key("CAFE"));
}

}  // namespace
}  // namespace nolt
