#include "core/json/JSONDocument.h"
#include "core/json/JSONMemberTable.h"
#include "core/json/JSONObject.h"
#include "JSONPrinters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nolt {
namespace {

// An object of `count` members "k0", "k1", ... holding their index, then `extra` written as is.
std::string numberedObject(int count, const std::string& extra = "") {
    std::string text = "{";
    for (int i = 0; i < count; ++i)
        text += (i > 0 ? "," : "") + ("\"k" + std::to_string(i) + "\":" + std::to_string(i));
    if (!extra.empty()) text += (count > 0 ? "," : "") + extra;
    return text + "}";
}

// Every lookup of the table gives what the object's own lookup gives: the same first member of
// a repeated key, null as a member, nothing for an absent key; whether the object is scanned
// (small, or of thousands of members) or tabled.
TEST(JSONMemberTableTest, FindsWhatTheObjectFinds) {
    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"empty", "{}"},
        {"small", numberedObject(3)},
        {"small with a repeat and a null", numberedObject(3, R"("k1":"again","nil":null)")},
        {"just below the table", numberedObject(11)},
        {"tabled", numberedObject(40)},
        {"tabled with repeats", numberedObject(30, R"("k4":"second","k29":{"a":1},"":1,"":2,"nil":null,"nil":3)")},
        {"tabled with nested objects", numberedObject(20, R"("inner":{"k1":"deep","k2":[1,2]},"list":[{"k3":0}])")},
        {"too many to table", numberedObject(5000, R"("k7":"second")")},
    };
    std::vector<std::string> keys = {"", "nil", "inner", "list", "absent", "k", "K1", "k1 ", "k10000"};
    for (int i = 0; i < 5000; i += (i < 50 ? 1 : 97)) keys.push_back("k" + std::to_string(i));
    for (const Case& c : cases) {
        const std::expected<JSONDocument, JSONError> document = JSONDocument::parse(c.text);
        ASSERT_TRUE(document) << c.name;
        const JSONObject object = *document->root().object();
        const JSONMemberTable table(object);
        for (const std::string& key : keys) {
            const std::optional<JSONElement> expected = object.find(key);
            const std::optional<JSONElement> found = table.find(key);
            ASSERT_EQ(found.has_value(), expected.has_value()) << c.name << ": " << key;
            if (expected) {
                EXPECT_EQ(found->toValue(), expected->toValue()) << c.name << ": " << key;
            }
        }
    }
}

TEST(JSONMemberTableTest, ARepeatedKeyGivesItsFirstMember) {
    const std::expected<JSONDocument, JSONError> document =
        JSONDocument::parse(numberedObject(30, R"("k4":"second","twice":1,"twice":2)"));
    ASSERT_TRUE(document);
    const JSONMemberTable table(*document->root().object());
    EXPECT_EQ(table.find("k4")->toValue(), JSONValue(4.0));
    EXPECT_EQ(table.find("twice")->toValue(), JSONValue(1.0));
}

}  // namespace
}  // namespace nolt
