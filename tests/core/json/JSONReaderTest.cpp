/*
 * Parses short literal texts and checks what comes back: the kind and value of the root, the code,
 * path and message of a refusal, and what the typed reads of elements, objects and lists accept.
 * Texts that must be valid go through parsed(), while tests of refusals call JSONDocument::parse
 * and look at the error themselves. From the document a test takes the root element, opens it as
 * an object or a list, and then looks up keys or iterates. What is opened this way reads from the
 * document, so the tests keep the document in a variable for as long as they use it.
 */
#include "core/json/JSONArray.h"
#include "core/json/JSONDocument.h"
#include "core/json/JSONObject.h"
#include "JSONPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

namespace nolt {
namespace {

using Code = JSONError::Code;

// Parses a text that must be valid. A function that returns a value cannot use the ASSERT macros,
// so a failure is recorded with ADD_FAILURE and a document holding null is returned, which gives
// the caller a root to read either way.
JSONDocument parsed(std::string_view text) {
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(text);
    if (!document) {
        ADD_FAILURE() << "cannot parse " << text << ": " << document.error().message();
        return std::move(JSONDocument::parse("null").value());
    }
    return std::move(*document);
}

// The document is gone when the statement ends, so this hands back the converted value and not an
// element of it.
JSONValue valueOf(std::string_view text) { return parsed(text).root().toValue(); }

TEST(JSONReaderTest, EachJSONKindLandsInItsOwnCase) {
    struct Case {
        const char* text;
        JSONKind kind;
        JSONValue value;
    };
    // The pairs that are easily confused stand side by side: the number 0 and false, the text "1"
    // and a number, the empty list and the empty object. The last case adds white space around the
    // root and nests every kind inside one object.
    const std::vector<Case> cases = {
        {"null", JSONKind::null, JSONValue()},
        {"false", JSONKind::boolean, JSONValue(false)},
        {"true", JSONKind::boolean, JSONValue(true)},
        {"0", JSONKind::number, JSONValue(0)},
        {"-0", JSONKind::number, JSONValue(0)},
        {"2.5e-3", JSONKind::number, JSONValue(0.0025)},
        {"\"\"", JSONKind::string, JSONValue("")},
        {"\"1\"", JSONKind::string, JSONValue("1")},
        {"[]", JSONKind::array, JSONValue(JSONValue::Array{})},
        {"{}", JSONKind::object, JSONValue(JSONValue::Object{})},
        {R"( {"k": [1, true, null, "x", {"n": {}}]} )", JSONKind::object,
         JSONValue(JSONValue::Object{
             {"k", JSONValue::Array{1, true, nullptr, "x", JSONValue::Object{{"n", JSONValue::Object{}}}}}})},
    };
    for (const Case& c : cases) {
        JSONDocument document = parsed(c.text);
        // kind() and toValue() are checked separately, so that one cannot be right while the other
        // is wrong.
        EXPECT_EQ(document.root().kind(), c.kind) << c.text;
        EXPECT_EQ(document.root().toValue(), c.value) << c.text;
    }
}

TEST(JSONReaderTest, IntegersBeyondSixtyFourBitsReadAsTheNearestDouble) {
    // This is 2^53 + 1, the first whole number that a double cannot hold. It lies halfway between
    // its two neighbours and goes to the even one, 2^53.
    EXPECT_EQ(valueOf("9007199254740993"), JSONValue(9007199254740992.0));
    // 2^64 - 1 still fits an unsigned 64-bit integer and 2^64 on the next line does not, yet both
    // must read as the same double, 2^64.
    EXPECT_EQ(valueOf("18446744073709551615"), JSONValue(18446744073709551615.0));
    EXPECT_EQ(valueOf("18446744073709551616"), JSONValue(18446744073709551616.0));
    // One below the smallest signed 64-bit integer; the nearest double is -2^63.
    EXPECT_EQ(valueOf("-9223372036854775809"), JSONValue(-9223372036854775809.0));
    // The text ends in an escaped backslash, so the quote after it closes the string. Taking that
    // quote for an escaped one would put the number that follows inside the text.
    EXPECT_EQ(valueOf(R"(["x\\", -123456789012345678901])"),
              JSONValue(JSONValue::Array{"x\\", -123456789012345678901.0}));
    // Only the oversized numbers change: digits inside texts and keys are left alone.
    EXPECT_EQ(
        valueOf(
            R"({"k\"123456789012345678901": [123456789012345678901234567890, "123456789012345678901234567890", -1e2]})"),
        JSONValue(
            JSONValue::Object{{"k\"123456789012345678901",
                               JSONValue::Array{1.2345678901234568e29, "123456789012345678901234567890", -100}}}));
}

TEST(JSONReaderTest, MalformedTruncatedOrOutOfRangeTextIsRefused) {
    struct Case {
        std::string text;
        Code code;
    };
    // Three borders matter here. A leading zero or a size beyond a double is invalidNumber,
    // whether written 1e400 or as a 1 with 400 zeros, while NaN is no JSON token at all and so is
    // syntax. A lone surrogate written as an escape is syntax as well, not invalidUTF8, because
    // its bytes are plain ASCII.
    const std::vector<Case> cases = {
        {"", Code::syntax},
        {"   ", Code::syntax},
        {"[1,2", Code::syntax},
        {R"({"a":)", Code::syntax},
        {R"({"a":1)", Code::syntax},
        {R"("abc)", Code::syntax},
        {"tru", Code::syntax},
        {R"({"a" 1})", Code::syntax},
        {"[1,]", Code::syntax},
        {"[1] 2", Code::syntax},
        {"{'a':1}", Code::syntax},
        {R"("\ud800")", Code::syntax},
        {"NaN", Code::syntax},
        {"01", Code::invalidNumber},
        {"1e400", Code::invalidNumber},
        {"[-1e400]", Code::invalidNumber},
        {"1" + std::string(400, '0'), Code::invalidNumber},
    };
    for (const Case& c : cases) {
        const std::expected<JSONDocument, JSONError> document = JSONDocument::parse(c.text);
        // Has to end the test on failure: reading error() of a result that holds a value is
        // undefined.
        ASSERT_FALSE(document.has_value()) << c.text;
        EXPECT_EQ(document.error().code, c.code) << c.text;
        // The path stays empty, since a parse failure concerns the text and not a value reached by
        // key.
        EXPECT_EQ(document.error().path, "") << c.text;
    }
}

TEST(JSONReaderTest, InvalidUTF8IsRefusedAnywhereInTheText) {
    const std::vector<std::string> cases = {
        "\"\xff\"",              // not a UTF-8 byte
        "\"\xc0\xaf\"",          // overlong "/"
        "\"\xed\xa0\x80\"",      // encoded surrogate
        "\"\xe2\x82\"",          // truncated sequence
        "\"\xf4\x90\x80\x80\"",  // beyond U+10FFFF
        "{\"\xff\":1}",          // in a key
        "[1]\xff",               // outside any string
    };
    for (const std::string& text : cases) {
        const std::expected<JSONDocument, JSONError> document = JSONDocument::parse(text);
        // PrintToString escapes the raw bytes, which would otherwise garble the failure message.
        ASSERT_FALSE(document.has_value()) << testing::PrintToString(text);
        EXPECT_EQ(document.error().code, Code::invalidUTF8) << testing::PrintToString(text);
        EXPECT_EQ(document.error().message(), "The JSON text is not valid UTF-8.");
    }
    // The counterpart: sequences of two and four bytes pass, and an e followed by a combining
    // accent keeps its three bytes instead of being joined into one character.
    EXPECT_EQ(valueOf("\"caf\xc3\xa9 \xf0\x9f\x98\x80 e\xcc\x81\""),
              JSONValue("caf\xc3\xa9 \xf0\x9f\x98\x80 e\xcc\x81"));
}

// A value `levels` deep: lists and objects in turn around a number.
std::string nested(std::size_t levels) {
    std::string text;
    // Opens levels - 1 containers, because the number inside is the last level: nested(3) gives
    // [{"k":0}]. At least one level is required, as levels - 1 would wrap around at 0.
    for (std::size_t i = 0; i + 1 < levels; ++i) {
        text += i % 2 == 0 ? "[" : "{\"k\":";
    }
    text += "0";
    // Closes from the innermost outwards. The test i-- > 0 lets the unsigned index run from levels
    // - 2 down to 0 and then stop, and the same parity as above picks the bracket that matches.
    for (std::size_t i = levels - 1; i-- > 0;) {
        text += i % 2 == 0 ? "]" : "}";
    }
    return text;
}

TEST(JSONReaderTest, NestingBeyondTheDepthLimitIsRefused) {
    // The limit itself is still accepted; one level more is the first to be refused.
    EXPECT_TRUE(JSONDocument::parse(nested(JSONDocument::kDefaultMaxDepth)).has_value());
    const std::expected<JSONDocument, JSONError> tooDeep =
        JSONDocument::parse(nested(JSONDocument::kDefaultMaxDepth + 1));
    ASSERT_FALSE(tooDeep.has_value());
    EXPECT_EQ(tooDeep.error().code, Code::tooDeep);
    EXPECT_EQ(tooDeep.error().message(), "The JSON text nests objects and lists too deeply to be read.");

    // A plain value counts as a level and an empty container adds none below it. So [] fits in 1
    // but [7] needs 2, [[]] fits in 2, and {"a":{"b":7}} needs 3.
    for (const auto& [text, maxDepth, accepted] : std::vector<std::tuple<const char*, std::size_t, bool>>{
             {"7", 1, true},
             {"[]", 1, true},
             {"{}", 1, true},
             {"[7]", 1, false},
             {R"({"a":{}})", 1, false},
             {"[7]", 2, true},
             {"[[]]", 2, true},
             {R"({"a":{"b":7}})", 2, false},
         }) {
        const std::expected<JSONDocument, JSONError> document = JSONDocument::parse(text, maxDepth);
        EXPECT_EQ(document.has_value(), accepted) << text << " within " << maxDepth;
        if (!document) {
            EXPECT_EQ(document.error().code, Code::tooDeep) << text;
        }
    }
}

// Names the typed reads of an element, so that tables can list them and refusal() can pick one at
// run time.
enum class Accessor { int64, int32, number, boolean, string, object, array };

// The error code of reading `text` with `accessor`, or nullopt when it is accepted.
std::optional<Code> refusal(std::string_view text, Accessor accessor) {
    // Held in a variable because the element reads from it until the switch has returned.
    const JSONDocument document = parsed(text);
    const JSONElement element = document.root();
    // Generic, since each accessor returns a std::expected with a different value type; only the
    // error code is common to them.
    auto codeOf = [](const auto& result) -> std::optional<Code> {
        return result ? std::nullopt : std::optional<Code>(result.error().code);
    };
    switch (accessor) {
        case Accessor::int64: return codeOf(element.int64());
        case Accessor::int32: return codeOf(element.int32());
        case Accessor::number: return codeOf(element.number());
        case Accessor::boolean: return codeOf(element.boolean());
        case Accessor::string: return codeOf(element.string());
        case Accessor::object: return codeOf(element.object());
        case Accessor::array: return codeOf(element.array());
    }
    // Not reached for the enumerators above, which all return; it covers the path where the switch
    // matches nothing.
    return std::nullopt;
}

TEST(JSONReaderTest, EachAccessorAcceptsOnlyItsOwnKind) {
    struct Kind {
        const char* text;
        std::vector<Accessor> acceptedBy;
    };
    // Digits in quotes are a text and nothing else, 0 is no boolean, and null is accepted by no
    // accessor: reading null as absent is left to the lookups by key.
    const std::vector<Kind> kinds = {
        {"\"x\"", {Accessor::string}},
        {"\"3\"", {Accessor::string}},
        {"3", {Accessor::int64, Accessor::int32, Accessor::number}},
        {"true", {Accessor::boolean}},
        {"0", {Accessor::int64, Accessor::int32, Accessor::number}},
        {"{}", {Accessor::object}},
        {"[]", {Accessor::array}},
        {"null", {}},
    };
    // The phrase beside each accessor labels a failed check.
    const std::vector<std::pair<Accessor, std::string_view>> accessors = {
        {Accessor::int64, "a whole number"},  {Accessor::int32, "a whole number"}, {Accessor::number, "a number"},
        {Accessor::boolean, "true or false"}, {Accessor::string, "a text"},        {Accessor::object, "an object"},
        {Accessor::array, "a list"},
    };
    for (const Kind& kind : kinds) {
        // Crosses all eight texts with all seven accessors, so the 56 checks cover the refusals as
        // well as the few accepted pairs.
        for (const auto& [accessor, expected] : accessors) {
            const bool accepted =
                std::find(kind.acceptedBy.begin(), kind.acceptedBy.end(), accessor) != kind.acceptedBy.end();
            EXPECT_EQ(refusal(kind.text, accessor), accepted ? std::nullopt : std::optional(Code::typeMismatch))
                << kind.text << " as " << expected;
        }
    }
    // The wording differs between the two views: message() is the full sentence, while `expected`
    // holds just the phrase for the kind that was asked for.
    const JSONDocument document = parsed("true");
    EXPECT_EQ(document.root().int64().error().message(), "The value is not a whole number.");
    EXPECT_EQ(document.root().string().error().expected, "a text");
}

TEST(JSONReaderTest, WholeNumbersRefuseFractionsAndOverflow) {
    constexpr auto int64Max = std::numeric_limits<std::int64_t>::max();
    constexpr auto int64Min = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* text;
        // Each column holds either the number that must be read or the code of the refusal.
        std::expected<std::int64_t, Code> int64;
        std::expected<std::int32_t, Code> int32;
    };
    // What counts is the value, not the spelling: 3.0 and 1e3 are whole, and so is 1e300, which is
    // therefore outOfRange and not notWholeNumber. The limits are tried on both sides: 2147483647
    // fits 32 bits and 2147483648 only 64, while 9223372036854775808, which is 2^63, is one too
    // many for either. The lower limit -2^63 passes even when written with .0, since a double
    // holds it exactly.
    const std::vector<Case> cases = {
        {"3", 3, 3},
        {"-3", -3, -3},
        {"3.0", 3, 3},
        {"-0.0", 0, 0},
        {"1e3", 1000, 1000},
        {"3.5", std::unexpected(Code::notWholeNumber), std::unexpected(Code::notWholeNumber)},
        {"-0.5", std::unexpected(Code::notWholeNumber), std::unexpected(Code::notWholeNumber)},
        {"1e300", std::unexpected(Code::outOfRange), std::unexpected(Code::outOfRange)},
        {"-1e300", std::unexpected(Code::outOfRange), std::unexpected(Code::outOfRange)},
        {"2147483647", 2147483647, 2147483647},
        {"-2147483648", -2147483648LL, std::numeric_limits<std::int32_t>::min()},
        {"2147483648", 2147483648LL, std::unexpected(Code::outOfRange)},
        {"-2147483649", -2147483649LL, std::unexpected(Code::outOfRange)},
        {"1e10", 10000000000LL, std::unexpected(Code::outOfRange)},
        {"9223372036854775807", int64Max, std::unexpected(Code::outOfRange)},
        {"-9223372036854775808", int64Min, std::unexpected(Code::outOfRange)},
        {"9223372036854775808", std::unexpected(Code::outOfRange), std::unexpected(Code::outOfRange)},
        {"18446744073709551615", std::unexpected(Code::outOfRange), std::unexpected(Code::outOfRange)},
        {"9.3e18", std::unexpected(Code::outOfRange), std::unexpected(Code::outOfRange)},
        {"-9223372036854775808.0", int64Min, std::unexpected(Code::outOfRange)},
        {"true", std::unexpected(Code::typeMismatch), std::unexpected(Code::typeMismatch)},
        {"\"3\"", std::unexpected(Code::typeMismatch), std::unexpected(Code::typeMismatch)},
    };
    for (const Case& c : cases) {
        const JSONDocument document = parsed(c.text);
        const auto int64 = document.root().int64();
        const auto int32 = document.root().int32();
        // Reports a disagreement about acceptance. The branches below then compare only when both
        // sides hold a value or both an error, so neither is read for what it does not have.
        EXPECT_EQ(int64.has_value(), c.int64.has_value()) << c.text;
        EXPECT_EQ(int32.has_value(), c.int32.has_value()) << c.text;
        if (int64 && c.int64) {
            EXPECT_EQ(*int64, *c.int64) << c.text;
        } else if (!int64 && !c.int64) {
            EXPECT_EQ(int64.error().code, c.int64.error()) << c.text;
        }
        if (int32 && c.int32) {
            EXPECT_EQ(*int32, *c.int32) << c.text;
        } else if (!int32 && !c.int32) {
            EXPECT_EQ(int32.error().code, c.int32.error()) << c.text;
        }
    }
}

TEST(JSONReaderTest, NumbersTextsAndBooleansReadTheirValues) {
    const JSONDocument document =
        parsed(R"({"n": 18446744073709551615, "d": 0.1, "i": -7, "s": "a\nb\u0000\u00e9\/", "b": false})");
    const JSONObject object = *document.root().object();
    // Beyond the signed 64-bit range, but readable as a double; the literal rounds to 2^64 just as
    // the parsed number does.
    EXPECT_EQ(object.required<double>("n"), 18446744073709551615.0);
    EXPECT_EQ(object.required<double>("d"), 0.1);
    EXPECT_EQ(object.required<double>("i"), -7.0);
    // The length is given because the text holds a zero byte, where a view made from the bare
    // literal would end after three bytes. The seven are a, the line feed, b, the zero, two for
    // the accented letter and the slash, whose escape \/ is undone.
    EXPECT_EQ(object.required<std::string_view>("s"), std::string_view("a\nb\0\xc3\xa9/", 7));
    EXPECT_EQ(object.required<bool>("b"), false);
}

TEST(JSONReaderTest, NullReadsAsAbsentAndAWrongKindIsAMismatch) {
    const JSONDocument document = parsed(R"({"count": 2, "none": null, "text": "2"})");
    const JSONObject object = *document.root().object();

    // optional() has three outcomes: a value, an empty optional for a null or absent key, and an
    // error for a value of the wrong kind. Absence is thus a success, which is why has_value()
    // must hold in all three cases here.
    for (const auto& [key, expected] : std::vector<std::pair<const char*, std::optional<std::int64_t>>>{
             {"count", 2}, {"none", std::nullopt}, {"absent", std::nullopt}}) {
        const auto read = object.optional<std::int64_t>(key);
        ASSERT_TRUE(read.has_value()) << key;
        EXPECT_EQ(*read, expected) << key;
    }
    const auto mismatch = object.optional<std::int64_t>("text");
    ASSERT_FALSE(mismatch.has_value());
    EXPECT_EQ(mismatch.error().code, Code::typeMismatch);
    EXPECT_EQ(mismatch.error().message(), "The value at text is not a whole number.");

    EXPECT_EQ(object.required<std::int64_t>("count"), 2);
    // required() turns null and absence into the same error, missing. "Count" is among them
    // because keys are matched with regard to case.
    for (const char* key : {"none", "absent", "Count"}) {
        const auto missing = object.required<std::int64_t>(key);
        ASSERT_FALSE(missing.has_value()) << key;
        // Compares the whole error, so the fields not named here must have their default values.
        EXPECT_EQ(missing.error(), (JSONError{.code = Code::missing, .path = key}));
    }
    EXPECT_EQ(object.required<JSONArray>("text").error().message(), "The value at text is not a list.");

    // find sees null as a present member; the lookups above are the null-as-absent view.
    ASSERT_TRUE(object.find("none").has_value());
    EXPECT_TRUE(object.find("none")->isNull());
    EXPECT_FALSE(object.find("absent").has_value());
}

TEST(JSONReaderTest, ErrorsNameTheKeyPathOfTheFailingValue) {
    const JSONDocument document = parsed(R"({"audio": [{"segment": 1}, {"segment": 2}, {"segment": 2.5}]})");
    const JSONArray audio = *document.root().object()->required<JSONArray>("audio");
    // Counted by hand, as the iteration gives the elements without their positions.
    std::size_t index = 0;
    std::optional<JSONError> failure;
    for (JSONElement element : audio) {
        const auto segment = element.object()->required<std::int64_t>("segment");
        if (!segment) {
            // The path grows from the inside out: the lookup reports segment, within(2) makes it
            // [2].segment, and within("audio") makes it audio[2].segment. The steps must therefore
            // be added in that order, innermost first.
            failure = std::move(JSONError(segment.error()).within(index)).within("audio");
            break;
        }
        ++index;
    }
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->path, "audio[2].segment");
    EXPECT_EQ(failure->message(), "The value at audio[2].segment is not a whole number.");

    // An index goes in front in brackets, with no dot before a bracket; a dot appears only between
    // two keys, as in a.b.
    EXPECT_EQ(JSONError{}.within(3).path, "[3]");
    EXPECT_EQ(JSONError{.path = "[3]"}.within(1).path, "[1][3]");
    EXPECT_EQ(JSONError{.path = "[3]"}.within("list").path, "list[3]");
    EXPECT_EQ((JSONError{.code = Code::missing, .path = "b"}.within("a").message()), "The value at a.b is missing.");
}

TEST(JSONReaderTest, TheFirstOfRepeatedKeysWinsForLookupsAndValues) {
    const JSONDocument document = parsed(R"({"a": 1, "b": true, "a": "second"})");
    const JSONObject object = *document.root().object();
    EXPECT_EQ(object.required<std::int64_t>("a"), 1);
    // Conversion to a value keeps one member for each key, the first: the later "a" is dropped
    // although it is of another kind.
    EXPECT_EQ(document.root().toValue(), JSONValue(JSONValue::Object{{"a", 1}, {"b", true}}));

    std::vector<std::string_view> keys;
    // Iteration does not merge repeats. It shows every member as written, and size() agrees with
    // it, giving 3 for two different keys.
    for (const JSONObject::Member& member : object) {
        keys.push_back(member.key);
    }
    EXPECT_EQ(keys, (std::vector<std::string_view>{"a", "b", "a"}));
    EXPECT_EQ(object.size(), 3u);
}

TEST(JSONReaderTest, IterationFollowsFileOrder) {
    // The keys are in neither ascending nor descending order, so a sorted iteration would be
    // noticed.
    const JSONDocument document = parsed(R"({"z": [3, "two", null], "a\u00e9": {}, "m": []})");
    const JSONObject object = *document.root().object();
    std::vector<std::string_view> keys;
    for (const JSONObject::Member& member : object) {
        keys.push_back(member.key);
    }
    EXPECT_EQ(keys, (std::vector<std::string_view>{"z", "a\xc3\xa9", "m"}));

    const JSONArray list = *object.required<JSONArray>("z");
    std::vector<JSONValue> elements;
    for (JSONElement element : list) {
        elements.push_back(element.toValue());
    }
    EXPECT_EQ(elements, (std::vector<JSONValue>{3, "two", nullptr}));
    EXPECT_EQ(list.size(), 3u);
    EXPECT_FALSE(list.empty());
    EXPECT_TRUE(object.required<JSONArray>("m")->empty());
    // The key is looked up by its UTF-8 bytes, although the text spells it with an escape.
    EXPECT_TRUE(object.required<JSONObject>("a\xc3\xa9")->empty());
}

TEST(JSONReaderTest, SizeCountsContainersBeyondTheParsersCounter) {
    // The parser's count saturates at 2^24 - 1 members or elements.
    constexpr std::size_t count = (std::size_t{1} << 24) + 1;
    // `count` zeros, count - 1 commas and two brackets make 2 * count + 1 characters. Filled with
    // commas first, the string needs zeros only at the odd places; the last place, 2 * count, is
    // even and keeps its bracket.
    std::string text(2 * count + 1, ',');  // "[0,0,...,0]"
    text.front() = '[';
    text.back() = ']';
    for (std::size_t i = 1; i < text.size(); i += 2) {
        text[i] = '0';
    }
    const JSONDocument document = parsed(text);
    // Asks for the size alone; converting the root would build over sixteen million values.
    EXPECT_EQ(document.root().array()->size(), count);
}

TEST(JSONReaderTest, ViewsStayValidWhenTheDocumentMoves) {
    std::expected<JSONDocument, JSONError> parsedText = JSONDocument::parse(R"({"title": "Weekly sync"})");
    ASSERT_TRUE(parsedText.has_value());
    // Taken before the move and read after it, so the content it points to must not lie inside the
    // JSONDocument object itself.
    const JSONObject object = *parsedText->root().object();
    const JSONDocument moved = std::move(*parsedText);
    EXPECT_EQ(object.required<std::string_view>("title"), "Weekly sync");
    EXPECT_EQ(moved.root().object()->required<std::string_view>("title"), "Weekly sync");
}

// A text handed over, or kept by the caller and read where it lies, reads as the same text
// given to be copied, with room past its end for the parser or without: the same values, the
// same refusals, and a kept text left as it was.
TEST(JSONReaderTest, ATakenTextReadsAsTheSameTextGiven) {
    // Twenty thousand texts with a two-byte letter in each, to have one input far larger than the
    // others.
    std::string list = "[";
    for (int i = 0; i < 20'000; ++i) list += (i ? ",\"" : "\"") + std::to_string(i) + " Zoë\"";
    list += "]";
    // Good and bad texts alike: the long list appears once whole and once without its closing
    // bracket. For the 600 nested lists no outcome is written down, only that every way of reading
    // must agree on it.
    const std::vector<std::string> texts = {
        "null",
        R"( {"k": [1, true, null, "x", {"n": {}}]} )",
        R"(["x\\", -123456789012345678901])",
        list,
        list.substr(0, list.size() - 1),
        "\"\xff\"",
        "[1,2",
        "",
        std::string(600, '[') + std::string(600, ']'),
    };
    for (const std::string& text : texts) {
        // Cuts the label to 40 bytes, as the long list would fill the failure message with over
        // two hundred thousand.
        SCOPED_TRACE(text.substr(0, 40));
        // The plain parse is the reference for the other two; the test does not state results of
        // its own.
        const std::expected<JSONDocument, JSONError> copied = JSONDocument::parse(text);
        for (const bool spare : {false, true}) {
            std::string given = text;
            if (spare) {
                // The append-free copy gets at least 64 bytes of room past its end; the other
                // branch asks for as little as the string can have.
                given.reserve(text.size() + 64);
            } else {
                given.shrink_to_fit();
            }
            const std::expected<JSONDocument, JSONError> inPlace = JSONDocument::parseInPlace(given);
            // Has to be compared here, before the next statement moves the string away.
            EXPECT_EQ(given, text);
            const std::expected<JSONDocument, JSONError> taken = JSONDocument::parseTaking(std::move(given));
            // Goes through pointers, because a braced list of the results themselves would need to
            // copy them.
            for (const std::expected<JSONDocument, JSONError>* read : {&inPlace, &taken}) {
                // Ends the test on disagreement, since the branches below read the value or the
                // error of `read` on the word of `copied`.
                ASSERT_EQ(read->has_value(), copied.has_value());
                if (copied) {
                    EXPECT_EQ((*read)->root().toValue(), copied->root().toValue());
                } else {
                    EXPECT_EQ(read->error().code, copied.error().code);
                }
            }
        }
    }
}

}  // namespace
}  // namespace nolt
