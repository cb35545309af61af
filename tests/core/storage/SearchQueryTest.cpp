// The syntax of the library's search field.
#include "core/storage/SearchQuery.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

struct Case {
    const char* typed;
    // Fields left out of an initializer keep their defaults, so `{.text = "left"}` also demands
    // that no tag and no folder was found.
    SearchQuery expected;
};

// Filter keywords match in any case, but values keep theirs: `TAG:Finance` gives the tag
// "Finance". Tags accumulate, duplicates included, while a later folder replaces an earlier one. A
// filter with an empty value disappears without leaving text. Quotes group words only when a pair
// encloses them: an unclosed quote, or one in the middle of a word as in `a"b c"d`, stays in the
// text.
TEST(SearchQuery, SplitsWordsPhrasesAndFilters) {
    const Case cases[] = {
        {"", {}},
        {" \t\n\u2003", {}},
        {"budget \t review\nnext", {.text = "budget review next"}},
        {"launch \"next steps\" plan", {.text = "launch next steps plan"}},
        {"TAG:Finance", {.tags = {"Finance"}}},
        {"tag:\"product launch\"", {.tags = {"product launch"}}},
        {"folder:\"  Q3 planning \"", {.folder = "Q3 planning"}},
        {"\"tag:work\"", {.tags = {"work"}}},
        {"folder:a folder:b tag:x tag:x", {.tags = {"x", "x"}, .folder = "b"}},
        {"tag: folder: tag:\"\" folder:\"\" left", {.text = "left"}},
        {"tags:x Folder:Work", {.text = "tags:x", .folder = "Work"}},
        {"\"budget review", {.text = "\"budget review"}},
        {"a\"b c\"d", {.text = "a\"b c\"d"}},
        {"\"", {.text = "\""}},
        {"\"\" word", {.text = "word"}},
        {"\u201Cquoted\u201D words", {.text = "\u201Cquoted\u201D words"}},
        {"caf\u00E9 tag:Caf\u00E9\u0301x", {.text = "caf\u00E9", .tags = {"Caf\u00E9\u0301x"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const SearchQuery query = SearchQuery::parse(c.typed);
        EXPECT_EQ(query.text, c.expected.text);
        EXPECT_EQ(query.tags, c.expected.tags);
        EXPECT_EQ(query.folder, c.expected.folder);
    }
}

TEST(SearchQuery, TellsFiltersAndEmptiness) {
    EXPECT_TRUE(SearchQuery::parse("  ").isEmpty());
    EXPECT_FALSE(SearchQuery::parse("  ").hasFilters());
    EXPECT_FALSE(SearchQuery::parse("word").hasFilters());
    EXPECT_TRUE(SearchQuery::parse("folder:Work").hasFilters());
    // A filter without any words is enough to make a query count as not empty.
    EXPECT_FALSE(SearchQuery::parse("tag:x").isEmpty());
}

}  // namespace
}  // namespace nolt
