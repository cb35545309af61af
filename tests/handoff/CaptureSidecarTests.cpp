/*
 * Checks the capture sidecar as text and as a set of rules. The first half encodes a filled
 * record, compares it byte for byte with a pinned JSON document, and decodes edited copies of that
 * document to see which error and which detail come back. The second half changes one filled
 * record per case and validates it, then sends a refused record through encoding and decoding to
 * see the same error again. Both halves start from the same record, so changing its times or
 * members shifts the expected text and the limits that the rule cases are computed from.
 */
#include "handoff/CaptureSidecar.h"

#include "HandoffFixtures.h"

#include "core/text/TimeZone.h"
#include "handoff/HandoffDates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace nolt {
namespace {

using Case = CaptureSidecarError::Case;
using test::kStart;

// Given in lower case on purpose: the pinned documents show that encoding writes the id in upper
// case, and decoding that text gives an equal id.
const UUID kID = *UUID::parse("6b1d3c0a-5e2f-4a8b-9c7d-0e1f2a3b4c5d");

// The shared starting record: valid, ended, and with its optional parts filled in except the
// photos and the two times left as nullopt. Without photos it can stay at schema version 1. The
// rule cases dereference endedAt, calendar and handoff directly, so those must stay set.
CaptureSidecar fullSidecar() {
    CaptureSidecar sidecar = test::sampleSidecar(kID);
    // The half second makes the end the one date here that needs a fraction in the text. It also
    // sets the span to 3600.5 s, from which the photo time limits below are worked out.
    sidecar.endedAt = kStart + 3600.5;
    sidecar.pauses = {{kStart + 60, kStart + 90}};
    sidecar.segmentTimings = std::vector<CaptureSidecar::SegmentTiming>{{"0001.aac", kStart, 10.25, false}};
    // kStart is 15:04:05 in Berlin, so 245 s earlier is 15:00:00 and 3355 s later is 16:00:00, an
    // even hour for the calendar entry.
    sidecar.calendar = CaptureSidecar::CalendarStamp{"a/b@x", "Sync", kStart - 245, kStart + 3355, std::nullopt};
    sidecar.recordingTitle = "Plan/Review";
    sidecar.handoff = CaptureSidecar::HandoffRecord{CaptureSidecar::HandoffPath::local, kStart + 4000, std::nullopt};
    return sidecar;
}

// The canonical bytes, pinned: the handoff's content digests are taken over them.
constexpr std::string_view kGolden = R"json({
  "appVersion" : "1.4 (210)",
  "audio" : {
    "bitrate" : 64000,
    "channels" : 1,
    "codec" : "aac",
    "sampleRate" : 48000
  },
  "calendar" : {
    "end" : "2026-03-05T16:00:00+01:00",
    "icalUID" : "a/b@x",
    "start" : "2026-03-05T15:00:00+01:00",
    "title" : "Sync"
  },
  "captureId" : "6B1D3C0A-5E2F-4A8B-9C7D-0E1F2A3B4C5D",
  "deviceKind" : "iphone",
  "deviceName" : "Ada's iPhone",
  "endedAt" : "2026-03-05T16:04:05.500+01:00",
  "handoff" : {
    "path" : "local",
    "sentAt" : "2026-03-05T16:10:45+01:00"
  },
  "pauses" : [
    {
      "from" : "2026-03-05T15:05:05+01:00",
      "to" : "2026-03-05T15:05:35+01:00"
    }
  ],
  "recordingTitle" : "Plan/Review",
  "schemaVersion" : 1,
  "segmentTimings" : [
    {
      "durationSeconds" : 10.25,
      "estimated" : false,
      "name" : "0001.aac",
      "startedAt" : "2026-03-05T15:04:05+01:00"
    }
  ],
  "startedAt" : "2026-03-05T15:04:05+01:00",
  "timezone" : "Europe/Berlin"
})json";

TEST(CaptureSidecarCoding, WritesTheCanonicalBytes) {
    auto bytes = fullSidecar().encoded();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, kGolden);
    auto decoded = CaptureSidecar::decode(*bytes);
    ASSERT_TRUE(decoded) << decoded.error().detail;
    EXPECT_EQ(*decoded, fullSidecar());
    // Encoding the decoded record again must give the same bytes, otherwise a digest taken before
    // a read and rewrite would no longer match.
    EXPECT_EQ(*decoded->encoded(), kGolden);
}

TEST(CaptureSidecarCoding, NewRecordWritesEmptyPausesAndNoAbsentKeys) {
    CaptureSidecar sidecar = test::sampleSidecar(kID);
    // With UTC the same instant is written with a Z where Berlin has +01:00, so 15:04:05+01:00
    // becomes 14:04:05Z.
    sidecar.timezone = "UTC";
    EXPECT_EQ(*sidecar.encoded(), R"json({
  "appVersion" : "1.4 (210)",
  "audio" : {
    "bitrate" : 64000,
    "channels" : 1,
    "codec" : "aac",
    "sampleRate" : 48000
  },
  "captureId" : "6B1D3C0A-5E2F-4A8B-9C7D-0E1F2A3B4C5D",
  "deviceKind" : "iphone",
  "deviceName" : "Ada's iPhone",
  "pauses" : [],
  "schemaVersion" : 1,
  "startedAt" : "2026-03-05T14:04:05Z",
  "timezone" : "UTC"
})json");
}

TEST(CaptureSidecarCoding, PhotosWriteTheirEntriesSorted) {
    CaptureSidecar sidecar = test::sampleSidecar(kID);
    sidecar.timezone = "UTC";
    // Photos are only valid from version 2 on, and decode validates what it reads, so the version
    // has to be raised for the read at the end.
    sidecar.schemaVersion = 2;
    sidecar.photos = std::vector<CapturePhoto>{
        CapturePhoto{.id = kID, .at = 1.5, .caption = "x/y", .byteCount = 9, .sha256 = std::string(64, 'a')}};
    const std::string bytes = *sidecar.encoded();
    // Only the photos member is compared, together with its place before another key. It pins the
    // alphabetical order inside an entry and the slash in the caption, which is written without a
    // backslash.
    EXPECT_NE(bytes.find(R"json("photos" : [
    {
      "at" : 1.5,
      "byteCount" : 9,
      "caption" : "x/y",
      "id" : "6B1D3C0A-5E2F-4A8B-9C7D-0E1F2A3B4C5D",
      "sha256" : "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
    }
  ],)json"),
              std::string::npos)
        << bytes;
    EXPECT_EQ(*CaptureSidecar::decode(bytes), sidecar);
}

TEST(HandoffDatesText, OffsetOfTheZoneAtThatInstantAndAFractionOnlyWhenNeeded) {
    const TimeZone berlin = *TimeZone::named("Europe/Berlin");
    const TimeZone utc = TimeZone::utc();
    EXPECT_EQ(HandoffDates::string(kStart, berlin), "2026-03-05T15:04:05+01:00");
    EXPECT_EQ(HandoffDates::string(kStart + 0.5, berlin), "2026-03-05T15:04:05.500+01:00");
    // 120 days after 5 March is 3 July, when Berlin is on summer time. The instant is 14:04:05 UTC
    // in both cases, but the offset of that day moves the clock text from 15:04:05 to 16:04:05.
    EXPECT_EQ(HandoffDates::string(kStart + 120 * 86400, berlin), "2026-07-03T16:04:05+02:00");
    EXPECT_EQ(HandoffDates::string(kStart, utc), "2026-03-05T14:04:05Z");
    EXPECT_EQ(HandoffDates::date("2026-03-05T15:04:05+01:00"), kStart);
    EXPECT_EQ(HandoffDates::date("2026-03-05T15:04:05.250+01:00"), kStart + 0.25);
    // A time without an offset could mean different instants, so it gives no date instead of being
    // taken as UTC or local time.
    EXPECT_EQ(HandoffDates::date("2026-03-05T15:04:05"), std::nullopt);
}

// A sidecar document with one member replaced (or removed with an empty value).
std::string documentWith(std::string_view key, std::string_view value) {
    std::string text(kGolden);
    // The opening quote and the separator keep a key from matching the tail of a longer one. The
    // search takes the first match at any depth, so startedAt finds the one inside segmentTimings,
    // which the sorted order puts ahead of the top-level one.
    const std::string marker = "\"" + std::string(key) + "\" : ";
    const std::size_t at = text.find(marker);
    EXPECT_NE(at, std::string::npos) << key;
    std::size_t end = at + marker.size();
    // Counts open brackets from the start of the value, so that commas inside a list or object do
    // not end it. For pauses the depth goes up to 2 and back to 0, and the comma after the closing
    // bracket stops the scan. For a last member the parent's closing brace takes the depth to -1.
    // Quotes are not tracked, so strings in the pinned document must hold no commas or brackets.
    int depth = 0;
    for (; end < text.size(); ++end) {
        const char c = text[end];
        if (c == '{' || c == '[') ++depth;
        if (c == '}' || c == ']') --depth;
        if ((c == ',' && depth == 0) || depth < 0) break;
    }
    if (value.empty()) {
        // Takes the following comma along with the member, because two commas in a row would make
        // the text invalid JSON and hide the error the case is after.
        text.erase(at, end - at + (text[end] == ',' ? 1 : 0));
        // A removed last member leaves a comma before the closing brace.
        const std::size_t dangling = text.rfind(",\n}");
        if (dangling != std::string::npos && dangling + 3 == text.size()) text.erase(dangling, 1);
    } else {
        // Only the old value is replaced; the key and separator stay. The new value is inserted as
        // raw JSON, so a text needs its own quotes.
        text.replace(at + marker.size(), end - at - marker.size(), value);
    }
    return text;
}

TEST(CaptureSidecarCoding, ReadingFailuresAndTheNewerVersionSentence) {
    struct DecodeCase {
        const char* what;
        std::string document;
        Case expected;
        // Compared only for an unsupported version; the other cases leave it at 0.
        std::int64_t version = 0;
    };
    const std::string v3Missing = documentWith("deviceName", "");
    const DecodeCase cases[] = {
        {"version 3 without device name",
         [&] {
             // The same missing member gives two different results by version. Under version 3 the
             // version must be reported, since a later format may well lack a member this one
             // needs; under version 2 the record is simply unreadable.
             std::string text = v3Missing;
             // 19 is the length of the searched text: 15 for the quoted key, 3 for the separator
             // and 1 for the digit.
             text.replace(text.find("\"schemaVersion\" : 1"), 19, "\"schemaVersion\" : 3");
             return text;
         }(),
         Case::unsupportedSchemaVersion, 3},
        {"version 2 without device name",
         [&] {
             std::string text = v3Missing;
             text.replace(text.find("\"schemaVersion\" : 1"), 19, "\"schemaVersion\" : 2");
             return text;
         }(),
         Case::unreadable},
        {"version 0, otherwise valid", documentWith("schemaVersion", "0"), Case::unsupportedSchemaVersion, 0},
        {"version as text", documentWith("schemaVersion", "\"1\""), Case::unreadable},
        {"no pauses", documentWith("pauses", ""), Case::unreadable},
        {"date without zone", documentWith("startedAt", "\"2026-03-05T15:04:05\""), Case::unreadable},
        {"unknown device kind", documentWith("deviceKind", "\"ipad\""), Case::unreadable},
        {"handoff as a list", documentWith("handoff", "[]"), Case::unreadable},
        {"not JSON", "{\"schemaVersion\" : 3", Case::unreadable},
    };
    for (const DecodeCase& c : cases) {
        auto decoded = CaptureSidecar::decode(c.document);
        ASSERT_FALSE(decoded) << c.what;
        EXPECT_EQ(decoded.error().kind, c.expected) << c.what << ": " << decoded.error().detail;
        if (c.expected == Case::unsupportedSchemaVersion) {
            EXPECT_EQ(decoded.error().version, c.version) << c.what;
            EXPECT_EQ(decoded.error().message(),
                      "This recording needs a newer version of Nolt. Update Nolt on this computer and try again. "
                      "The recorder keeps its copy.");
        } else {
            // The unreadable cases share one sentence for the user; what exactly was wrong is only
            // in the detail.
            EXPECT_EQ(decoded.error().message(),
                      "This recorder capture has invalid metadata and could not be imported. The recorder keeps "
                      "its copy.");
        }
    }
    auto undated = CaptureSidecar::decode(documentWith("startedAt", "\"yesterday\""));
    EXPECT_NE(undated.error().detail.find("Not an ISO-8601 date: yesterday"), std::string::npos);
}

TEST(CaptureSidecarCoding, AnUnreadableSidecarSaysWhichMemberAndWhy) {
    // The details give the path to the member, with dots for objects and zero-based brackets for
    // lists. Some documents have several faults and so pin the reading order: a segment with only
    // a name lacks its duration too, yet startedAt is named, and a handoff with an unknown path is
    // refused for that before its missing sentAt.
    const struct {
        std::string document;
        std::string detail;
    } cases[] = {
        {documentWith("captureId", "\"C0FFEE\""), "The capture id \u201cC0FFEE\u201d is not a UUID."},
        {documentWith("deviceKind", "\"ipad\""), "The value \u201cipad\u201d is not one this record knows."},
        {documentWith("endedAt", "\"soon\""), "Not an ISO-8601 date: soon"},
        {documentWith("audio", "{\"bitrate\" : 64000, \"channels\" : 1, \"sampleRate\" : 48000}"),
         "The value at audio.codec is missing."},
        {documentWith("pauses", "[{\"from\" : \"2026-03-05T15:05:05+01:00\", \"to\" : \"later\"}]"),
         "Not an ISO-8601 date: later"},
        {documentWith("pauses", "[7]"), "The value at pauses[0] is not an object."},
        {documentWith("segmentTimings", "[{\"name\" : \"0001.aac\"}]"),
         "The value at segmentTimings[0].startedAt is missing."},
        {documentWith("calendar", "{\"icalUID\" : 5}"), "The value at calendar.icalUID is not a text."},
        {documentWith("handoff", "{\"path\" : \"fax\"}"), "The value \u201cfax\u201d is not one this record knows."},
        {documentWith("handoff",
                      "{\"path\" : \"local\", \"sentAt\" : \"2026-03-05T16:10:45+01:00\", \"receivedAt\" : 1}"),
         "The value at handoff.receivedAt is not a text."},
    };
    for (const auto& c : cases) {
        auto decoded = CaptureSidecar::decode(c.document);
        ASSERT_FALSE(decoded) << c.detail;
        EXPECT_EQ(decoded.error().kind, Case::unreadable) << c.detail;
        EXPECT_EQ(decoded.error().detail, c.detail);
    }
}

// A null counts as an absent member, and a key the record does not know is skipped. Neither is
// written again, so reading and rewriting a sidecar drops members that a newer writer added.
TEST(CaptureSidecarCoding, NullAndUnknownKeys) {
    std::string document = documentWith("endedAt", "null");
    // A replacement of length 0 is an insertion; the text ends with a comma and the indent so that
    // handoff follows as the next member.
    document.replace(document.find("\"handoff\""), 0, "\"futureKey\" : {\"a\" : 1},\n  ");
    auto decoded = CaptureSidecar::decode(document);
    ASSERT_TRUE(decoded) << decoded.error().detail;
    EXPECT_EQ(decoded->endedAt, std::nullopt);
    const std::string written = *decoded->encoded();
    EXPECT_EQ(written.find("endedAt"), std::string::npos);
    EXPECT_EQ(written.find("futureKey"), std::string::npos);
}

struct RuleCase {
    const char* what;
    // Gets a fresh copy of the full record for each case, so changes never add up between cases.
    std::function<void(CaptureSidecar&)> change;
    std::optional<Case> expected;  // none: passes
};

// `bytes` bytes of "é", half as many characters.
std::string twoByteText(std::size_t bytes) {
    std::string text;
    // An odd count is rounded down, so 5 gives 4 bytes. Two-byte characters make a limit that
    // counts characters fail the test: 4,096 bytes are only 2,048 of them.
    for (std::size_t i = 0; i < bytes / 2; ++i) text += "\u00E9";
    return text;
}

// Builds entries that pass every photo rule by themselves, with random ids so that none repeats. A
// case then breaks just the one property it is about. With captionBytes 0 the caption is absent,
// not empty.
std::vector<CapturePhoto> photos(int count, std::size_t captionBytes = 0) {
    std::vector<CapturePhoto> list;
    for (int i = 0; i < count; ++i) {
        list.push_back(CapturePhoto{.id = UUID::random(),
                                    .at = 1,
                                    .caption = captionBytes ? std::optional(twoByteText(captionBytes)) : std::nullopt,
                                    .byteCount = 10,
                                    .sha256 = std::string(64, 'f')});
    }
    return list;
}

TEST(CaptureSidecarValidation, EachRuleInItsOrder) {
    // Raises the version along with the list, since photos in version 1 are refused for that
    // reason alone. The returned function holds its own copy of the list, because the argument is
    // gone by the time the case runs.
    auto withPhotos = [](std::vector<CapturePhoto> list) {
        return [list](CaptureSidecar& s) {
            s.schemaVersion = 2;
            s.photos = list;
        };
    };
    // Where a record breaks two rules, the expected kind shows which one is checked first. An end
    // before the start, for instance, also leaves the pause outside the span, but the end is what
    // gets reported.
    const RuleCase cases[] = {
        {"valid", [](CaptureSidecar&) {}, std::nullopt},
        {"version 3", [](CaptureSidecar& s) { s.schemaVersion = 3; }, Case::unsupportedSchemaVersion},
        {"blank device name", [](CaptureSidecar& s) { s.deviceName = " \n "; }, Case::missingDeviceName},
        {"padded device name", [](CaptureSidecar& s) { s.deviceName = "  Ada  "; }, std::nullopt},
        {"blank device name before a bad pause",
         [](CaptureSidecar& s) {
             // The pause is empty and would be refused on its own, so this passes only while the
             // device name is checked before the pauses.
             s.deviceName = "";
             s.pauses = {{kStart + 5, kStart + 5}};
         },
         Case::missingDeviceName},
        {"blank app version", [](CaptureSidecar& s) { s.appVersion = "\t"; }, Case::missingAppVersion},
        {"doubled space in title", [](CaptureSidecar& s) { s.recordingTitle = "Plan  review"; },
         Case::invalidRecordingTitle},
        {"leading space in title", [](CaptureSidecar& s) { s.recordingTitle = " Plan"; }, Case::invalidRecordingTitle},
        {"empty title", [](CaptureSidecar& s) { s.recordingTitle = ""; }, Case::invalidRecordingTitle},
        {"unknown zone", [](CaptureSidecar& s) { s.timezone = "Mars/Olympus"; }, Case::unknownTimezone},
        {"ends at start",
         [](CaptureSidecar& s) {
             s.endedAt = s.startedAt;
             // The pause at 60 s and the 10.25 s segment would lie outside a span of zero length,
             // so they have to go for the equal times to be tested alone.
             s.pauses.clear();
             s.segmentTimings.reset();
         },
         std::nullopt},
        {"ends a millisecond early", [](CaptureSidecar& s) { s.endedAt = s.startedAt - 0.001; }, Case::endsBeforeStart},
        {"codec AAC", [](CaptureSidecar& s) { s.audio.codec = "AAC"; }, Case::unsupportedAudio},
        {"two channels", [](CaptureSidecar& s) { s.audio.channels = 2; }, Case::unsupportedAudio},
        {"sample rate 0", [](CaptureSidecar& s) { s.audio.sampleRate = 0; }, Case::unsupportedAudio},
        {"sample rate NaN", [](CaptureSidecar& s) { s.audio.sampleRate = std::nan(""); }, Case::unsupportedAudio},
        {"bitrate 0", [](CaptureSidecar& s) { s.audio.bitrate = 0; }, Case::unsupportedAudio},
        {"pause over the whole span",
         [](CaptureSidecar& s) {
             // A pause may touch both the start and the end of the recording.
             s.pauses = {{s.startedAt, *s.endedAt}};
         },
         std::nullopt},
        {"empty pause",
         [](CaptureSidecar& s) {
             s.pauses = {{kStart + 1, kStart + 2}, {kStart + 5, kStart + 5}};
         },
         Case::invalidPause},
        {"overlapping pauses",
         [](CaptureSidecar& s) {
             // Each pause is held to the span and to a length above zero, but not compared with
             // its neighbours.
             s.pauses = {{kStart + 1, kStart + 9}, {kStart + 5, kStart + 7}};
         },
         std::nullopt},
        {"pause after the end",
         [](CaptureSidecar& s) {
             s.pauses = {{kStart + 1, *s.endedAt + 1}};
         },
         Case::invalidPause},
        {"running capture, long pause",
         [](CaptureSidecar& s) {
             // Without an end there is no upper bound, so a pause far beyond the usual hour
             // passes.
             s.endedAt.reset();
             s.pauses = {{kStart + 1, kStart + 99'999}};
         },
         std::nullopt},
        {"duplicate timing names",
         [](CaptureSidecar& s) {
             // The start times differ, so only the repeated name is wrong. Faults in the timings
             // report the same kind as faults in the audio format.
             s.segmentTimings = {{{"0001.aac", kStart, 1, {}}, {"0001.aac", kStart + 1, 1, {}}}};
         },
         Case::unsupportedAudio},
        {"three-digit name",
         [](CaptureSidecar& s) {
             s.segmentTimings = {{{"001.aac", kStart, 1, {}}}};
         },
         Case::unsupportedAudio},
        {"upper-case extension",
         [](CaptureSidecar& s) {
             s.segmentTimings = {{{"0001.AAC", kStart, 1, {}}}};
         },
         Case::unsupportedAudio},
        {"other extension",
         [](CaptureSidecar& s) {
             s.segmentTimings = {{{"0001.m4a", kStart, 1, {}}}};
         },
         Case::unsupportedAudio},
        {"zero duration",
         [](CaptureSidecar& s) {
             s.segmentTimings = {{{"0001.aac", kStart, 0, {}}}};
         },
         Case::unsupportedAudio},
        {"timing 1 s early",
         [](CaptureSidecar& s) {
             // A segment may start up to 1 s before the recording, that second included; the next
             // case is 1 ms further out and fails.
             s.segmentTimings = {{{"0001.aac", kStart - 1, 1, {}}}};
         },
         std::nullopt},
        {"timing 1.001 s early",
         [](CaptureSidecar& s) {
             s.segmentTimings = {{{"0001.aac", kStart - 1.001, 1, {}}}};
         },
         Case::unsupportedAudio},
        {"timing ends 1 s late",
         [](CaptureSidecar& s) {
             // Starting 9 s before the end and lasting 10 s, the segment runs 1 s over, which is
             // still within the tolerance.
             s.segmentTimings = {{{"0001.aac", *s.endedAt - 9, 10, {}}}};
         },
         std::nullopt},
        {"empty timing list",
         [](CaptureSidecar& s) { s.segmentTimings = std::vector<CaptureSidecar::SegmentTiming>{}; }, std::nullopt},
        {"64 photos", withPhotos(photos(64)), std::nullopt},
        {"65 photos", withPhotos(photos(65)), Case::invalidPhoto},
        {"empty photo list", withPhotos({}), Case::invalidPhoto},
        {"photos in version 1", [](CaptureSidecar& s) { s.photos = photos(1); }, Case::invalidPhoto},
        {"photos from a watch",
         [&](CaptureSidecar& s) {
             // withPhotos returns a change, which is applied here at once so that the device kind
             // becomes the only remaining fault.
             withPhotos(photos(1))(s);
             s.deviceKind = CaptureSidecar::DeviceKind::watch;
         },
         Case::invalidPhoto},
        {"duplicate photo ids",
         [&](CaptureSidecar& s) {
             auto list = photos(1);
             list.push_back(list.front());
             withPhotos(list)(s);
         },
         Case::invalidPhoto},
        {"captions of 262,144 bytes", withPhotos(photos(64, 4096)), std::nullopt},
        {"captions of 262,145 bytes before a bad photo",
         [&](CaptureSidecar& s) {
             auto list = photos(64, 4096);
             // 64 captions of 4,096 bytes fill the limit of 262,144 exactly, and this single-byte
             // character goes one over. The last photo also gets a byte count of 0, which is
             // invalid by itself, so the case shows that the caption total is checked before the
             // single photos.
             list.back().caption->push_back('c');
             list.back().byteCount = 0;
             withPhotos(list)(s);
         },
         Case::photoCaptionsTooLarge},
        {"photo of 4,194,305 bytes",
         [&](CaptureSidecar& s) {
             auto list = photos(1);
             list[0].byteCount = CapturePhoto::maximumBytes + 1;
             withPhotos(list)(s);
         },
         Case::invalidPhoto},
        {"photo 1 s after the span",
         [&](CaptureSidecar& s) {
             auto list = photos(1);
             // The span is 3600.5 s, so 3601.5 is exactly 1 s past it and accepted, while 3602 in
             // the next case is 1.5 s past and refused.
             list[0].at = 3601.5;
             withPhotos(list)(s);
         },
         std::nullopt},
        {"photo 1.5 s after the span",
         [&](CaptureSidecar& s) {
             auto list = photos(1);
             list[0].at = 3602;
             withPhotos(list)(s);
         },
         Case::invalidPhoto},
        {"blank calendar UID", [](CaptureSidecar& s) { s.calendar->icalUID = " "; }, Case::invalidCalendarStamp},
        {"calendar starts after its end", [](CaptureSidecar& s) { s.calendar->start = s.calendar->end + 1; },
         Case::invalidCalendarStamp},
        {"empty calendar title", [](CaptureSidecar& s) { s.calendar->title = ""; }, std::nullopt},
        {"received when sent", [](CaptureSidecar& s) { s.handoff->receivedAt = s.handoff->sentAt; }, std::nullopt},
        {"received before sent", [](CaptureSidecar& s) { s.handoff->receivedAt = s.handoff->sentAt - 1; },
         Case::invalidHandoffRecord},
    };
    for (const RuleCase& c : cases) {
        CaptureSidecar sidecar = fullSidecar();
        c.change(sidecar);
        const auto result = sidecar.validate();
        if (!c.expected) {
            EXPECT_TRUE(result) << c.what << ": " << static_cast<int>(result.error().kind);
            continue;
        }
        ASSERT_FALSE(result) << c.what;
        EXPECT_EQ(result.error().kind, *c.expected) << c.what;
        // Reading the same record back reports the same rule.
        if (auto bytes = sidecar.encoded()) {
            auto decoded = CaptureSidecar::decode(*bytes);
            ASSERT_FALSE(decoded) << c.what;
            EXPECT_EQ(decoded.error(), result.error()) << c.what;
        }
    }
    // Besides the kind, an error carries what is needed to find the fault: the zone name as it was
    // given, or the zero-based position of the bad pause, here the second of two.
    CaptureSidecar unknownZone = fullSidecar();
    unknownZone.timezone = "Mars/Olympus";
    EXPECT_EQ(unknownZone.validate().error().detail, "Mars/Olympus");
    CaptureSidecar badPause = fullSidecar();
    badPause.pauses = {{kStart + 1, kStart + 2}, {kStart + 5, kStart + 5}};
    EXPECT_EQ(badPause.validate().error().index, 1u);
}

TEST(CaptureSidecarValidation, PhotoSentencesDiffer) {
    // The sentence is built from the limits themselves, so a changed limit must show up in the
    // text without an edit here.
    EXPECT_EQ(CaptureSidecarError::of(Case::invalidPhoto).message(),
              "A photo could not be verified. Keep each image under " + std::to_string(CapturePhoto::maximumMebibytes) +
                  " MB and each recording under " + std::to_string(CapturePhoto::maximumCount) +
                  " photos. Your audio is kept.");
    EXPECT_EQ(
        CaptureSidecarError::of(Case::photoCaptionsTooLarge).message(),
        "The recording\u2019s photo captions are too large. Shorten this caption and try again. Your audio is kept.");
}

}  // namespace
}  // namespace nolt
