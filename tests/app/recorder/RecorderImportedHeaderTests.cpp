// The header line of a meeting handed off by a recorder: nothing without an origin, the device
// and its symbol, the estimated timing, and the calendar menu's label and events.
#include <gtest/gtest.h>

#include "app/recorder/RecorderImportedHeader.h"

namespace nolt {
namespace {

TEST(RecorderImportedHeader, saysWhichDeviceRecordedAndWhatTheCalendarLinkIs) {
    const DateFormatter dates{"en_US", DateFormatter::DateStyle::abbreviated, DateFormatter::TimeStyle::shortened,
                              TimeZone::utc()};
    Meeting meeting(Timestamp::fromUnixSeconds(1'780'000'000));
    EXPECT_FALSE(RecorderImportedHeader::of(meeting, {}, dates));

    struct Case {
        const char* kind;
        std::optional<bool> timing;
        const char* symbol;
        bool estimated;
    };
    for (const Case& c : {Case{"watch", true, "applewatch", true}, Case{"phone", false, "iphone", false},
                          Case{"tablet", std::nullopt, "iphone", false}}) {
        RecorderCaptureOrigin origin;
        origin.deviceKind = c.kind;
        origin.deviceName = "Ana's recorder";
        origin.timingEstimated = c.timing;
        meeting.recorderCapture = origin;
        const std::optional<RecorderImportedHeader> header = RecorderImportedHeader::of(meeting, {}, dates);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->deviceLabel, "Recorded on \u2068Ana's recorder\u2069");
        EXPECT_EQ(header->systemImage, c.symbol);
        EXPECT_EQ(header->timingEstimated, c.estimated);
        EXPECT_EQ(header->calendarLabel, "Not linked · Choose event");
        EXPECT_TRUE(header->events.empty());
    }
}

}  // namespace
}  // namespace nolt
