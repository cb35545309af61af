/*
 * Checks how JSONValue reports its kind, compares with other values and behaves when copied. The
 * first two tests run tables of cases, one asking every typed accessor about every value and one
 * comparing each pair in both directions. The copy test edits a nested value through the pointers
 * those accessors return and then looks at both the copy and its source.
 */
#include "core/json/JSONValue.h"
#include "JSONPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace nolt {
namespace {

TEST(JSONValueTest, EachConstructionGivesItsKind) {
    struct Case {
        JSONValue value;
        JSONKind kind;
    };
    // Integers and doubles share one kind, so 7, 2.5 and 2^60 all report number. The plain literal
    // matters as a case of its own: a const char* converts to bool by a built-in conversion, yet
    // it has to become a string.
    const std::vector<Case> cases = {
        {JSONValue("text"), JSONKind::string},
        {JSONValue(std::string("text")), JSONKind::string},
        {JSONValue(std::string_view("text")), JSONKind::string},
        {JSONValue(2.5), JSONKind::number},
        {JSONValue(7), JSONKind::number},
        {JSONValue(std::int64_t{1} << 60), JSONKind::number},
        {JSONValue(false), JSONKind::boolean},
        {JSONValue(JSONValue::Object{}), JSONKind::object},
        {JSONValue(JSONValue::Array{}), JSONKind::array},
        {JSONValue(), JSONKind::null},
        {JSONValue(nullptr), JSONKind::null},
    };
    // Each accessor must answer for its own kind and no other. For JSONValue(false) the boolean
    // accessor has to hold a value even though that value is false, which is why has_value() is
    // compared and not the content.
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.kind(), c.kind);
        EXPECT_EQ(c.value.isNull(), c.kind == JSONKind::null);
        EXPECT_EQ(c.value.string() != nullptr, c.kind == JSONKind::string);
        EXPECT_EQ(c.value.number().has_value(), c.kind == JSONKind::number);
        EXPECT_EQ(c.value.boolean().has_value(), c.kind == JSONKind::boolean);
        EXPECT_EQ(c.value.object() != nullptr, c.kind == JSONKind::object);
        EXPECT_EQ(c.value.array() != nullptr, c.kind == JSONKind::array);
    }
}

TEST(JSONValueTest, EqualityFollowsTheValueNotTheSpelling) {
    struct Case {
        const char* name;
        JSONValue a;
        JSONValue b;
        bool equal;
    };
    // The integer 9007199254740993 is 2^53 + 1, which no double can hold, so it compares equal to
    // 2^53. Kinds do not mix: true differs from 1 and empty text from null. A member holding null
    // still counts as a member, so {"a":1} differs from {"a":1,"b":null}.
    const std::vector<Case> cases = {
        {"integer and double", JSONValue(1), JSONValue(1.0), true},
        {"zero and negative zero", JSONValue(0), JSONValue(-0.0), true},
        {"beyond 2^53 rounds to the same double", JSONValue(std::int64_t{9007199254740993}),
         JSONValue(9007199254740992.0), true},
        {"true and one", JSONValue(true), JSONValue(1), false},
        {"false and zero", JSONValue(false), JSONValue(0), false},
        {"text and number", JSONValue("1"), JSONValue(1), false},
        {"empty text and null", JSONValue(""), JSONValue(), false},
        {"null and null", JSONValue(), JSONValue(nullptr), true},
        {"empty list and empty object", JSONValue(JSONValue::Array{}), JSONValue(JSONValue::Object{}), false},
        {"list order matters", JSONValue(JSONValue::Array{1, 2}), JSONValue(JSONValue::Array{2, 1}), false},
        {"list length matters", JSONValue(JSONValue::Array{1}), JSONValue(JSONValue::Array{1, 1}), false},
        {"object key order does not matter",
         JSONValue(JSONValue::Object{{"a", 1}, {"b", JSONValue::Array{true, nullptr}}}),
         JSONValue(JSONValue::Object{{"b", JSONValue::Array{true, nullptr}}, {"a", 1.0}}), true},
        {"object with another value", JSONValue(JSONValue::Object{{"a", 1}}), JSONValue(JSONValue::Object{{"a", "1"}}),
         false},
        {"object with an extra key", JSONValue(JSONValue::Object{{"a", 1}}),
         JSONValue(JSONValue::Object{{"a", 1}, {"b", nullptr}}), false},
        {"object keys are case-sensitive", JSONValue(JSONValue::Object{{"a", 1}}),
         JSONValue(JSONValue::Object{{"A", 1}}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.name;
        // Compared the other way round as well, since a comparison that walked only the left
        // side's keys would overlook an extra key on the right.
        EXPECT_EQ(c.b == c.a, c.equal) << c.name;
    }
}

// Follows the floating-point rule for NaN, so a value that contains one cannot be checked by
// equality with another NaN.
TEST(JSONValueTest, NotANumberNeverEqualsItself) { EXPECT_NE(JSONValue(std::nan("")), JSONValue(std::nan(""))); }

TEST(JSONValueTest, CopiesAreDeepAndEditableThroughTypedAccess) {
    JSONValue original(JSONValue::Object{{"list", JSONValue::Array{"a"}}});
    JSONValue copy = original;
    // The accessors point into the value itself, so these edits land in copy: its list grows to
    // ["a","b"], then its first text becomes "az".
    copy.object()->at("list").array()->push_back("b");
    copy.object()->at("list").array()->front().string()->append("z");

    // If the two values shared their list, the "b" or the "az" would show up here.
    EXPECT_EQ(original, JSONValue(JSONValue::Object{{"list", JSONValue::Array{"a"}}}));
    EXPECT_EQ(copy, JSONValue(JSONValue::Object{{"list", JSONValue::Array{"az", "b"}}}));
}

}  // namespace
}  // namespace nolt
