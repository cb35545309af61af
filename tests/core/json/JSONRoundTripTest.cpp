/*
 * Writes JSON values in each listed style, parses the text again and requires the result to equal
 * the value it came from. All written text goes back through reread, which turns a parse failure
 * into a recorded test failure, and both tests walk the shared style table kStyles. One test
 * starts from a fixture file, the other from values built in code.
 */
#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"

#include "support/TestSupport.h"
#include "JSONPrinters.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace nolt {
namespace {

// The name beside each style is printed when a comparison fails. The last entry is built in place:
// pretty is set and the other members keep their defaults.
const std::vector<std::pair<const char*, JSONStyle>> kStyles = {
    {"compact", JSONStyle::compact},
    {"compactSorted", JSONStyle::compactSorted},
    {"compactSortedPlainSlashes", JSONStyle::compactSortedPlainSlashes},
    {"prettySorted", JSONStyle::prettySorted},
    {"prettySortedPlainSlashes", JSONStyle::prettySortedPlainSlashes},
    {"pretty", JSONStyle{.pretty = true}},
};

JSONValue reread(const std::string& text) {
    const std::expected<JSONDocument, JSONError> document = JSONDocument::parse(text);
    if (!document) {
        ADD_FAILURE() << "cannot parse " << text << ": " << document.error().message();
        // The failure is already recorded; null only lets the caller go on without touching a
        // document that does not exist.
        return JSONValue();
    }
    return document->root().toValue();
}

TEST(JSONRoundTripTest, AMeetingShapedDocumentSurvivesEveryStyle) {
    const std::string text = test::readFile(test::fixturesDirectory() / "json" / "meeting-sample.json");
    const JSONValue original = reread(text);
    // A failed parse yields null, so requiring an object stops the test here instead of sending a
    // null through every style.
    ASSERT_EQ(original.kind(), JSONKind::object);

    for (const auto& [name, style] : kStyles) {
        const std::expected<std::string, JSONError> written = JSONWriter::write(original, style);
        ASSERT_TRUE(written.has_value()) << name << ": " << written.error().message();
        const JSONValue back = reread(*written);
        EXPECT_EQ(back, original) << name;
        // Equal values give identical bytes: what digests over written records rely on.
        EXPECT_EQ(JSONWriter::write(back, style), written) << name;
    }
}

TEST(JSONRoundTripTest, ValuesComeBackEqual) {
    // Equality is by value, not by spelling: -0.0 is written as 0 and still matches. The
    // control-character text passes its length, 12, because it ends in a NUL that a plain literal
    // would drop.
    const std::vector<JSONValue> values = {
        JSONValue(),
        JSONValue(false),
        JSONValue(0),
        JSONValue(-0.0),
        JSONValue(1e-7),
        JSONValue(1e21),
        JSONValue(9007199254740993.0),
        JSONValue(123456789.123456789),
        JSONValue(std::numeric_limits<double>::denorm_min()),
        JSONValue(std::numeric_limits<double>::max()),
        JSONValue(-std::numeric_limits<double>::max()),
        JSONValue(""),
        JSONValue(std::string("\"\\/\n\r\t\b\f\x01\x1f\x7f\0", 12)),
        JSONValue("\xf0\x9f\x98\x80 e\xcc\x81 \xe6\x97\xa5\xe6\x9c\xac"),
        JSONValue(JSONValue::Array{}),
        JSONValue(JSONValue::Object{}),
        JSONValue(JSONValue::Object{{"a/b", JSONValue::Array{1, "x", nullptr, JSONValue::Object{{"", true}}}},
                                    {"\xc3\xa9", JSONValue::Object{{"k", 0.1}}}}),
    };
    for (const JSONValue& value : values) {
        for (const auto& [name, style] : kStyles) {
            const std::expected<std::string, JSONError> written = JSONWriter::write(value, style);
            ASSERT_TRUE(written.has_value()) << name;
            EXPECT_EQ(reread(*written), value) << name << ": " << *written;
        }
    }
}

}  // namespace
}  // namespace nolt
