/*
 * Checks how calendar snapshots, attendees and capture origins are read from JSON and written
 * back. Two reading policies are compared. The calendar event and the attendee are lenient: an
 * optional field of the wrong type falls back to its default, and unknown keys are kept and
 * written first. RecorderCaptureOrigin is strict: a field of the wrong type fails the read and an
 * unknown key is dropped. Many checks compare whole texts, so key order and left-out fields are
 * part of what they pin down.
 */
#include "core/model/MeetingAttendee.h"
#include "core/model/MeetingCalendarEvent.h"
#include "core/model/RecorderCaptureOrigin.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using namespace test;

TEST(MeetingCalendarEventTest, FalseAndEmptyFieldsAreNotWritten) {
    const MeetingCalendarEvent event{.provider = CalendarProviderKind::google, .eventID = "e1", .title = "Sync"};
    const std::string text = encoded(event);
    // isAllDay is false and contextTerms is empty here, so neither may appear in the text.
    EXPECT_EQ(text, R"({"provider":"google","eventID":"e1","title":"Sync"})");
    EXPECT_EQ(*decoded<MeetingCalendarEvent>(text), event);
}

TEST(MeetingCalendarEventTest, FieldsFallBackOneByOne) {
    std::expected<MeetingCalendarEvent, JSONError> event = decoded<MeetingCalendarEvent>(
        R"({"provider":"microsoft","eventID":"e1","contextTerms":["Nolt",4],"start":"2026-01-01","end":7,)"
        R"("isAllDay":"yes","title":3})");
    ASSERT_TRUE(event);
    // One element that is not text drops the whole list: ["Nolt",4] gives no terms at all, not
    // just "Nolt".
    EXPECT_TRUE(event->contextTerms.empty());
    EXPECT_FALSE(event->start);
    EXPECT_EQ(event->end, Timestamp(7));
    EXPECT_FALSE(event->isAllDay);
    EXPECT_FALSE(event->title);
    // provider and eventID have no fallback. The first text lacks the provider, the second has a
    // number as eventID, and the third is not an object.
    for (std::string_view bad : {R"({"eventID":"e1"})", R"({"provider":"google","eventID":5})", R"("google")"}) {
        EXPECT_FALSE(decoded<MeetingCalendarEvent>(bad)) << bad;
    }
}

TEST(MeetingCalendarEventTest, UnknownKeysAreKeptAndWrittenFirst) {
    const std::string stored =
        R"({"recurrence":{"rule":"weekly"},"provider":"eventKit","eventID":"e1","isAllDay":true,)"
        R"("contextTerms":["Nolt"],"linkedAt":5})";
    // The unknown key recurrence already stands first in the stored text, so equality holds only
    // if unknown keys are written ahead of the known ones.
    EXPECT_EQ(encoded(*decoded<MeetingCalendarEvent>(stored)), stored);
}

TEST(MeetingAttendeeTest, SourceDefaultsToUnknownAndUnknownKeysAreKept) {
    std::expected<MeetingAttendee, JSONError> attendee = decoded<MeetingAttendee>(
        R"({"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","name":"Ann","isSelf":true,"isOrganizer":"no","photo":"x"})");
    ASSERT_TRUE(attendee);
    EXPECT_EQ(attendee->source, "unknown");
    EXPECT_FALSE(attendee->isOrganizer);
    // photo moves to the front, the defaulted source is written out, and isOrganizer, which fell
    // back from "no" to false, is left out.
    EXPECT_EQ(
        encoded(*attendee),
        R"({"photo":"x","id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","name":"Ann","isSelf":true,"source":"unknown"})");
    EXPECT_FALSE(decoded<MeetingAttendee>(R"({"name":"Ann"})"));
}

TEST(MeetingAttendeeTest, NamesFromEmailAddresses) {
    struct Case {
        std::optional<std::string> email;
        std::optional<std::string> name;
    };
    // The part before the @ is split at dots, underscores and hyphens, and each piece is
    // capitalised: "AB_cd-EF" gives "Ab Cd Ef". A single piece, four pieces, a one-letter piece
    // such as "j" or a digit as in "sm1th" gives no name. A leading @ is skipped.
    const std::vector<Case> cases = {
        {"ab.cd@example.com", "Ab Cd"},        {"AB_cd-EF@example.com", "Ab Cd Ef"}, {"ab@example.com", std::nullopt},
        {"@jo.smith@example.com", "Jo Smith"}, {"a.b.c.d@x", std::nullopt},          {"j.smith@x", std::nullopt},
        {"jo.sm1th@x", std::nullopt},          {"élodie.müller@x", "Élodie Müller"}, {"@", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MeetingAttendee::nameFromEmail(c.email), c.name) << c.email.value_or("(none)");
    }
}

TEST(MeetingAttendeeTest, DisplayNamePrefersAUsableName) {
    struct Case {
        std::optional<std::string> name;
        std::optional<std::string> email;
        std::optional<std::string> displayName;
        bool fromEmail;
    };
    // A blank name or one that is itself an address does not count as usable, so the name is built
    // from the email and fromEmail is true. A usable name is trimmed.
    const std::vector<Case> cases = {
        {"  Ann Lee ", "ann.lee@x", "Ann Lee", false},
        {"ann.lee@x", "ann.lee@x", "Ann Lee", true},
        {"   ", "bo.ng@x", "Bo Ng", true},
        {std::nullopt, "x@y", std::nullopt, false},
        {std::nullopt, std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        const MeetingAttendee attendee{.name = c.name, .email = c.email, .source = "google"};
        EXPECT_EQ(attendee.displayName(), c.displayName);
        EXPECT_EQ(attendee.nameIsFromEmail(), c.fromEmail);
    }
}

TEST(RecorderCaptureOriginTest, ReadsStrictlyAndKeepsAStoredFalse) {
    const std::string stored = R"({"captureID":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","payloadSHA256":"ab",)"
                               R"("deviceKind":"iphone","deviceName":"Phone","timingEstimated":false})";
    // timingEstimated is stored as false and must come back as false, unlike isAllDay above, so
    // here an absent flag and a false one stay distinct.
    EXPECT_EQ(encoded(*decoded<RecorderCaptureOrigin>(stored)), stored);
    const std::string minimal = R"({"captureID":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","payloadSHA256":"ab",)"
                                R"("deviceKind":"watch","deviceName":"Watch"})";
    std::string withExtra = minimal;
    // Inserting at size() - 1 puts the new members just before the closing brace. A null
    // handoffPath reads as absent, and the unknown battery key is dropped.
    withExtra.insert(withExtra.size() - 1, R"(,"handoffPath":null,"battery":3)");
    EXPECT_EQ(roundTripped<RecorderCaptureOrigin>(withExtra), jsonValue(minimal));
    std::string withoutName = minimal;
    // deviceName is the last member, so erasing from it to the end also removes the closing brace,
    // which is put back next.
    withoutName.erase(withoutName.find(R"(,"deviceName")"));
    withoutName += "}";
    EXPECT_FALSE(decoded<RecorderCaptureOrigin>(withoutName));
    std::string badPath = minimal;
    // Null was accepted for this key above, but a number must fail the whole read.
    badPath.insert(badPath.size() - 1, R"(,"handoffPath":1)");
    EXPECT_FALSE(decoded<RecorderCaptureOrigin>(badPath));
}

}  // namespace
}  // namespace nolt
