// Walking a large object a member at a time: what each handler is given, the list handed in
// runs, and every text the walk must refuse so that the whole reading says what is wrong.
#include "core/json/JSONDocument.h"
#include "core/json/JSONObjectPieces.h"
#include "JSONPrinters.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace nolt {
namespace {

// The text with the parser's spare room past its end, as whole-file reads leave it.
std::string withSpareRoom(std::string_view text) {
    std::string copy;
    // The room has to be reserved before the text goes in: the append then fits the reserved
    // capacity, which stays at least kSpareRoom bytes larger than the text.
    copy.reserve(text.size() + JSONDocument::kSpareRoom);
    copy.append(text);
    return copy;
}

// Parses a text that the test expects to be valid. A failure is recorded without ending the test,
// and null stands in for the value so that the caller can go on comparing.
JSONValue parsedValue(std::string_view text) {
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(text);
    EXPECT_TRUE(document) << text;
    return document ? document->root().toValue() : JSONValue();
}

// What one walk handed out, copied so that it can be compared once the walk is over. A missing
// listSize means that its handler was never called, which differs from a list of size 0.
struct Walked {
    bool ok = false;
    std::vector<std::pair<std::string, JSONValue>> members;
    std::vector<std::string> texts;  // each member's text as handed
    std::optional<std::size_t> listSize;
    std::vector<JSONValue> pieces;  // each run as a list value
};

Walked walk(std::string_view text, std::size_t elementsAPiece = 2,
            std::size_t maxDepth = JSONDocument::kDefaultMaxDepth) {
    Walked walked;
    const std::string held = withSpareRoom(text);
    // The walk gets `held`, not `text`, because it refuses a text without spare room past its end.
    walked.ok = JSONObjectPieces::walk(held, "list", elementsAPiece,
                                       {.member =
                                            [&](std::string_view key, std::string_view value) {
                                                // Parsing each member's text on its own also checks
                                                // where it was cut: a slice one character short or
                                                // long would fail here or give another value.
                                                walked.members.emplace_back(std::string(key), parsedValue(value));
                                                // The raw text is kept beside the value, since
                                                // parsing hides white space and the spelling of
                                                // escapes.
                                                walked.texts.emplace_back(value);
                                                return true;
                                            },
                                        .listSize = [&](std::size_t size) { walked.listSize = size; },
                                        .piece =
                                            [&](JSONArray elements) {
                                                JSONValue::Array run;
                                                // Each element becomes a value of its own while the
                                                // handler still has the run.
                                                for (JSONElement element : elements) run.push_back(element.toValue());
                                                walked.pieces.emplace_back(std::move(run));
                                                return true;
                                            }},
                                       maxDepth);
    return walked;
}

TEST(JSONObjectPiecesTest, HandsTheMembersInOrderAndTheListInRuns) {
    // The closing brackets inside "]" and "s\"]" are there to trip a walk that looks for the end
    // of the list without regard to strings.
    const Walked walked = walk(R"( { "a" : 1 , "list" : [1, {"x": [2, "]"]}, [3] ,"s\"]", null],
                                   "b": {"c": [1, {}]}, "d": "t\u00e9xt" } )");
    ASSERT_TRUE(walked.ok);
    ASSERT_EQ(walked.members.size(), 3u);
    EXPECT_EQ(walked.members[0], std::pair(std::string("a"), parsedValue("1")));
    EXPECT_EQ(walked.members[1], std::pair(std::string("b"), parsedValue(R"({"c": [1, {}]})")));
    EXPECT_EQ(walked.members[2], std::pair(std::string("d"), parsedValue(R"("téxt")")));
    // Each text as it stands in the object, without the white space before the next token.
    EXPECT_EQ(walked.texts, (std::vector<std::string>{"1", R"({"c": [1, {}]})", R"("t\u00e9xt")"}));
    // The size given is that of the whole list, not of a run.
    EXPECT_EQ(walked.listSize, 5u);
    // Five elements at two a piece come as runs of two, two and one; the last run is simply
    // shorter.
    EXPECT_EQ(walked.pieces, (std::vector<JSONValue>{parsedValue(R"([1, {"x": [2, "]"]}])"),
                                                     parsedValue(R"([[3], "s\"]"])"), parsedValue("[null]")}));
}

TEST(JSONObjectPiecesTest, TakesTheFirstMemberUnderTheKeyWhateverItHolds) {
    struct Case {
        const char* text;
        std::vector<std::string> members;
        std::vector<JSONValue> pieces;
    };
    const std::vector<Case> cases{
        {R"({"li\u0073t": [1, 2, 3]})", {}, {parsedValue("[1,2]"), parsedValue("[3]")}},
        {R"({"list": [1], "a": 0, "list": [2, 3]})", {"a"}, {parsedValue("[1]")}},
        {R"({"list": null, "list": [1]})", {"list"}, {}},
        {R"({"list": 7, "a": 0})", {"list", "a"}, {}},
        {R"({"list": [], "list": [1]})", {}, {}},
        {R"({"List": [1]})", {"List"}, {}},
        {R"({})", {}, {}},
    };
    for (const Case& test : cases) {
        const Walked walked = walk(test.text);
        EXPECT_TRUE(walked.ok) << test.text;
        std::vector<std::string> keys;
        for (const auto& [key, value] : walked.members) keys.push_back(key);
        EXPECT_EQ(keys, test.members) << test.text;
        EXPECT_EQ(walked.pieces, test.pieces) << test.text;
    }
}

TEST(JSONObjectPiecesTest, RefusesATextThatIsNoObjectAndWhatTheWholeReadingRefuses) {
    // These are valid JSON, so the whole reading is not asked about them: the walk refuses them
    // only because they hold no object at the top.
    for (const char* text : {R"([1, 2])", R"("list")", "7"}) {
        EXPECT_FALSE(walk(text).ok) << text;
    }
    // Faults count wherever they stand, even in a second "list" whose content is handed to nobody,
    // or after the object has closed.
    for (const char* text : {
             R"({"a": 1} {"b": 2})",
             R"({"a": 1} x)",
             R"({"a": 1)",
             R"({"a": 1,})",
             R"({"a": 1 "b": 2})",
             R"({"list": [1 2]})",
             R"({"list": [1,, 2]})",
             R"({"list": [{"x": tru}]})",
             R"({"list": [{"x": 1]})",
             R"({"list": [1], "list": [2 3]})",
             R"({"list": [1], "list": tru})",
             "{\"list\": [\"\xC3\x28\"]}",
             "\xEF\xBB\xBF{\"a\": 1}",
             "",
         }) {
        EXPECT_FALSE(walk(text).ok) << text;
        // Shows that the whole reading refuses the text too, so a caller that turns to it after a
        // refused walk gets an error to report.
        EXPECT_FALSE(JSONDocument::parse(text)) << text;
    }
}

TEST(JSONObjectPiecesTest, ListElementsMeetTheDepthLimitOfTheWhole) {
    const std::string text = R"({"list": [[[1]], 2]})";
    // The number counts as a level too, so this text needs five: the object, three lists and the
    // 1. Limits 2 to 4 must refuse it and 5 must accept it, although the elements are handed out
    // one at a time.
    for (std::size_t depth = 2; depth <= 5; ++depth) {
        EXPECT_EQ(walk(text, 1, depth).ok, JSONDocument::parse(text, depth).has_value()) << depth;
    }
}

TEST(JSONObjectPiecesTest, StopsWhenAHandlerSaysSoOrTheTextHasNoSpareRoom) {
    const std::string held = withSpareRoom(R"({"a": 1, "list": [1, 2]})");
    // Generic lambdas that take any arguments, so that one pair serves both the member and the
    // piece handler.
    const auto refuse = [](auto&&...) { return false; };
    const auto accept = [](auto&&...) { return true; };
    EXPECT_FALSE(
        JSONObjectPieces::walk(held, "list", 1, {.member = refuse, .listSize = [](std::size_t) {}, .piece = accept}));
    EXPECT_FALSE(
        JSONObjectPieces::walk(held, "list", 1, {.member = accept, .listSize = [](std::size_t) {}, .piece = refuse}));
    // The same text with both handlers accepting succeeds, so the two refusals above come from the
    // handlers alone.
    EXPECT_TRUE(
        JSONObjectPieces::walk(held, "list", 1, {.member = accept, .listSize = [](std::size_t) {}, .piece = accept}));

    // Long enough to lie outside a string's internal buffer, where shrink_to_fit can cut the
    // capacity. The replacement is ten characters for ten, so the text stays a valid object
    // followed by white space, and only the missing room can make the walk fail.
    std::string tight(300, ' ');
    tight.replace(0, 10, R"({"a": 1 } )");
    tight.shrink_to_fit();
    // shrink_to_fit is only a request, so the test first makes sure that the room is really
    // missing.
    ASSERT_LT(tight.capacity() - tight.size(), JSONDocument::kSpareRoom);
    EXPECT_FALSE(
        JSONObjectPieces::walk(tight, "list", 1, {.member = accept, .listSize = [](std::size_t) {}, .piece = accept}));
}

}  // namespace
}  // namespace nolt
