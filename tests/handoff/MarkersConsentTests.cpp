/*
 * Pins the JSON form of capture markers and of the consent record, both as written and as read.
 * Expected texts are compared byte for byte, so key order, spacing and escaping all count, and
 * decoding what was encoded must give back an equal value. The failure tables check the error code
 * together with the path to the offending member. Unknown members are accepted on reading and lost
 * on writing.
 */
#include "handoff/CaptureMarker.h"
#include "handoff/HandoffConsent.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

TEST(CaptureMarkers, EncodeSortedPrettyAndReadBack) {
    // A negative time and an empty label are both valid values and must survive the round trip.
    const std::vector<CaptureMarker> markers{{12.5, "Budget/plan", CaptureMarker::Source::watch},
                                             {-3, "", CaptureMarker::Source::iphone}};
    const std::string bytes = *CaptureMarker::encode(markers);
    // Keys come out sorted, "/" is escaped, and a whole number such as -3 has no decimal point.
    EXPECT_EQ(bytes, R"([
  {
    "at" : 12.5,
    "label" : "Budget\/plan",
    "source" : "watch"
  },
  {
    "at" : -3,
    "label" : "",
    "source" : "iphone"
  }
])");
    EXPECT_EQ(*CaptureMarker::decode(bytes), markers);
    // An empty list stays on one line, with no line break between the brackets.
    EXPECT_EQ(*CaptureMarker::encode({}), "[]");
    EXPECT_TRUE(CaptureMarker::decode("[]")->empty());
}

// There is no partial result: in the first case marker 0 is good, yet decoding returns only the
// error for marker 1.
TEST(CaptureMarkers, OneBadMarkerFailsTheWholeFile) {
    struct Case {
        const char* text;
        JSONError::Code code;
        const char* path;
    };
    // Paths count from zero, and an empty path means the root value itself. A null label is
    // reported as missing, not as a wrong type, while a source in the wrong case counts as a type
    // mismatch.
    const Case cases[] = {
        {R"([{"at":1,"label":"a","source":"watch"},{"at":2,"label":"b","source":"WATCH"}])",
         JSONError::Code::typeMismatch, "[1].source"},
        {R"([{"at":1,"source":"watch"}])", JSONError::Code::missing, "[0].label"},
        {R"([{"at":1,"label":null,"source":"watch"}])", JSONError::Code::missing, "[0].label"},
        {R"([{"at":"1","label":"a","source":"watch"}])", JSONError::Code::typeMismatch, "[0].at"},
        {R"([{"at":1,"label":"a","source":2}])", JSONError::Code::typeMismatch, "[0].source"},
        {R"({"at":1})", JSONError::Code::typeMismatch, ""},
        {"[1]", JSONError::Code::typeMismatch, "[0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::expected<std::vector<CaptureMarker>, JSONError> decoded = CaptureMarker::decode(c.text);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().code, c.code);
        EXPECT_EQ(decoded.error().path, c.path);
    }
    EXPECT_EQ(CaptureMarker::decode(cases[0].text).error().expected, "\"watch\" or \"iphone\"");
    // An unknown member does not fail the marker, but nothing holds on to it, so "color" is gone
    // once the marker is written again.
    auto extra = CaptureMarker::decode(R"([{"at":1,"label":"a","source":"iphone","color":"red"}])");
    ASSERT_TRUE(extra);
    EXPECT_EQ(CaptureMarker::encode(*extra)->find("color"), std::string::npos);
}

TEST(HandoffConsentRecord, DefaultsAndKeysWritten) {
    auto empty = HandoffConsent::decode("{}");
    ASSERT_TRUE(empty);
    // A missing status becomes "notRecorded"; the other members start empty.
    EXPECT_EQ(*empty, HandoffConsent{.status = "notRecorded"});
    // Absent optional members are left out, but the marker list is written even when empty.
    EXPECT_EQ(*empty->encoded(), "{\n  \"markers\" : [],\n  \"status\" : \"notRecorded\"\n}");
    // An explicit null reads like an absent member, so it takes the default too.
    auto nulls = HandoffConsent::decode(R"({"status":null,"markers":null,"note":null,"statusChangedAt":null})");
    EXPECT_EQ(*nulls, *empty);
    // An empty string is a value, not an absence, and does not turn into "notRecorded".
    EXPECT_EQ(HandoffConsent::decode(R"({"status":""})")->status, "");
}

// Both markers carry the same id, and both are kept in their order, so decoding neither merges nor
// refuses duplicates. Ids read in lower case are written in upper case, and a null meetingSeconds
// disappears from the output.
TEST(HandoffConsentRecord, MarkersKeepTheirFieldsAndUpperCaseIds) {
    const std::string lower = "6b1d3c0a-5e2f-4a8b-9c7d-0e1f2a3b4c5d";
    auto consent =
        HandoffConsent::decode(R"({"status":"verbalConsent","statusChangedAt":0.25,"note":"ok","x":1,
        "markers":[{"id":")" + lower +
                               R"(","createdAt":0,"meetingSeconds":null},
                   {"id":")" + lower +
                               R"(","createdAt":12.125,"meetingSeconds":3.5,"label":"Consent requested here"}]})");
    ASSERT_TRUE(consent);
    // 0.25, 12.125 and 3.5 are exact in binary, so they compare equal and print back with the same
    // digits.
    EXPECT_EQ(consent->statusChangedAt, Timestamp(0.25));
    ASSERT_EQ(consent->markers.size(), 2u);
    EXPECT_EQ(consent->markers[0].meetingSeconds, std::nullopt);
    EXPECT_EQ(consent->markers[1].label, HandoffConsent::consentRequestedLabel);
    EXPECT_EQ(*consent->encoded(), R"({
  "markers" : [
    {
      "createdAt" : 0,
      "id" : "6B1D3C0A-5E2F-4A8B-9C7D-0E1F2A3B4C5D"
    },
    {
      "createdAt" : 12.125,
      "id" : "6B1D3C0A-5E2F-4A8B-9C7D-0E1F2A3B4C5D",
      "label" : "Consent requested here",
      "meetingSeconds" : 3.5
    }
  ],
  "note" : "ok",
  "status" : "verbalConsent",
  "statusChangedAt" : 0.25
})");
    // The written form differs from the input text, but it must decode to an equal record.
    EXPECT_EQ(*HandoffConsent::decode(*consent->encoded()), *consent);
    for (const char* text : {R"({"markers":[{"id":"nope","createdAt":1}]})", R"({"markers":[{"createdAt":1}]})",
                             R"({"statusChangedAt":"2026-01-01"})", R"({"markers":{}})"}) {
        EXPECT_FALSE(HandoffConsent::decode(text)) << text;
    }
}

TEST(HandoffConsentRecord, ARefusedRecordNamesItsFirstWrongMember) {
    struct Case {
        JSONError::Code code;
        const char* path;
    };
    // A valid id member to splice into the cases, so that decoding gets past the id and fails at
    // the member under test.
    const std::string id = R"("id":"6b1d3c0a-5e2f-4a8b-9c7d-0e1f2a3b4c5d")";
    // Markers report the path through the list, as in "markers[0].id". In the last case two
    // members are wrong and the error names status alone.
    const std::vector<std::pair<std::string, Case>> cases = {
        {"[]", {JSONError::Code::typeMismatch, ""}},
        {R"({"status":3})", {JSONError::Code::typeMismatch, "status"}},
        {R"({"statusChangedAt":"2026-01-01"})", {JSONError::Code::typeMismatch, "statusChangedAt"}},
        {R"({"note":false})", {JSONError::Code::typeMismatch, "note"}},
        {R"({"markers":{}})", {JSONError::Code::typeMismatch, "markers"}},
        {R"({"markers":[7]})", {JSONError::Code::typeMismatch, "markers[0]"}},
        {R"({"markers":[{"createdAt":1}]})", {JSONError::Code::missing, "markers[0].id"}},
        {"{\"markers\":[{" + id + "}]}", {JSONError::Code::missing, "markers[0].createdAt"}},
        {"{\"markers\":[{" + id + R"(,"createdAt":1,"meetingSeconds":"x"}]})",
         {JSONError::Code::typeMismatch, "markers[0].meetingSeconds"}},
        {"{\"markers\":[{" + id + R"(,"createdAt":1,"label":1}]})",
         {JSONError::Code::typeMismatch, "markers[0].label"}},
        {R"({"status":1,"markers":{}})", {JSONError::Code::typeMismatch, "status"}},
    };
    for (const auto& [text, c] : cases) {
        SCOPED_TRACE(text);
        const std::expected<HandoffConsent, JSONError> decoded = HandoffConsent::decode(text);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().code, c.code);
        EXPECT_EQ(decoded.error().path, c.path);
    }
    // The first marker is good, so the index in the path must be that of the second. The whole
    // error is compared here, including the text of what was expected.
    const std::expected<HandoffConsent, JSONError> badID =
        HandoffConsent::decode("{\"markers\":[{" + id + R"(,"createdAt":1},{"id":"nope","createdAt":1}]})");
    ASSERT_FALSE(badID);
    EXPECT_EQ(badID.error(),
              (JSONError{.code = JSONError::Code::typeMismatch, .path = "markers[1].id", .expected = "a UUID"}));
}

}  // namespace
}  // namespace nolt
