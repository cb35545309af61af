// What the Storage tab, its manager and the Privacy tab's retention controls say: the library's
// figures and recording time, the free space against df(1), the recently deleted audio, the
// manager's rows and their order, and the retention picker with its warning.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/cost/RetentionChoice.h"
#include "app/cost/StorageManagerRows.h"
#include "app/cost/StorageOverview.h"
#include "app/store/LibraryStorage.h"
#include "core/files/PosixFileSystem.h"
#include "core/model/AudioRetentionOverride.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

using MeetingUsage = LibraryUsage::MeetingUsage;

// Feeds hand-built sizes, ledger entries, policies and meetings to the code that words them, and
// compares the strings, orders and warnings that come back. The first helper fixes the locale and
// zone, so that dates read the same on any machine; the second makes one meeting's sizes. The
// tests share no state, as each builds its own input. The last one leaves literals behind and sets
// the free space of a real folder beside what a system command prints.
DateFormatter dates() {
    return DateFormatter("en_US", DateFormatter::DateStyle::abbreviated, DateFormatter::TimeStyle::omitted,
                         TimeZone::utc());
}

// The day is an offset from midnight UTC on 1 January 2026, so 1 shows as Jan 2, 2026.
MeetingUsage usage(std::string title, std::int64_t audio, std::int64_t attachments, std::int64_t other, double day) {
    return {.id = UUID::random(),
            .title = std::move(title),
            .createdAt = Timestamp::fromUnixSeconds(1'767'225'600 + day * 86'400),
            .audioBytes = audio,
            .attachmentBytes = attachments,
            .otherBytes = other};
}

TEST(StorageOverview, theLibrarySplitsIntoAudioAttachmentsAndTheRestWithItsRecordingTime) {
    // The rest adds both meetings' other bytes to the library's own: 2,000 + 1,000 + 9,000 is 12
    // KB. Units are decimal, and the whole, 3,424,000 bytes, shows as 3.4 MB.
    LibraryUsage library{.meetings = {usage("A", 3'400'000, 0, 2'000, 0), usage("B", 0, 12'000, 1'000, 1)},
                         .libraryOtherBytes = 9'000};
    StorageOverview overview = StorageOverview::of(library);
    EXPECT_EQ(overview.library, "3.4 MB");
    EXPECT_EQ(overview.breakdown, "Audio 3.4 MB · Attachments 12 KB · Notes and other 12 KB");
    // Unknown free space stays unset rather than reading as zero.
    EXPECT_FALSE(overview.free);
    // A library without attachments says so in bytes, as every other size is written.
    EXPECT_EQ(StorageOverview::of({.meetings = {usage("A", 3'400'000, 0, 2'000, 0)}}).breakdown,
              "Audio 3.4 MB · Attachments 0 bytes · Notes and other 2 KB");

    struct Case {
        std::int64_t free;
        bool warning;
        std::string text;
    };
    // The figures fit 2 MB a minute above 500 MB held back: 740 MB leaves 240, or 120 minutes, and
    // one byte less drops to 119 and brings the warning. 530 MB leaves 15 minutes; 400 MB is under
    // the reserve, so 0 and critical.
    for (const Case& test : std::vector<Case>{
             {740'000'000, false, "Room for about 2 hours of two-track recording."},
             {739'999'999, true, *RecordingSpace::Estimate{119, RecordingSpace::Level::low}.message()},
             {530'000'000, true, *RecordingSpace::Estimate{15, RecordingSpace::Level::low}.message()},
             {400'000'000, true, *RecordingSpace::Estimate{0, RecordingSpace::Level::critical}.message()},
         }) {
        library.freeBytes = test.free;
        overview = StorageOverview::of(library);
        EXPECT_EQ(overview.spaceWarning, test.warning) << test.free;
        EXPECT_EQ(overview.recordingTime, test.text) << test.free;
    }
    // Reads what the loop's last case left behind, so that case has to stay the one with 400 MB.
    EXPECT_EQ(overview.free, "400 MB");
}

TEST(StorageOverview, recentlyDeletedAudioCountsEveryEntryAndShowsTheNewestTwenty) {
    RetentionLedger ledger;
    EXPECT_EQ(StorageOverview::ledgerTitle(ledger), "");
    // The entries share one deletion time, so newest here means last in the ledger: 499 gives the
    // first line and 480 the twentieth.
    for (int index = 0; index < 500; ++index) {
        ledger.entries.push_back({.meetingID = UUID::random(),
                                  .meetingTitle = "Meeting " + std::to_string(index),
                                  .artifactID = UUID::random(),
                                  .relativePath = "mic.m4a",
                                  .byteCount = index == 499 ? std::nullopt : std::optional<std::int64_t>(2'000'000),
                                  .deletedAt = Timestamp::fromUnixSeconds(1'767'225'600),
                                  .reason = "manual"});
    }
    EXPECT_EQ(StorageOverview::ledgerTitle(ledger), "Recently deleted audio (500)");
    const std::vector<std::string> lines = StorageOverview::ledgerLines(ledger, dates());
    ASSERT_EQ(lines.size(), 20u);
    // The last entry has no byte count, so its size is left out together with its separator. The
    // invisible marks around title and file name are Unicode isolates, which keep right-to-left
    // text in a name from reordering the rest of the line.
    EXPECT_EQ(lines[0], "Jan 1, 2026 · \u2068Meeting 499\u2069 · \u2068mic.m4a\u2069 · manual");
    EXPECT_EQ(lines[1], "Jan 1, 2026 · \u2068Meeting 498\u2069 · \u2068mic.m4a\u2069 · 2 MB · manual");
    EXPECT_EQ(lines[19], "Jan 1, 2026 · \u2068Meeting 480\u2069 · \u2068mic.m4a\u2069 · 2 MB · manual");
}

TEST(StorageManagerRows, rowsSortByTheirColumnEitherWayWithDashesForNothing) {
    // Totals are 1,500 for Beta, 11,000 for Alpha and 700 for Gamma. The input order matches none
    // of the orders expected below, so an unsorted result would fail.
    LibraryUsage library{.meetings = {usage("Beta", 1'000, 0, 500, 2), usage("Alpha", 9'000, 2'000, 0, 1),
                                      usage("Gamma", 0, 0, 700, 3)}};
    library.meetings[1].keepsAudioForever = true;
    auto titles = [&](StorageManagerRows::Column column, bool ascending) {
        std::vector<std::string> order;
        for (const auto& row : StorageManagerRows::of(library, column, ascending, dates())) order.push_back(row.title);
        return order;
    };
    using C = StorageManagerRows::Column;
    EXPECT_EQ(titles(C::audio, false), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(titles(C::meeting, true), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(titles(C::date, false), (std::vector<std::string>{"Gamma", "Beta", "Alpha"}));
    EXPECT_EQ(titles(C::total, true), (std::vector<std::string>{"Gamma", "Beta", "Alpha"}));
    // Beta and Gamma tie at zero attachments, so just the first row is checked.
    EXPECT_EQ(titles(C::attachments, false).front(), "Alpha");

    const std::vector<StorageManagerRows::Row> rows = StorageManagerRows::of(library, C::audio, false, dates());
    // Alpha was marked at index 1 of the library and leads by audio, so the mark has to follow its
    // meeting through the sort.
    EXPECT_TRUE(rows[0].keepsAudioForever);
    EXPECT_EQ(rows[2].audio, "—");
    EXPECT_EQ(rows[2].attachments, "—");
    EXPECT_EQ(rows[2].total, "700 bytes");
    EXPECT_EQ(rows[0].date, "Jan 2, 2026");

    // 1,500 + 11,000 + 700 is 13,200 bytes, shown as 13 KB.
    EXPECT_EQ(StorageManagerRows::header(library), "13 KB total · ");
    library.freeBytes = 4'250'000'000;
    EXPECT_EQ(StorageManagerRows::header(library), "13 KB total · 4.25 GB free");
}

TEST(RetentionChoice, thePickerReadsAndMakesPolicies) {
    using R = RetentionChoice::Choice;
    EXPECT_EQ(RetentionChoice::of(AudioRetentionPolicy::keepForever()), R::keep);
    // A mode the picker has no entry for reads as keeping, whatever day count comes with it, so it
    // is not presented as a deletion.
    EXPECT_EQ(RetentionChoice::of(AudioRetentionPolicy{AudioRetentionPolicy::Mode("deleteWhenAsked"), 3}), R::keep);
    EXPECT_EQ(RetentionChoice::of(AudioRetentionPolicy::deleteAfter(45)), R::days);
    EXPECT_EQ(RetentionChoice::of(AudioRetentionPolicy::deleteAfterProcessing()), R::afterProcessing);

    // Days start at 30, keep a count the draft has, and the other entries drop it.
    EXPECT_EQ(RetentionChoice::policy(R::days, AudioRetentionPolicy::keepForever()),
              AudioRetentionPolicy::deleteAfter(30));
    EXPECT_EQ(RetentionChoice::policy(R::days, AudioRetentionPolicy::deleteAfter(60)),
              AudioRetentionPolicy::deleteAfter(60));
    // The draft's 60 must not travel on with a policy that does not use days.
    EXPECT_EQ(RetentionChoice::policy(R::afterProcessing, AudioRetentionPolicy::deleteAfter(60)).days, std::nullopt);
    EXPECT_EQ(RetentionChoice::days(AudioRetentionPolicy::deleteAfter(45)), 45);
}

TEST(RetentionChoice, theWarningCountsWhatANewDayCountWouldDelete) {
    // Makes a meeting from November 2023 whose recordings are each listed as transcribed and named
    // by a passage with words, so none is still waiting for its transcript.
    auto meeting = [](int recordings) {
        Meeting m;
        m.title = "Old";
        m.createdAt = Timestamp::fromUnixSeconds(1'700'000'000);
        for (int index = 0; index < recordings; ++index) {
            AudioArtifact part;
            part.source = AudioArtifact::Source::microphone;
            part.relativePath = "mic-" + std::to_string(index) + ".m4a";
            m.audio.push_back(part);
            m.transcribedArtifactIDs.push_back(part.id);
            TranscriptSegment passage;
            passage.audioArtifactID = part.id;
            passage.text = "Words";
            m.transcriptSegments.push_back(passage);
        }
        return std::make_shared<const Meeting>(std::move(m));
    };
    // 1 January 2026, more than two years after the meetings, so a limit of 30 days is long past.
    const Timestamp now = Timestamp::fromUnixSeconds(1'767'225'600);
    const auto keep = AudioRetentionPolicy::keepForever();
    const auto month = AudioRetentionPolicy::deleteAfter(30);
    const std::vector<std::shared_ptr<const Meeting>> several{meeting(2), meeting(2), meeting(1)};
    // The new policy comes first, then the one it replaces. 2 + 2 + 1 recordings make 5 from 3
    // meetings.
    EXPECT_EQ(RetentionChoice::preview(month, keep, several, now),
              "Saving this setting will delete 5 recordings from 3 meetings on the next check (at launch and daily). "
              "Review them in Settings → Storage → Manage storage first.");
    const std::vector<std::shared_ptr<const Meeting>> one{meeting(1)};
    EXPECT_EQ(RetentionChoice::preview(month, keep, one, now),
              "Saving this setting will delete 1 recording from 1 meeting on the next check (at launch and daily). "
              "Review them in Settings → Storage → Manage storage first.");
    // An unchanged policy brings no warning, even though the recording is overdue.
    EXPECT_EQ(RetentionChoice::preview(month, month, one, now), std::nullopt);
    EXPECT_EQ(RetentionChoice::preview(AudioRetentionPolicy::deleteAfterProcessing(), keep, one, now), std::nullopt);
    // With nothing to delete there is no sentence at all, rather than one that counts 0
    // recordings.
    EXPECT_EQ(RetentionChoice::preview(month, keep, {}, now), std::nullopt);
}

}  // namespace
}  // namespace nolt

namespace nolt {
namespace {

// The Storage tab's "Free on this disk" is what df(1) reports as available to this user.
TEST(StorageFreeSpace, isWhatDfReportsAvailable) {
    test::TemporaryDirectory folder;
    PosixFileSystem files;
    const std::optional<std::int64_t> free = LibraryStorage::freeBytes(files, folder.path());
    // Has to stop the test when empty, because the value is dereferenced below.
    ASSERT_TRUE(free.has_value());
    // -B1 asks for plain bytes, and avail for the space an ordinary user can take, without blocks
    // reserved for root. tail drops the column heading, and the quotes keep a path with spaces in
    // one piece.
    const std::string command = "df -B1 --output=avail '" + folder.path().string() + "' | tail -1";
    std::FILE* df = ::popen(command.c_str(), "r");
    ASSERT_NE(df, nullptr);
    long long available = -1;
    ASSERT_EQ(std::fscanf(df, "%lld", &available), 1);
    ::pclose(df);
    // Other programs write meanwhile: within 64 MB.
    EXPECT_NEAR(static_cast<double>(*free), static_cast<double>(available), 64e6);
}

}  // namespace
}  // namespace nolt
