// A meeting document read piecewise is the meeting read whole, for every document that road
// takes, and the documents it leaves to the whole reading are left untouched.
#include "core/json/JSONDocument.h"
#include "core/storage/DocumentCoding.h"
#include "core/storage/MeetingReading.h"

#include <gtest/gtest.h>

#include <string>

namespace nolt {
namespace {

// Derives the id and the times from n: 3 gives an id ending in 13 and a passage from 3 to 4
// seconds. Adding 10 keeps the last part at two digits, so the id has its full length for n from 0
// to 89. The text goes in unescaped and must hold no quote or backslash.
std::string segmentText(int n, std::string_view text = "words") {
    return R"({"id":"00000000-0000-4000-8000-0000000000)" + std::to_string(10 + n) +
           R"(","audioArtifactID":"11111111-2222-4333-8444-555555555555","source":"microphone","startSeconds":)" +
           std::to_string(n) + R"(,"endSeconds":)" + std::to_string(n + 1) + R"(,"text":")" + std::string(text) +
           R"("})";
}

// The comma goes before each segment but the first, so a count of 0 gives a valid empty list.
std::string segmentsText(int count) {
    std::string list = "[";
    for (int n = 0; n < count; ++n) list += (n > 0 ? ", " : "") + segmentText(n);
    return list + "]";
}

// A version 2 document around `members` (each a `"key": value` text, comma-led).
std::string meetingText(std::string_view members, std::string_view version = "2") {
    // The version goes in unquoted, which lets a case pass null or 2.0 as the JSON value. The
    // members come last and bring their own leading comma, so an empty text still closes to a
    // valid document.
    return R"({"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","schemaVersion":)" + std::string(version) +
           R"(,"title":"Weekly","createdAt":700000000,"generatedTranscript":"Me: words")" + std::string(members) + "}";
}

// Reserving first and appending afterwards leaves at least kSpareRoom bytes of capacity behind the
// text. A plain copy of the string promises no such room.
std::string withSpareRoom(std::string_view text) {
    std::string copy;
    copy.reserve(text.size() + JSONDocument::kSpareRoom);
    copy.append(text);
    return copy;
}

// The yardstick for the other tests: it names the reading function itself and works on its own
// copy, so the caller's text stays as it was.
TakenRecord<Meeting> readWholeMeeting(std::string_view text) {
    return DocumentCoding::decodedTaking<Meeting>(std::string(text), &MeetingReading::fromJSON);
}

TEST(MeetingReadingTest, APiecewiseReadingIsTheWholeReading) {
    // A number and an object without an id, ending in a comma so that real segments can follow.
    // Both readings have to treat such entries alike.
    const std::string unreadable = R"(7, {"text":"no id"}, )";
    for (const std::string& text : {
             meetingText(R"(,"transcriptSegments":)" + segmentsText(5)),
             meetingText(R"(,"transcriptSegments":)" + segmentsText(4)),
             meetingText(R"(,"transcriptSegments":[])"),
             meetingText(R"(,"transcriptSegments":null)"),
             meetingText(""),
             meetingText(R"(,"transcriptSegments":[)" + unreadable + segmentText(1) + ", " + segmentText(2) + "]"),
             meetingText(R"(,"zeta":{"kept":[1,2]},"transcriptSegments":)" + segmentsText(3) +
                         R"(,"alpha":"kept too")"),
             meetingText(R"(,"transcriptSegments":)" + segmentsText(3) + R"(,"transcriptSegments":)" + segmentsText(1)),
             meetingText(R"(,"transcript\u0053egments":)" + segmentsText(3) + R"(,"audio":[{"broken":true}])"),
             meetingText(R"(,"transcriptSegments":)" + segmentsText(3), "3"),
         }) {
        // The piecewise reading consumes its string, so it gets a copy, and `text` remains for the
        // whole reading and the messages.
        std::string held = withSpareRoom(text);
        const std::optional<TakenRecord<Meeting>> piecewise = MeetingReading::piecewise(held, 2);
        const TakenRecord<Meeting> whole = readWholeMeeting(text);
        // Two levels are checked before the values are compared: the outer optional says whether
        // this road took the document, the inner record whether a meeting came out of it. Either
        // one empty would make the comparison dereference nothing.
        ASSERT_TRUE(piecewise) << text;
        ASSERT_TRUE(whole.record) << text;
        ASSERT_TRUE(piecewise->record) << text;
        EXPECT_EQ(*piecewise->record, *whole.record) << text;
        EXPECT_TRUE(held.empty()) << "the text is released once read";
    }
}

TEST(MeetingReadingTest, AFailedReadingFailsAsTheWholeDoes) {
    for (const std::string& text : {
             // No id: no meeting, and whether the document is newer than this build.
             std::string(R"({"schemaVersion":3,"transcriptSegments":[]})"),
             std::string(R"({"schemaVersion":2,"transcriptSegments":[]})"),
             // A member the list walk passes over but the parser refuses.
             meetingText(R"(,"title2":tru,"transcriptSegments":[])"),
             // A lossy list that is no list fails the record.
             meetingText(R"(,"transcriptSegments":[],"audio":{})"),
         }) {
        std::string held = withSpareRoom(text);
        const std::optional<TakenRecord<Meeting>> piecewise = MeetingReading::piecewise(held, 2);
        const TakenRecord<Meeting> whole = readWholeMeeting(text);
        // A failure is still an answer here: the outer optional is set and its record is empty. An
        // empty outer optional would mean that the document was left to the whole reading, as in
        // the next test.
        ASSERT_TRUE(piecewise) << text;
        EXPECT_FALSE(piecewise->record) << text;
        EXPECT_FALSE(whole.record) << text;
        EXPECT_EQ(piecewise->newerVersion, whole.newerVersion) << text;
    }
}

TEST(MeetingReadingTest, LeavesToTheWholeReadingWhatItDoesNotReadTheSame) {
    // Three kinds of document are handed on: those whose version is not a plain 2 or above (1,
    // null, missing, 2.0), those whose segment list is malformed, and those that are not a single
    // object, with a second value behind or an array as the root.
    for (const std::string& text : {
             // Version 1 documents read their transcript with their segments beside it.
             meetingText(R"(,"transcriptSegments":)" + segmentsText(2), "1"),
             meetingText(R"(,"transcriptSegments":)" + segmentsText(2), "null"),
             std::string(R"({"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","transcriptSegments":[]})"),
             meetingText(R"(,"transcriptSegments":)" + segmentsText(2), "2.0"),
             meetingText(R"(,"transcriptSegments":[)" + segmentText(1) + " " + segmentText(2) + "]"),
             meetingText(R"(,"transcriptSegments":[{"id":tru}])"),
             meetingText("") + " {}",
             std::string("[1]"),
         }) {
        std::string held = withSpareRoom(text);
        EXPECT_FALSE(MeetingReading::piecewise(held, 2)) << text;
        // Unlike after a successful reading, where the string ends up empty, the caller still
        // needs these bytes, so nothing may be changed before the refusal is certain.
        EXPECT_EQ(held, text) << "the text is left for the whole reading";
    }
}

TEST(MeetingReadingTest, ALargeDocumentReadsTheSameThroughTheLibrarysDecoding) {
    // Parentheses matter: braces would select the list of characters instead of a repeat count.
    // The notes alone reach kPiecewiseBytes, so the document around them is larger still.
    const std::string notes(MeetingReading::kPiecewiseBytes, 'n');
    const std::string text =
        meetingText(R"(,"roughNotes":")" + notes + R"(","transcriptSegments":)" + segmentsText(3) + R"(,"extra":1)");
    // No reading function is named, unlike in readWholeMeeting, so the library's own choice of
    // road is what gets compared.
    const TakenRecord<Meeting> read = DocumentCoding::decodedTaking<Meeting>(withSpareRoom(text));
    const TakenRecord<Meeting> whole = readWholeMeeting(text);
    ASSERT_TRUE(read.record);
    ASSERT_TRUE(whole.record);
    EXPECT_EQ(*read.record, *whole.record);
    // Equality alone would also hold if both readings lost the segments, so the count is checked
    // as well.
    EXPECT_EQ(read.record->transcriptSegments.size(), 3u);
}

}  // namespace
}  // namespace nolt
