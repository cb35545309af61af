// The export formats' one table: each format's key names it back, and its names hold together.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/exports/MeetingExportFormat.h"

namespace nolt {
namespace {

TEST(MeetingExportFormats, eachKeyNamesItsFormatAndNoOtherTextDoes) {
    std::set<std::string_view> keys;
    std::set<std::string_view> extensions;
    for (const MeetingExportFormat format : MeetingExportFormats::all) {
        const std::string_view key = MeetingExportFormats::key(format);
        SCOPED_TRACE(std::string(key));
        EXPECT_EQ(MeetingExportFormats::named(key), format);
        EXPECT_TRUE(keys.insert(key).second);
        EXPECT_TRUE(extensions.insert(MeetingExportFormats::extension(format)).second);
        // The menu entry opens the save panel; the panel's filter is the format's extension.
        EXPECT_TRUE(MeetingExportFormats::menuTitle(format).ends_with("…"));
        EXPECT_TRUE(MeetingExportFormats::nameFilter(format).ends_with(
            "(*." + std::string(MeetingExportFormats::extension(format)) + ")"));
        EXPECT_FALSE(MeetingExportFormats::kindText(format).empty());
    }
    for (std::string_view other : {"", "exportMarkdown", "exportConfirmedNotes", "pdf", "exportpdf"}) {
        EXPECT_EQ(MeetingExportFormats::named(other), std::nullopt) << other;
    }
}

TEST(MeetingExportFormats, theTableNamesTheFormatsAsTheMenusShowThem) {
    using F = MeetingExportFormat;
    EXPECT_EQ(MeetingExportFormats::menuTitle(F::docx), "Word (.docx)…");
    EXPECT_EQ(MeetingExportFormats::nameFilter(F::vtt), "WebVTT subtitles (*.vtt)");
    EXPECT_EQ(MeetingExportFormats::kindText(F::srt), "SRT subtitles");
    EXPECT_EQ(MeetingExportFormats::key(F::pdf), "exportPDF");
}

}  // namespace
}  // namespace nolt
