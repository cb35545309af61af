// Recording names as phones, Zoom and recorders write them, read in Europe/Berlin: the title,
// the date (or none), its source and whether it names a day only; impossible dates fall through
// to the plain cleaned name. Zoom's local recording folders by their names.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/audioimport/ImportNaming.h"

namespace nolt::test {
namespace {

using Kind = ImportSourceKind;

// The zone is looked up once, on the first call, and then shared by reference. The dereference
// needs the time zone data to know Europe/Berlin.
const TimeZone& berlin() {
    static const TimeZone zone = *TimeZone::named("Europe/Berlin");
    return zone;
}

// Turns a Berlin wall-clock time into the instant the tests compare with. Parts left out count as
// zero, so a date alone means local midnight, which is what the day-only rows expect.
std::optional<Timestamp> local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return berlin().instant(
        CivilTime{.year = year, .month = month, .day = day, .hour = hour, .minute = minute, .second = second});
}

struct NameCase {
    std::string file;
    std::string title;
    std::optional<Timestamp> date;
    Kind source;
    // True where the name gives a day but no usable time. Timed and undated rows leave it out.
    bool dayOnly = false;
};

TEST(ImportNaming, FileNamesGiveTheirTitlesDatesAndSources) {
    const std::optional<Timestamp> none;
    // Names starting with GMT are read as UTC: 10:15 becomes 11:15, since Berlin is one hour ahead
    // in January. The other names are already in local time. Two-digit years belong to this
    // century, so 99 is 2099. Titles stop at the minute while the date keeps the seconds, as
    // 23:59:59 shows. Of the two MP3 names with four digits after the day, 0915 is a time, but
    // 2460 has neither a valid hour nor a valid minute, so just the day remains.
    const NameCase cases[] = {
        {"20240102 101500.m4a", "Voice memo 2024-01-02 10:15", local(2024, 1, 2, 10, 15), Kind::voiceMemo},
        {"20240102 101500-3F2A.m4a", "Voice memo 2024-01-02 10:15", local(2024, 1, 2, 10, 15), Kind::voiceMemo},
        // Month 13: no voice memo, no compact date either.
        {"20241302 101500.m4a", "20241302 101500", none, Kind::file},
        {"GMT20240102-101500_Recording.m4a", "Zoom recording 2024-01-02 11:15", local(2024, 1, 2, 11, 15), Kind::zoom},
        {"GMT20240102-101500_Design review.m4a", "Design review", local(2024, 1, 2, 11, 15), Kind::zoom},
        {"240102-101500.wav", "Recording 2024-01-02 10:15", local(2024, 1, 2, 10, 15), Kind::recorder},
        {"991231-235959.wav", "Recording 2099-12-31 23:59", local(2099, 12, 31, 23, 59, 59), Kind::recorder},
        {"240102_0915.mp3", "Recording 2024-01-02 09:15", local(2024, 1, 2, 9, 15), Kind::recorder},
        // A take counter, not a time: outside MP3 names, or when it cannot be a time.
        {"240102_0915.wav", "Recording 2024-01-02", local(2024, 1, 2), Kind::recorder, true},
        {"240102_2460.mp3", "Recording 2024-01-02", local(2024, 1, 2), Kind::recorder, true},
        {"2024-01-02 Weekly sync.m4a", "Weekly sync", local(2024, 1, 2), Kind::file, true},
        {"2024-01-02.m4a", "Recording 2024-01-02", local(2024, 1, 2), Kind::file, true},
        {"2024-01-02T10:15:00.m4a", "Recording 2024-01-02 10:15", local(2024, 1, 2, 10, 15), Kind::file},
        {"2024-01-02_10-15-00_call with supplier.m4a", "call with supplier", local(2024, 1, 2, 10, 15),
         Kind::phoneCall},
        {"2024-02-30 Sync.m4a", "2024-02-30 Sync", none, Kind::file},
        {"Team sync_20240102_101500.wav", "Team sync", local(2024, 1, 2, 10, 15), Kind::file},
        {"DJI_01_20240102_101500.wav", "Recording 2024-01-02 10:15", local(2024, 1, 2, 10, 15), Kind::recorder},
        {"ZOOM0001.WAV", "Recording ZOOM0001", none, Kind::recorder},
        {"DS-1234.mp3", "Recording DS-1234", none, Kind::recorder},
        {"Interview_enhanced.wav", "Interview", none, Kind::file},
        {"Call recording - Ann.m4a", "Call recording - Ann", none, Kind::phoneCall},
        {"Q3_-_plan.wav", "Q3 - plan", none, Kind::file},
        {"___.wav", "Imported recording", none, Kind::file},
    };
    for (const NameCase& row : cases) {
        // The zone is passed in rather than taken from the machine, so the expected instants hold
        // wherever the tests run.
        const ImportName name = ImportNaming::derive(row.file, berlin());
        EXPECT_EQ(name.title, row.title) << row.file;
        EXPECT_EQ(name.date, row.date) << row.file;
        EXPECT_EQ(name.source, row.source) << row.file;
        EXPECT_EQ(name.dateIsDayOnly, row.dayOnly) << row.file;
    }
}

TEST(ImportNaming, ZoomFoldersAreNamedByTopicAndStart) {
    // The folder name is date, time with dots, topic and a trailing number, and that number must
    // not end up in the title. The time is taken as local, unlike in the GMT file names: 10.15.30
    // stays 10:15:30 in Berlin.
    const std::optional<ImportName> named =
        ImportNaming::zoomFolder("2024-01-02 10.15.30 Weekly sync 98765432101", berlin());
    ASSERT_TRUE(named);
    EXPECT_EQ(*named, (ImportName{"Weekly sync", local(2024, 1, 2, 10, 15, 30), Kind::zoom, false}));
    // A topic of a lone underscore leaves nothing to show, so the fixed title stands in, but the
    // folder still counts as a Zoom folder.
    const std::optional<ImportName> untitled = ImportNaming::zoomFolder("2024-01-02 10.15.30 _", berlin());
    ASSERT_TRUE(untitled);
    EXPECT_EQ(untitled->title, "Zoom meeting");
    // Each name fails on one point: no topic after the time, a 30th of February, no date at all,
    // and a date without a time. All four give no value rather than a partly filled name.
    for (const char* other : {"2024-01-02 10.15.30", "2024-02-30 10.15.30 Sync", "Recordings", "2024-01-02 Sync"}) {
        EXPECT_FALSE(ImportNaming::zoomFolder(other, berlin())) << other;
    }
}

}  // namespace
}  // namespace nolt::test
