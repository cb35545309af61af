/*
 * Checks the rules a change request must meet and the JSON text in which requests and their
 * results are stored. Validation runs from a table: a helper builds a request that already names a
 * meeting, a lambda alters a copy of it, and validate() must give exactly the expected reason or
 * none. The JSON tests encode a value and decode it again, then decode hand-written text to settle
 * what a reader accepts and what it refuses. The tests share only constants, so they can run in
 * any order.
 */
#include "core/assistant/AssistantRequest.h"
#include "core/assistant/AssistantRequestResult.h"

#include <gtest/gtest.h>

#include <string>

namespace nolt {
namespace {

// These constants dereference the parse result during static initialisation, so the literals must
// stay well-formed UUIDs.
const UUID kRequestMeeting = *UUID::parse("11111111-2222-3333-4444-555555555555");
const UUID kPassage = *UUID::parse("AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE");
const UUID kRequest = *UUID::parse("0F0F0F0F-0000-4000-8000-000000000001");

// Takes a string piece rather than a char, so that a character made of several code points can be
// repeated whole.
std::string repeated(std::string_view piece, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += piece;
    }
    return text;
}

// Sets the meeting at once because the meeting rule comes first for the kinds that need one;
// without it their cases would all stop at "meeting_id is missing." and never reach the rule they
// are about.
AssistantRequest request(AssistantRequest::Kind kind) {
    AssistantRequest value = AssistantRequest::make(kRequest, kind, Timestamp(800'000'000.25), std::nullopt);
    value.meetingID = kRequestMeeting;
    return value;
}

// Reasons are compared as whole strings, so the wording, the figures and the order of the rules
// are all fixed here. A request that breaks two rules shows which one is reported: appendNote
// without a meeting also lacks markdown, yet the reason names meeting_id.
TEST(AssistantRequest, ValidationRefusesWithTheFirstBrokenRule) {
    using Kind = AssistantRequest::Kind;
    struct Case {
        const char* name;
        AssistantRequest request;
        std::optional<std::string> reason;
    };
    // Takes the request by value and returns the changed copy, so no case can affect another.
    auto with = [](AssistantRequest value, auto change) {
        change(value);
        return value;
    };
    // Limits apply to the text without its surrounding whitespace: two spaces, 20000 letters and a
    // line break are 20003 characters and still pass. They count what a reader sees as one
    // character: the emoji is three code points, so 60 of them are 180 code points and still fit a
    // limit of 60. For the same reason a title may end in a line break but not contain one.
    const Case cases[] = {
        {"meeting tested first", with(request(Kind::appendNote), [](auto& r) { r.meetingID.reset(); }),
         "meeting_id is missing."},
        {"markdown missing", request(Kind::appendNote), "markdown is missing."},
        {"markdown at the limit",
         with(request(Kind::appendNote), [](auto& r) { r.markdown = "  " + repeated("a", 20000) + "\n"; }),
         std::nullopt},
        {"markdown over the limit", with(request(Kind::appendNote), [](auto& r) { r.markdown = repeated("a", 20001); }),
         "markdown is too long (20001 characters; the limit is 20000)."},
        {"blank section",
         with(request(Kind::appendNote),
              [](auto& r) {
                  // The markdown has to be valid here, or its own rule would answer before the
                  // section is looked at.
                  r.markdown = "x";
                  r.section = "   ";
              }),
         "section must not be empty."},
        {"claim key before passage", request(Kind::confirmClaim), "claim_key is missing."},
        {"passage missing", with(request(Kind::confirmClaim), [](auto& r) { r.claimKey = "k1"; }),
         "passage_id is missing."},
        {"term without meeting",
         with(request(Kind::addTerm),
              [](auto& r) {
                  r.meetingID.reset();
                  r.term = "Nolt";
              }),
         std::nullopt},
        {"replacement same as term",
         with(request(Kind::addTerm),
              [](auto& r) {
                  // The two differ only in case and outer spaces, so both must be ignored in the
                  // comparison.
                  r.term = " nolt";
                  r.replacement = "NOLT ";
              }),
         "replacement is the same as term."},
        {"blank replacement",
         with(request(Kind::addTerm),
              [](auto& r) {
                  r.term = "nolt";
                  r.replacement = " ";
              }),
         "replacement must not be empty."},
        {"tag of 61", with(request(Kind::addTag), [](auto& r) { r.tag = repeated("t", 61); }),
         "tag is too long (61 characters; the limit is 60)."},
        {"tag of 60 emoji",
         with(request(Kind::addTag), [](auto& r) { r.tag = repeated("\U0001F469\u200D\U0001F4BB", 60); }),
         std::nullopt},
        {"title with a trailing break", with(request(Kind::setTitle), [](auto& r) { r.title = "Launch\n"; }),
         std::nullopt},
        {"title of two lines", with(request(Kind::setTitle), [](auto& r) { r.title = "Launch\nplan"; }),
         "title must be one line."},
        {"fields the kind does not use",
         with(request(Kind::setTitle),
              [](auto& r) {
                  // An empty markdown would break appendNote; for setTitle it must not be looked
                  // at.
                  r.title = "T";
                  r.markdown = "";
              }),
         std::nullopt},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto valid = testCase.request.validate();
        // Turns success into an empty optional, so accepted and refused cases share one
        // comparison.
        EXPECT_EQ(valid ? std::nullopt : std::optional<std::string>(valid.error().reason), testCase.reason);
    }
}

TEST(AssistantRequest, FileRoundTripKeepsEveryFieldAndLeavesAbsentOnesOut) {
    AssistantRequest full =
        AssistantRequest::confirmClaim("k/1", kPassage, kRequestMeeting, "Claude", kRequest, Timestamp(800'000'000.25));
    // confirmClaim has no use for markdown, but the file must keep it all the same.
    full.markdown = "extra";
    const std::string bytes = *full.encoded();
    // The writer escapes the slash, so the stored text holds k\/1 for the key k/1.
    EXPECT_NE(bytes.find(R"("claimKey":"k\/1")"), std::string::npos);
    EXPECT_EQ(bytes.find("section"), std::string::npos);
    EXPECT_EQ(AssistantRequest::decode(bytes), full);
}

TEST(AssistantRequest, ReadingToleratesNullsCaseAndNewerVersions) {
    // Version 5, the unknown key "future", the null title and the lower-case id must all be read
    // without error.
    const auto read = AssistantRequest::decode(
        R"({"schemaVersion":5,"id":"0f0f0f0f-0000-4000-8000-000000000001","kind":"add_tag","createdAt":3,)"
        R"("tag":"x","title":null,"meetingID":"11111111-2222-3333-4444-555555555555","future":1})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->schemaVersion, 5);
    EXPECT_EQ(read->id, kRequest);
    EXPECT_FALSE(read->title);
    // A null that was read is not written back: the title counts as absent from then on.
    EXPECT_EQ(read->encoded()->find("title"), std::string::npos);
    EXPECT_TRUE(read->validate());
    // Each text breaks one thing: the id, the case of the kind, a missing createdAt, a createdAt
    // that is a string, and a top level that is not an object.
    for (const char* bad :
         {R"({"schemaVersion":1,"id":"x","kind":"add_tag","createdAt":3})",
          R"({"schemaVersion":1,"id":"0f0f0f0f-0000-4000-8000-000000000001","kind":"Add_Tag","createdAt":3})",
          R"({"schemaVersion":1,"id":"0f0f0f0f-0000-4000-8000-000000000001","kind":"add_tag"})",
          R"({"schemaVersion":1,"id":"0f0f0f0f-0000-4000-8000-000000000001","kind":"add_tag","createdAt":"2026"})",
          "[1]"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(AssistantRequest::decode(bad));
    }
}

TEST(AssistantRequestResult, RoundTripAndUnknownStatus) {
    const auto result = AssistantRequestResult::make(kRequest, AssistantRequestResult::Status::rejected, "No.",
                                                     std::nullopt, Timestamp(1.5));
    EXPECT_EQ(AssistantRequestResult::decode(*result.encoded()), result);
    // An unknown status makes the whole result unreadable instead of falling back to a known one.
    EXPECT_FALSE(AssistantRequestResult::decode(
        R"({"schemaVersion":1,"requestID":"0F0F0F0F-0000-4000-8000-000000000001","status":"pending","appliedAt":1})"));
}

}  // namespace
}  // namespace nolt
