/*
 * Pins down the exact text JSONWriter produces, both through its streaming calls and through the
 * one-step write of a JSONValue. Most tests drive a fresh writer, end it with finish() and compare
 * the result with literal text or with what write gives for an equal value. Covered are layout,
 * key sorting, number spelling, string escaping and the errors for non-finite numbers and invalid
 * UTF-8. The last test breaks the required order of calls: inside an object a key comes before
 * each value, every begin has its matching end, and one top-level value is complete before
 * finish().
 */
#include "core/json/JSONWriter.h"
#include "core/base/UUID.h"
#include "JSONPrinters.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace nolt {
namespace {

using Code = JSONError::Code;

// A record written member by member in its own order ("title" before "audio"), with nested
// objects in both orders, slashes, non-ASCII keys and empty containers.
void writeSample(JSONWriter& writer) {
    // Leaves the writer with one complete top-level value, so the caller has only to call
    // finish(). Changing a member here means changing the literals of the exact-bytes test and the
    // JSONValue built in the streaming comparison too.
    writer.beginObject();
    writer.key("title");
    writer.string("Q3 / planning");
    writer.key("audio");
    writer.beginArray();
    writer.beginObject();
    writer.key("path");
    writer.string("audio/mic.m4a");
    writer.key("bytes");
    writer.integer(1024);
    writer.endObject();
    writer.number(0.5);
    writer.endArray();
    // These bytes are the UTF-8 form of the key that the expected literals spell with accented
    // letters, so the match relies on this source being read as UTF-8.
    writer.key("\xc3\xa9t\xc3\xa9");
    writer.boolean(true);
    writer.key("Zone");
    writer.null();
    writer.key("empty");
    writer.beginObject();
    writer.endObject();
    writer.key("none");
    writer.beginArray();
    writer.endArray();
    writer.endObject();
}

TEST(JSONWriterTest, EachStyleWritesItsExactBytes) {
    struct Case {
        const char* name;
        JSONStyle style;
        std::string expected;
    };
    // Sorting goes by bytes: "Zone" comes first because 'Z' is 0x5A and 'a' is 0x61, and the
    // accented key comes last because it starts with 0xC3. Pretty layout indents by two spaces,
    // puts a space on both sides of the colon and keeps empty containers closed on one line.
    const std::vector<Case> cases = {
        {"compact", JSONStyle::compact,
         R"({"title":"Q3 \/ planning","audio":[{"path":"audio\/mic.m4a","bytes":1024},0.5],"été":true,"Zone":null,"empty":{},"none":[]})"},
        {"compactSorted", JSONStyle::compactSorted,
         R"({"Zone":null,"audio":[{"bytes":1024,"path":"audio\/mic.m4a"},0.5],"empty":{},"none":[],"title":"Q3 \/ planning","été":true})"},
        {"compactSortedPlainSlashes", JSONStyle::compactSortedPlainSlashes,
         R"({"Zone":null,"audio":[{"bytes":1024,"path":"audio/mic.m4a"},0.5],"empty":{},"none":[],"title":"Q3 / planning","été":true})"},
        {"prettySorted", JSONStyle::prettySorted, R"({
  "Zone" : null,
  "audio" : [
    {
      "bytes" : 1024,
      "path" : "audio\/mic.m4a"
    },
    0.5
  ],
  "empty" : {},
  "none" : [],
  "title" : "Q3 \/ planning",
  "été" : true
})"},
        {"prettySortedPlainSlashes", JSONStyle::prettySortedPlainSlashes, R"({
  "Zone" : null,
  "audio" : [
    {
      "bytes" : 1024,
      "path" : "audio/mic.m4a"
    },
    0.5
  ],
  "empty" : {},
  "none" : [],
  "title" : "Q3 / planning",
  "été" : true
})"},
        {"pretty in written order", JSONStyle{.pretty = true}, R"({
  "title" : "Q3 \/ planning",
  "audio" : [
    {
      "path" : "audio\/mic.m4a",
      "bytes" : 1024
    },
    0.5
  ],
  "été" : true,
  "Zone" : null,
  "empty" : {},
  "none" : []
})"},
    };
    for (const Case& c : cases) {
        // finish() is called on an rvalue and ends the writer's use, so each case gets a writer of
        // its own.
        JSONWriter writer(c.style);
        writeSample(writer);
        EXPECT_EQ(std::move(writer).finish(), c.expected) << c.name;
    }
}

TEST(JSONWriterTest, SortedKeysUseByteOrderAtEveryDepth) {
    JSONWriter writer(JSONStyle::compactSorted);
    writer.beginObject();
    // The keys arrive shuffled and must leave as "", "B", "a", "ab", then the two-byte letter and
    // the emoji. First bytes decide (0x42, 0x61, 0xC3, 0xF0), and a key that is the beginning of
    // another goes before it.
    for (const char* key : {"\xf0\x9f\x98\x80", "ab", "\xc3\xa9", "a", "B", ""}) {
        writer.key(key);
        writer.beginArray();
        writer.beginObject();
        // Both objects below also get their keys the wrong way round, y before x and d before c,
        // with a list between them and the outer object. Sorting the outer members must carry
        // these along already sorted.
        writer.key("y");
        writer.integer(1);
        writer.key("x");
        writer.beginObject();
        writer.key("d");
        writer.null();
        writer.key("c");
        writer.null();
        writer.endObject();
        writer.endObject();
        writer.endArray();
    }
    writer.endObject();
    const std::string inner = R"([{"x":{"c":null,"d":null},"y":1}])";
    EXPECT_EQ(std::move(writer).finish(), "{\"\":" + inner + ",\"B\":" + inner + ",\"a\":" + inner +
                                              ",\"ab\":" + inner + ",\"\xc3\xa9\":" + inner +
                                              ",\"\xf0\x9f\x98\x80\":" + inner + "}");
}

// Keys in order are written straight out and the first one out of order makes the object hold
// and sort its members: either way, at any depth and in either layout, the bytes are the same.
TEST(JSONWriterTest, SortedObjectsGiveTheSameBytesWhicheverOrderKeysComeIn) {
    // The orders differ in where the first key out of place turns up: at once in d,c,b,a, at the
    // third key in a,c,b,d and only at the last in a,b,d,c and b,c,d,a. In the last of these the
    // late key must move to the very front. Every order is used outside and inside, giving 36
    // pairs for each layout.
    const std::vector<std::vector<std::string>> orders = {
        {"a", "b", "c", "d"}, {"d", "c", "b", "a"}, {"a", "b", "d", "c"},
        {"b", "c", "d", "a"}, {"a", "c", "b", "d"}, {"c"},
    };
    for (const JSONStyle& style : {JSONStyle::compactSorted, JSONStyle::prettySorted}) {
        for (const std::vector<std::string>& outer : orders) {
            for (const std::vector<std::string>& inner : orders) {
                // The expected value mirrors the streaming calls below: each inner member is a
                // list of its key and 1, and each outer member is a list of the inner object
                // followed by the outer key.
                JSONValue::Object expectedInner;
                for (const std::string& key : inner) expectedInner.emplace(key, JSONValue::Array{key, 1});
                JSONValue::Object expected;
                for (const std::string& key : outer) expected.emplace(key, JSONValue::Array{expectedInner, key});
                JSONWriter writer(style);
                writer.beginObject();
                for (const std::string& key : outer) {
                    writer.key(key);
                    writer.beginArray();
                    writer.beginObject();
                    for (const std::string& innerKey : inner) {
                        writer.key(innerKey);
                        writer.beginArray();
                        writer.string(innerKey);
                        writer.integer(1);
                        writer.endArray();
                    }
                    writer.endObject();
                    // Writing a text after the inner object has closed shows that the output goes
                    // on in the enclosing list, whether or not the inner members had to be
                    // reordered.
                    writer.string(key);
                    writer.endArray();
                }
                writer.endObject();
                EXPECT_EQ(std::move(writer).finish(), JSONWriter::write(expected, style))
                    << fmt::format("{} inside {}", fmt::join(inner, ","), fmt::join(outer, ","));
            }
        }
    }
}

// Objects side by side at one depth, some with keys out of order and some in order, in turns:
// none takes anything of the one before.
TEST(JSONWriterTest, ObjectsOneAfterAnotherAreEachSorted) {
    // An object in order follows one out of order and the reverse, and the empty one sits between
    // two others, so members or sorting state left over from a neighbour would change the text.
    const std::vector<std::vector<std::string>> objects = {{"b", "a"}, {"a", "b", "c"}, {"c", "a"}, {"z"},
                                                           {},         {"y", "x"}};
    JSONValue::Array expected;
    JSONWriter writer(JSONStyle::prettySorted);
    writer.beginArray();
    for (const std::vector<std::string>& keys : objects) {
        JSONValue::Object object;
        writer.beginObject();
        for (const std::string& key : keys) {
            // Each member is itself a small object, so nested objects open and close while the
            // members around them are still being collected.
            object.emplace(key, JSONValue::Object{{key, 1}});
            writer.key(key);
            writer.beginObject();
            writer.key(key);
            writer.integer(1);
            writer.endObject();
        }
        writer.endObject();
        expected.push_back(std::move(object));
    }
    writer.endArray();
    EXPECT_EQ(std::move(writer).finish(), JSONWriter::write(expected, JSONStyle::prettySorted));
}

// The sort has to be stable, and repeated keys are neither merged nor refused. For b:1, a:2, b:3
// the a moves to the front and the two b members stay as 1, then 3.
TEST(JSONWriterTest, RepeatedSortedKeysKeepTheirOrder) {
    const std::vector<std::pair<std::vector<std::pair<std::string, int>>, std::string>> cases = {
        {{{"a", 1}, {"a", 2}, {"b", 3}}, R"({"a":1,"a":2,"b":3})"},
        {{{"b", 1}, {"a", 2}, {"b", 3}}, R"({"a":2,"b":1,"b":3})"},
        {{{"a", 1}, {"b", 2}, {"b", 3}, {"a", 4}}, R"({"a":1,"a":4,"b":2,"b":3})"},
    };
    for (const auto& [members, expected] : cases) {
        JSONWriter writer(JSONStyle::compactSorted);
        writer.beginObject();
        for (const auto& [key, number] : members) {
            writer.key(key);
            writer.integer(number);
        }
        writer.endObject();
        EXPECT_EQ(std::move(writer).finish(), expected);
    }
}

TEST(JSONWriterTest, SortedKeysAreEscapedLikeAnyText) {
    // Order is decided by the raw key, not by its escaped form. The quote is 0x22 and the slash
    // 0x2F, so the quoted key comes first in both styles. With plain slashes the escaped forms
    // would sort the other way, because the backslash put before the quote is 0x5C and the slash
    // stays 0x2F.
    for (const auto& [style, expected] : std::vector<std::pair<JSONStyle, const char*>>{
             {JSONStyle::compactSorted, R"({"a\"":2,"a\/b":1})"},
             {JSONStyle::compactSortedPlainSlashes, R"({"a\"":2,"a/b":1})"},
         }) {
        JSONWriter writer(style);
        writer.beginObject();
        writer.key("a\"");
        writer.integer(2);
        writer.key("a/b");
        writer.integer(1);
        writer.endObject();
        EXPECT_EQ(std::move(writer).finish(), expected);
    }
}

TEST(JSONWriterTest, NumbersUseTheShortestRoundTripSpelling) {
    struct Case {
        double number;
        const char* expected;
    };
    // Size alone does not choose the notation: 1e15 is written out and 1e16 takes an exponent, yet
    // the larger 18014398509481984 is again written out. That last literal ends in 6 in the
    // source, but doubles are 4 apart from 2^54 on, so it is stored as 2^54. Exponents carry a
    // sign and at least two digits, as in 1e-07, and negative zero loses its sign.
    const std::vector<Case> cases = {
        {0.0, "0"},
        {-0.0, "0"},
        {5.0, "5"},
        {-5.0, "-5"},
        {0.1, "0.1"},
        {-1.5, "-1.5"},
        {1e-7, "1e-07"},
        {1e15, "1000000000000000"},
        {1e16, "1e+16"},
        {1e21, "1e+21"},
        {9007199254740991.0, "9007199254740991"},
        {9007199254740992.0, "9007199254740992"},
        {9007199254740993.0, "9007199254740992"},  // 2^53 + 1 has no double: it is 2^53
        {18014398509481986.0, "18014398509481984"},
        {123456789.123456789, "123456789.12345679"},
        {794000000.123456789, "794000000.1234568"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {-std::numeric_limits<double>::max(), "-1.7976931348623157e+308"},
    };
    for (const Case& c : cases) {
        JSONWriter writer;
        writer.number(c.number);
        EXPECT_EQ(std::move(writer).finish(), c.expected) << c.expected;
    }
}

TEST(JSONWriterTest, IntegersAreWrittenExactly) {
    // Integers must not pass through a double: 9007199254740993 would come out ending in 2, as it
    // does from number(). The smallest value has no positive counterpart in 64 bits, so it cannot
    // be printed by negating it first.
    for (const auto& [number, expected] : std::vector<std::pair<std::int64_t, const char*>>{
             {0, "0"},
             {9007199254740993, "9007199254740993"},
             {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
             {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
         }) {
        JSONWriter writer;
        writer.integer(number);
        EXPECT_EQ(std::move(writer).finish(), expected);
    }
}

TEST(JSONWriterTest, NonFiniteNumbersFailTheWholeWrite) {
    for (double number :
         {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        JSONWriter writer;
        writer.beginObject();
        writer.key("start");
        writer.number(number);
        // The calls after the bad number are still accepted, and the valid ones do not clear the
        // failure. A caller can therefore write a whole record and check once at the end.
        writer.key("end");
        writer.number(1);
        writer.endObject();
        // Asked before finish(), which gives up the writer; failed() lets a caller learn of the
        // error while still writing.
        EXPECT_TRUE(writer.failed());
        const auto result = std::move(writer).finish();
        ASSERT_FALSE(result.has_value()) << number;
        EXPECT_EQ(result.error().code, Code::nonFiniteNumber);
        EXPECT_EQ(result.error().message(), "A number to be written as JSON is not finite.");
    }
    // The same error must come out of write when the number sits several levels down, here in an
    // object inside a list inside an object.
    const JSONValue nested(JSONValue::Object{{"a", JSONValue::Array{1, JSONValue::Object{{"b", std::nan("")}}}}});
    EXPECT_EQ(JSONWriter::write(nested, JSONStyle::prettySorted).error().code, Code::nonFiniteNumber);
}

TEST(JSONWriterTest, StringsEscapeQuotesBackslashesAndControlCharacters) {
    struct Case {
        std::string text;
        const char* escapedSlashes;
        const char* plainSlashes;
    };
    const std::vector<Case> cases = {
        {"plain", R"("plain")", R"("plain")"},
        {"\"quoted\"", R"("\"quoted\"")", R"("\"quoted\"")"},
        {"back\\slash", R"("back\\slash")", R"("back\\slash")"},
        {"a/b//", R"("a\/b\/\/")", R"("a/b//")"},
        {"\n\r\t\b\f", R"("\n\r\t\b\f")", R"("\n\r\t\b\f")"},
        {std::string("\0\x01\x1a\x1f", 4), R"("\u0000\u0001\u001a\u001f")", R"("\u0000\u0001\u001a\u001f")"},
        {"\x7f", "\"\x7f\"", "\"\x7f\""},
        {"\xf0\x9f\x98\x80 \xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb",
         "\"\xf0\x9f\x98\x80 \xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb\"",
         "\"\xf0\x9f\x98\x80 \xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb\""},
        {"e\xcc\x81 \xe2\x80\xa8", "\"e\xcc\x81 \xe2\x80\xa8\"", "\"e\xcc\x81 \xe2\x80\xa8\""},
        {"", R"("")", R"("")"},
    };
    for (const Case& c : cases) {
        for (bool escapeSlashes : {true, false}) {
            const char* expected = escapeSlashes ? c.escapedSlashes : c.plainSlashes;
            JSONWriter writer(JSONStyle{.escapeSlashes = escapeSlashes});
            writer.string(c.text);
            EXPECT_EQ(std::move(writer).finish(), expected);

            // The same text is tried as a key, which must be escaped exactly as a value is.
            JSONWriter keyed(JSONStyle{.escapeSlashes = escapeSlashes});
            keyed.beginObject();
            keyed.key(c.text);
            keyed.integer(1);
            keyed.endObject();
            // Doubled braces stand for literal ones in the format string, so the expected text
            // reads as an object with this one key and the number 1.
            EXPECT_EQ(std::move(keyed).finish(), fmt::format("{{{}:1}}", expected));
        }
    }
}

// Texts are scanned eight bytes at a time, so each escape is tried at every offset within and
// across words, between plain ASCII before it and raw UTF-8 after it.
TEST(JSONWriterTest, EscapesFallAnywhereInALongText) {
    struct Piece {
        std::string text;
        std::string escapedSlashes;
        std::string plainSlashes;
    };
    // The entries starting with 0x7F and 0xC2 must pass through unchanged: they lie next to the
    // escaped ranges or differ from an escaped byte only in the high bit, which a test on whole
    // words could confuse. The last entry puts eight escapes in a row.
    const std::vector<Piece> pieces = {
        {"\"", R"(\")", R"(\")"},
        {"\\", R"(\\)", R"(\\)"},
        {"/", R"(\/)", "/"},
        {"\n", R"(\n)", R"(\n)"},
        {std::string("\0", 1), R"(\u0000)", R"(\u0000)"},
        {"\x1f", R"(\u001f)", R"(\u001f)"},
        {"\x7f\x20", "\x7f\x20", "\x7f\x20"},
        {"\xc2\xa2\xc2\x9f", "\xc2\xa2\xc2\x9f", "\xc2\xa2\xc2\x9f"},  // '"' and 0x1F with the high bit set
        {"\"\\/\r\t\b\f\x01", R"(\"\\\/\r\t\b\f\u0001)", R"(\"\\/\r\t\b\f\u0001)"},
    };
    // Seventeen characters allow offsets 0 to 17, so the piece starts at each position of two
    // whole words and at the first two of a third.
    const std::string before = "abcdefghijklmnopq";
    const std::string after = " Z\xc3\xbcrich \xe6\x97\xa5\xe6\x9c\xac / \xf0\x9f\x98\x80 done";
    for (bool escapeSlashes : {true, false}) {
        // The tail has a slash of its own, so its expected form depends on the style as well. It
        // also shows that scanning resumes properly after the piece.
        const std::string writtenAfter =
            escapeSlashes ? " Z\xc3\xbcrich \xe6\x97\xa5\xe6\x9c\xac \\/ \xf0\x9f\x98\x80 done" : after;
        for (const Piece& piece : pieces) {
            for (std::size_t offset = 0; offset <= before.size(); ++offset) {
                const std::string text = before.substr(0, offset) + piece.text + after;
                const std::string& escaped = escapeSlashes ? piece.escapedSlashes : piece.plainSlashes;
                JSONWriter writer(JSONStyle{.escapeSlashes = escapeSlashes});
                writer.string(text);
                EXPECT_EQ(std::move(writer).finish(),
                          fmt::format("\"{}{}{}\"", before.substr(0, offset), escaped, writtenAfter))
                    << testing::PrintToString(text);
            }
        }
    }
    // Nothing but escapes, over several words.
    std::string escapes;
    std::string escaped;
    // Twenty pairs make 40 bytes of input, five full words with no byte to copy as it is. Each
    // pair grows from 2 to 8 characters, so the output is four times as long as the text, quotes
    // aside.
    for (int i = 0; i < 20; ++i) {
        escapes += "\"\x02";
        escaped += "\\\"\\u0002";
    }
    EXPECT_EQ(JSONWriter::write(escapes, JSONStyle::compact), fmt::format("\"{}\"", escaped));
}

// Texts of every length up to three blocks, with one byte at each place that needs an escape
// or that is not UTF-8: short texts and the last bytes of long ones are read their own way.
TEST(JSONWriterTest, EveryLengthAndPlaceIsLookedAt) {
    for (std::size_t length = 1; length <= 48; ++length) {
        // Every place in every length is tried, so the offending byte is also the first, the last
        // and the only one, as with length 1.
        for (std::size_t place = 0; place < length; ++place) {
            std::string text(length, 'a');
            text[place] = '\x1f';
            EXPECT_EQ(JSONWriter::write(text, JSONStyle::compact),
                      fmt::format("\"{}\\u001f{}\"", text.substr(0, place), text.substr(place + 1)))
                << length << " " << place;
            // The same place is overwritten, so the text again has a single bad byte. 0xFF occurs
            // nowhere in UTF-8, and the write must fail instead of copying it.
            text[place] = '\xff';
            EXPECT_EQ(JSONWriter::write(text, JSONStyle::compact).error().code, Code::invalidText)
                << length << " " << place;
        }
    }
}

// Texts that need no escape are copied whole; short ones by overlapping moves, so every
// length must come out byte for byte, distinct bytes showing any misplaced one.
TEST(JSONWriterTest, EveryLengthIsCopiedExactly) {
    for (std::size_t length = 0; length <= 48; ++length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i) {
            text += static_cast<char>('A' + i % 26);
        }
        EXPECT_EQ(JSONWriter::write(text, JSONStyle::compact), fmt::format("\"{}\"", text)) << length;
    }
}

TEST(JSONWriterTest, InvalidUTF8IsNeverWritten) {
    // Each text breaks UTF-8 in its own way: a byte that never occurs, an overlong form of the
    // slash, the surrogate U+D800, a sequence cut short, and U+110000, just past the last code
    // point.
    const std::vector<std::string> texts = {"\xff", "ok\xc0\xaf", "\xed\xa0\x80", "\xe2\x82", "\xf4\x90\x80\x80"};
    for (const std::string& text : texts) {
        for (bool asKey : {false, true}) {
            JSONWriter writer(JSONStyle::compactSorted);
            writer.beginObject();
            // One of the two texts is always valid, so the error can come only from the key or
            // only from the value. Both report the same code and message.
            writer.key(asKey ? text : std::string("k"));
            writer.string(asKey ? std::string("v") : text);
            writer.endObject();
            const auto result = std::move(writer).finish();
            ASSERT_FALSE(result.has_value()) << testing::PrintToString(text);
            EXPECT_EQ(result.error().code, Code::invalidText);
            EXPECT_EQ(result.error().message(), "A text to be written as JSON is not valid UTF-8.");
        }
        // Repeats the check through write, with the bad text below a list and an object and then
        // as a key.
        const JSONValue inValue(JSONValue::Array{JSONValue::Object{{"k", text}}});
        const JSONValue inKey(JSONValue::Object{{text, 1}});
        EXPECT_EQ(JSONWriter::write(inValue, JSONStyle::compact).error().code, Code::invalidText);
        EXPECT_EQ(JSONWriter::write(inKey, JSONStyle::prettySorted).error().code, Code::invalidText);
    }
}

TEST(JSONWriterTest, TopLevelScalarsAndEmptyContainers) {
    for (const JSONStyle& style : {JSONStyle::compact, JSONStyle::prettySorted}) {
        // The arguments convert to JSONValue on the way in, so a bare literal or nullptr can be a
        // whole document. Neither layout adds a line break at the end.
        EXPECT_EQ(JSONWriter::write("x", style), "\"x\"");
        EXPECT_EQ(JSONWriter::write(nullptr, style), "null");
        EXPECT_EQ(JSONWriter::write(JSONValue::Object{}, style), "{}");
        EXPECT_EQ(JSONWriter::write(JSONValue::Array{}, style), "[]");
    }
    // In pretty layout the outer list spreads over lines because it has elements, while the empty
    // containers inside it stay closed.
    EXPECT_EQ(JSONWriter::write(JSONValue::Array{JSONValue::Array{}, JSONValue::Object{}}, JSONStyle::prettySorted),
              "[\n  [],\n  {}\n]");
}

TEST(JSONWriterTest, WritingAValueGivesTheSameBytesAsStreamingIt) {
    // Holds the same content as writeSample. Only sorted styles are compared, as sorting brings
    // both sides to one member order whatever order they were given in.
    const JSONValue value(JSONValue::Object{
        {"title", "Q3 / planning"},
        {"audio", JSONValue::Array{JSONValue::Object{{"path", "audio/mic.m4a"}, {"bytes", 1024}}, 0.5}},
        {"\xc3\xa9t\xc3\xa9", true},
        {"Zone", nullptr},
        {"empty", JSONValue::Object{}},
        {"none", JSONValue::Array{}},
    });
    for (const JSONStyle& style :
         {JSONStyle::compactSorted, JSONStyle::prettySorted, JSONStyle::prettySortedPlainSlashes}) {
        JSONWriter streamed(style);
        writeSample(streamed);
        EXPECT_EQ(JSONWriter::write(value, style), std::move(streamed).finish());
    }
    // Written inside a sorted object by the streaming calls, as unknown members are.
    JSONWriter writer(JSONStyle::compactSorted);
    writer.beginObject();
    writer.key("z");
    // value() takes the place of a single value after a key. Since "a" follows "z", the whole
    // nested object has to move behind "a" unchanged, and its text must equal what write gives for
    // it alone.
    writer.value(value);
    writer.key("a");
    writer.integer(1);
    writer.endObject();
    EXPECT_EQ(std::move(writer).finish(),
              "{\"a\":1,\"z\":" + *JSONWriter::write(value, JSONStyle::compactSorted) + "}");
}

TEST(JSONWriterTest, AnIdentifierIsWrittenAsItsText) {
    // Parsing yields an optional-like result that is dereferenced directly, so both literals have
    // to be valid identifiers.
    const UUID first = *UUID::parse("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");
    const UUID second = *UUID::parse("FFFFFFFF-0000-4000-8000-000000000001");
    // Identifiers as values and as keys, in order and out of it (held and sorted at the end),
    // written once as identifiers and once as their texts.
    const auto document = [&](JSONWriter& writer, bool asIdentifiers) {
        // These two helpers are the only difference between the runs: the flag picks the
        // identifier calls or the text calls, and the sequence around them stays the same.
        const auto key = [&](const UUID& id) { asIdentifiers ? writer.key(id) : writer.key(id.text()); };
        const auto value = [&](const UUID& id) { asIdentifiers ? writer.identifier(id) : writer.string(id.text()); };
        writer.beginObject();
        key(first);
        value(second);
        key(second);
        writer.beginArray();
        value(first);
        value(second);
        writer.endArray();
        writer.key("a");
        writer.beginObject();
        // Here the identifier beginning with F comes before the one beginning with 0, so sorted
        // styles must reorder keys that were given as identifiers.
        key(second);
        value(first);
        key(first);
        value(second);
        writer.endObject();
        writer.endObject();
    };
    for (const JSONStyle& style :
         {JSONStyle::compact, JSONStyle::compactSorted, JSONStyle::prettySorted, JSONStyle::prettySortedPlainSlashes}) {
        JSONWriter identifiers(style);
        document(identifiers, true);
        JSONWriter texts(style);
        document(texts, false);
        // The text run serves as the expected result, so the check holds for quoting, separators
        // and layout without spelling them out for each style.
        EXPECT_EQ(std::move(identifiers).finish(), std::move(texts).finish());
    }
}

TEST(JSONWriterTest, CallsOutOfOrderAreProgrammingErrors) {
    // This style starts the test program anew for each death check instead of going on from a
    // fork, which is more reliable when threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each entry breaks one rule and otherwise keeps begins and ends balanced where it can, as in
    // the case of two keys, which still writes a value and closes the object. The last two entries
    // make no wrong call at all; the fault is that the document is incomplete, so it can show only
    // at finish().
    const std::vector<std::pair<const char*, std::function<void(JSONWriter&)>>> cases = {
        {"value where a key is due",
         [](JSONWriter& w) {
             w.beginObject();
             w.integer(1);
             w.endObject();
         }},
        {"key inside a list",
         [](JSONWriter& w) {
             w.beginArray();
             w.key("k");
             w.endArray();
         }},
        {"key at the top level", [](JSONWriter& w) { w.key("k"); }},
        {"two keys in a row",
         [](JSONWriter& w) {
             w.beginObject();
             w.key("a");
             w.key("b");
             w.null();
             w.endObject();
         }},
        {"end after a key",
         [](JSONWriter& w) {
             w.beginObject();
             w.key("a");
             w.endObject();
         }},
        {"list closed as object",
         [](JSONWriter& w) {
             w.beginArray();
             w.endObject();
         }},
        {"end with nothing open", [](JSONWriter& w) { w.endArray(); }},
        {"second top-level value",
         [](JSONWriter& w) {
             w.null();
             w.null();
         }},
        {"object left open", [](JSONWriter& w) { w.beginObject(); }},
        {"nothing written", [](JSONWriter&) {}},
    };
    for (const auto& [name, calls] : cases) {
        // With assertions on, the statement must end the process with a message matching the text
        // below. With NDEBUG defined it simply runs, and then the checks inside it count: misuse
        // has to come back from finish() as an error and not as a document.
        EXPECT_DEBUG_DEATH(
            {
                JSONWriter writer;
                calls(writer);
                const auto result = std::move(writer).finish();
                EXPECT_FALSE(result.has_value()) << name;
                if (!result) {
                    // Guarded because error() may be read only when there is no value; the
                    // expectation before it records a failure but does not stop the statement.
                    EXPECT_EQ(result.error().code, Code::writerMisuse) << name;
                }
            },
            "JSONWriter misuse")
            << name;
    }
}

}  // namespace
}  // namespace nolt
