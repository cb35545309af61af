/*
 * Pins down how a JSON value is read, compared, looked into and written. Parsing keeps the
 * spelling of a number as its kind, while integer() also accepts a whole number written with a
 * fraction or exponent. Writing gives one line with sorted keys, which the exact answer texts of
 * the server depend on.
 */
#include "core/assistant/MCPValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nolt {
namespace {

TEST(MCPValue, ReadsNumbersByTheirSpelling) {
    struct Case {
        const char* json;
        MCPValue::Kind kind;
        std::optional<std::int64_t> integer;
    };
    // A number with a fraction or exponent converts only if it is whole and below 1e15 in size:
    // 999999999999999.0 does, while 1e15 and -1e15 give nothing.
    const Case cases[] = {
        {"5", MCPValue::Kind::integer, 5},
        {"5.0", MCPValue::Kind::number, 5},
        {"5.5", MCPValue::Kind::number, std::nullopt},
        {"5e0", MCPValue::Kind::number, 5},
        {"999999999999999.0", MCPValue::Kind::number, 999999999999999},
        {"1e15", MCPValue::Kind::number, std::nullopt},
        {"-1e15", MCPValue::Kind::number, std::nullopt},
        {"true", MCPValue::Kind::boolean, std::nullopt},
        {"\"7\"", MCPValue::Kind::string, std::nullopt},
        {"null", MCPValue::Kind::null, std::nullopt},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.json);
        const auto value = MCPValue::parse(testCase.json);
        ASSERT_TRUE(value);
        EXPECT_EQ(value->kind(), testCase.kind);
        EXPECT_EQ(value->integer(), testCase.integer);
    }
    // Numbers are not read as truth values: 1 is not true.
    EXPECT_EQ(MCPValue(1).boolean(), std::nullopt);
    EXPECT_EQ(MCPValue::parse("true")->boolean(), true);
}

// Kind is part of equality, so 1 and 1.0 differ although integer() gives 1 for both. The order of
// object keys does not matter, and of two equal keys the later one wins.
TEST(MCPValue, EqualityKeepsIntegersDoublesAndBooleansApart) {
    EXPECT_NE(MCPValue(1), MCPValue(1.0));
    EXPECT_NE(MCPValue(true), MCPValue(1));
    EXPECT_EQ(*MCPValue::parse(R"({"b":[1,2.5],"a":null})"),
              MCPValue::object({{"a", nullptr}, {"b", MCPValue::array({1, 2.5})}}));
    EXPECT_EQ(MCPValue::object({{"k", 1}, {"k", "later"}}), MCPValue::object({{"k", "later"}}));
}

// Arrays, strings and absent keys give a null pointer instead of failing, so callers must check
// before they follow it.
TEST(MCPValue, SubscriptAnswersOnlyForObjectMembers) {
    EXPECT_EQ(MCPValue::array({1})["0"], nullptr);
    EXPECT_EQ(MCPValue("text")["text"], nullptr);
    EXPECT_EQ(MCPValue(MCPValue::Object())["a"], nullptr);
    ASSERT_NE(MCPValue::object({{"a", 2}})["a"], nullptr);
    EXPECT_EQ(MCPValue::object({{"a", 2}})["a"]->integer(), 2);
}

TEST(MCPValue, SerializesOneCompactSortedLine) {
    EXPECT_EQ(MCPValue::object({{"b", 1}, {"a", "x/y"}}).serialized(), R"({"a":"x/y","b":1})");
    EXPECT_EQ(MCPValue("line\nbreak").serialized(), R"("line\nbreak")");
    // JSON has no spelling for NaN or infinity; 0 keeps the line readable for any parser.
    EXPECT_EQ(MCPValue(std::nan("")).serialized(), "0");
    EXPECT_EQ(MCPValue(std::numeric_limits<double>::infinity()).serialized(), "0");
    EXPECT_EQ(MCPValue().serialized(), "null");
    EXPECT_EQ(MCPValue(0.5).serialized(), "0.5");
    // A text the writer refuses makes the whole value null rather than a broken line.
    EXPECT_EQ(MCPValue::array({MCPValue(std::string("\xff"))}).serialized(), "null");
}

// An empty text is refused as well, not read as null.
TEST(MCPValue, RefusesWhatIsNotJSON) {
    for (const char* text : {"", "{", "[1,]", "tru", "{\"a\" 1}"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(MCPValue::parse(text));
    }
}

}  // namespace
}  // namespace nolt
