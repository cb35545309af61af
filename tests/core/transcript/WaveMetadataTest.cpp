/*
 * Fills WaveMetadata values by hand and checks what their methods derive from them: a format text,
 * a duration, a title and notes, marker times and the moment the recording began. A missing rate,
 * date or text has to give an empty result. Dates take two steps: parsing checks only the shape of
 * a text, and recordedAt then checks the ranges and places the civil time in a time zone.
 */
#include "core/transcript/WaveMetadata.h"

#include "core/base/CivilTime.h"
#include "core/text/TimeZone.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

TEST(WaveMetadata, DescribesTheSampleFormat) {
    struct Case {
        WaveMetadata metadata;
        const char* description;
    };
    // The rate is rounded to a tenth of a kHz: 22,050 Hz is 22.05 and comes out as 22.1, while
    // 48,000 gives a plain 48. An absent channel count drops out of the text, but a count of 0
    // that is present is written.
    const std::vector<Case> cases = {
        {{}, "unknown format"},
        {{.formatTag = 1, .channels = 2, .sampleRate = 48'000, .bitsPerSample = 16}, "16-bit PCM, 48 kHz, stereo"},
        {{.formatTag = 3, .channels = 1, .sampleRate = 44'100}, "0-bit float, 44.1 kHz, mono"},
        {{.formatTag = 0x55, .sampleRate = 22'050}, "format 0x55 (not PCM), 22.1 kHz"},
        {{.formatTag = 0xFFFE, .channels = 6, .sampleRate = 8'000, .bitsPerSample = 24},
         "format 0xFFFE (not PCM), 8 kHz, 6 channels"},
        {{.formatTag = 1, .channels = 0, .bitsPerSample = 8}, "8-bit PCM, 0 channels"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.metadata.formatDescription(), c.description);
    }
    EXPECT_TRUE((WaveMetadata{.formatTag = 3}).isFloat());
    EXPECT_FALSE((WaveMetadata{.formatTag = 1}).isFloat());
}

TEST(WaveMetadata, GivesADurationOnlyForPCMAndFloatData) {
    // 96,000,000 bytes / (48,000 × 4 bytes a second) = 500 seconds, which a double holds exactly,
    // so plain equality is enough.
    const WaveMetadata pcm{.formatTag = 1, .sampleRate = 48'000, .blockAlign = 4, .dataByteCount = 96'000'000};
    EXPECT_EQ(pcm.durationSeconds(), 500.0);
    WaveMetadata other = pcm;
    other.formatTag = 0x55;
    EXPECT_EQ(other.durationSeconds(), std::nullopt);
    other = pcm;
    // Block size times rate is the divisor, so a zero has to give no duration.
    other.blockAlign = 0;
    EXPECT_EQ(other.durationSeconds(), std::nullopt);
    other = pcm;
    other.sampleRate.reset();
    EXPECT_EQ(other.durationSeconds(), std::nullopt);
}

TEST(WaveMetadata, TakesTitleAndNotesFromTheFirstNonBlankField) {
    WaveMetadata metadata;
    // A field of blanks counts as absent, and the text that is used comes back trimmed. ICMT goes
    // ahead of the bext description, as a filled iXML note does further down.
    metadata.info = {{"INAM", "  \n"}, {"ICMT", " From INFO "}};
    metadata.broadcast = BroadcastExtension{.description = "From bext"};
    metadata.iXML = IXMLInfo{.note = " "};
    EXPECT_EQ(metadata.title(), std::nullopt);
    EXPECT_EQ(metadata.notes(), "From INFO");
    metadata.info["INAM"] = "\tDesign review ";
    metadata.info.erase("ICMT");
    EXPECT_EQ(metadata.title(), "Design review");
    EXPECT_EQ(metadata.notes(), "From bext");
    metadata.iXML->note = "From iXML";
    EXPECT_EQ(metadata.notes(), "From iXML");
    EXPECT_EQ(WaveMetadata{}.notes(), std::nullopt);
}

TEST(WaveMetadata, GivesMarkerTimesAtTheSampleRate) {
    WaveMetadata metadata;
    // 24,000 / 48,000 is 0.5 s. The note stands in only for a missing label, and the marker at 0
    // stays last because the times keep the order of the markers.
    metadata.markers = {{.id = 1, .sampleOffset = 24'000, .label = "Start", .note = "ignored"},
                        {.id = 2, .sampleOffset = 96'000, .note = "Only a note"},
                        {.id = 3, .sampleOffset = 0}};
    EXPECT_TRUE(metadata.markerTimes().empty());
    metadata.sampleRate = 0;
    EXPECT_TRUE(metadata.markerTimes().empty());
    metadata.sampleRate = 48'000;
    EXPECT_EQ(metadata.markerTimes(), (std::vector<WaveMarkerTime>{{0.5, "Start"}, {2.0, "Only a note"}, {0.0, {}}}));
}

TEST(WaveMetadata, ParsesDatesAndTimesWithLooseSeparators) {
    using Date = WaveMetadata::DateParts;
    using Time = WaveMetadata::TimeParts;
    EXPECT_EQ(WaveMetadata::parseDate("2024-03-15"), (Date{2024, 3, 15}));
    EXPECT_EQ(WaveMetadata::parseDate(" 2024/03-15T10:30"), (Date{2024, 3, 15}));
    EXPECT_EQ(WaveMetadata::parseDate("2024:02_30"), (Date{2024, 2, 30}));  // ranges are checked later
    // Each part needs its full count of ASCII digits and one separator; a leading space is
    // skipped, a leading newline is not.
    for (const char* bad : {"2024-3-15", "15/03/2024", "2024--03-15", "\n2024-03-15", "2024-03", "２０２４-03-15"}) {
        EXPECT_EQ(WaveMetadata::parseDate(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(WaveMetadata::parseTime("14-05-09"), (Time{14, 5, 9}));
    // The PM is ignored: the hour stays 10 and does not become 22.
    EXPECT_EQ(WaveMetadata::parseTime("\t10.30 00 PM"), (Time{10, 30, 0}));
    for (const char* bad : {"14/05/09", "1:05:09", "", "T10:30:00"}) {
        EXPECT_EQ(WaveMetadata::parseTime(bad), std::nullopt) << bad;
    }
}

// Dereferences the result unchecked, so pass only civil times that exist in the zone.
Timestamp at(const TimeZone& zone, CivilTime civil) { return *zone.instant(civil); }

TEST(WaveMetadata, FindsWhenTheRecordingBegan) {
    const TimeZone berlin = *TimeZone::named("Europe/Berlin");
    const TimeZone utc = TimeZone::utc();
    struct Case {
        const char* name;
        WaveMetadata metadata;
        std::optional<CivilTime> local;  // in Berlin
    };
    const auto bext = [](std::string date, std::string time, std::uint64_t reference = 0) {
        return BroadcastExtension{.originationDate = date, .originationTime = time, .timeReferenceSamples = reference};
    };
    const IXMLInfo ixml{.originationDate = "2023-01-02", .originationTime = "08:00:01"};
    // A time reference counts samples since midnight: 1,728,000,000 / 48,000 = 36,000 s, which is
    // 10:00. A whole day, 4,147,200,000 / 48,000 = 86,400 s, gives midnight of the same date and
    // not of the next. An empty bext date takes its time out of play too, so iXML supplies both
    // parts. A date that parses but does not exist ends the search without a result.
    const std::vector<Case> cases = {
        {"bext date and time", {.broadcast = bext("2024:03:15", "14-05-09")}, CivilTime{2024, 3, 15, 14, 5, 9}},
        {"time from the time reference",
         {.sampleRate = 48'000, .broadcast = bext("2024-03-15", "", 1'728'000'000)},
         CivilTime{2024, 3, 15, 10, 0, 0}},
        {"time reference 0", {.sampleRate = 48'000, .broadcast = bext("2024-03-15", "", 0)}, CivilTime{2024, 3, 15}},
        {"time reference of a whole day",
         {.sampleRate = 48'000, .broadcast = bext("2024-03-15", "", 4'147'200'000)},
         CivilTime{2024, 3, 15}},
        {"invalid bext date stops the search",
         {.broadcast = bext("2024-02-30", ""), .info = {{"ICRD", "2024-03-15"}}, .iXML = ixml},
         std::nullopt},
        {"invalid bext time stops it too", {.broadcast = bext("2024-02-28", "25:00:00"), .iXML = ixml}, std::nullopt},
        {"empty bext date passes on to iXML",
         {.broadcast = bext("", "12:00:00"), .iXML = ixml},
         CivilTime{2023, 1, 2, 8, 0, 1}},
        {"ICRD with a time after a space", {.info = {{"ICRD", "2024-03-15 10:30:00"}}}, CivilTime{2024, 3, 15, 10, 30}},
        {"ICRD with a T", {.info = {{"ICRD", "2024-03-15T10:30:00"}}}, CivilTime{2024, 3, 15}},
        {"day-first ICRD", {.info = {{"ICRD", "15/03/2024"}}}, std::nullopt},
        {"nothing", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Timestamp> expected =
            c.local ? std::optional<Timestamp>(at(berlin, *c.local)) : std::nullopt;
        EXPECT_EQ(c.metadata.recordedAt(berlin), expected) << c.name;
    }
    // 14:05:09 in Berlin in March is 13:05:09 UTC.
    EXPECT_EQ(cases[0].metadata.recordedAt(berlin), at(utc, CivilTime{2024, 3, 15, 13, 5, 9}));
}

}  // namespace
}  // namespace nolt
