// The "Import Granola notes" sheet's model over a real library: a chosen export's new notes become
// meetings without audio, dated as the export says, the same export chosen again has nothing new,
// the new notes whose date could not be read are named, and every count the sheet shows reads in
// the singular for one note.
#include <filesystem>

#include "app/importcenter/GranolaImport.h"
#include "core/base/CivilTime.h"
#include "core/text/TimeZone.h"
#include "app/pipeline/AppModelFixture.h"
#include "support/TestSupport.h"

namespace nolt::test {
namespace {

namespace fs = std::filesystem;

class GranolaImportTest : public AppModelFixture {
protected:
    fs::path exportFile(const std::string& text) {
        const fs::path file = scratch / "granola.csv";
        writeFile(file, text);
        return file;
    }
};

TEST_F(GranolaImportTest, OneNewNoteIsImportedOnceAndCountedInTheSingular) {
    GranolaImport granola(loop, *store, services.files, panels);
    granola.load(exportFile("Title,Summary,Created at\nRoadmap,We agreed on dates,2024-01-02\n"));
    ASSERT_EQ(granola.newRows().size(), 1u);
    ASSERT_TRUE(granola.canImport());
    granola.importRows();

    EXPECT_EQ(granola.state().get().finished, "Imported 1 note. No audio was present in the export.");
    const Meeting* imported = nullptr;
    for (const Meeting& meeting : store->meetings().get()) {
        if (meeting.externalImportKey) imported = &meeting;
    }
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->title, "Roadmap");
    EXPECT_EQ(imported->enhancedNotes, "We agreed on dates");
    EXPECT_TRUE(imported->audio.empty());
    EXPECT_EQ(imported->externalImportSource.optional(), std::string(GranolaImport::source));

    // The same export chosen again: its note is already here.
    granola.load(scratch / "granola.csv");
    EXPECT_TRUE(granola.newRows().empty());
    EXPECT_FALSE(granola.canImport());
}

TEST_F(GranolaImportTest, NewNotesWhoseDateCouldNotBeReadAreNamed) {
    GranolaImport granola(loop, *store, services.files, panels);
    const struct {
        std::string rows;
        std::string warning;
    } cases[] = {
        {"Roadmap,x,2026-12-30 10:00\nRetro,y,\n", ""},
        {"Roadmap,x,30/12/2026\nRetro,y,2026-12-30\n",
         "The date \u201C\u206830/12/2026\u2069\u201D of \u201C\u2068Roadmap\u2069\u201D could not be read, so that note is dated when it is "
         "imported."},
        {"A,x,soon\nB,y,later\n",
         "2 dates could not be read (\u201C\u2068soon\u2069\u201D of \u201C\u2068A\u2069\u201D and \u201C\u2068later\u2069\u201D of \u201C\u2068B\u2069\u201D), so "
         "those notes "
         "are dated when they are imported."},
        {"A,x,1\nB,y,2\nC,z,3\nD,w,4\nE,v,5\n",
         "5 dates could not be read (\u201C\u20681\u2069\u201D of \u201C\u2068A\u2069\u201D, \u201C\u20682\u2069\u201D of \u201C\u2068B\u2069\u201D, \u201C\u20683\u2069\u201D of "
         "\u201C\u2068C\u2069\u201D and 2 "
         "more), so those notes are dated when they are imported."},
    };
    for (const auto& c : cases) {
        granola.load(exportFile("Title,Summary,Created at\n" + c.rows));
        EXPECT_EQ(granola.dateWarning(), c.warning) << c.rows;
    }
    // A note already in the library is not imported again, so its date is not named.
    granola.load(exportFile("Title,Summary,Created at\nRoadmap,x,30/12/2026\n"));
    granola.importRows();
    EXPECT_EQ(granola.dateWarning(), "");
}

TEST_F(GranolaImportTest, ADateWithoutSecondsIsTheMeetingsDate) {
    GranolaImport granola(loop, *store, services.files, panels);
    granola.load(exportFile("Title,Summary,Created at\nRoadmap,x,2026-12-30 10:00\n"));
    granola.importRows();
    const Meeting* imported = nullptr;
    for (const Meeting& meeting : store->meetings().get()) {
        if (meeting.externalImportKey) imported = &meeting;
    }
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->createdAt, TimeZone::current().instant(*CivilTime::fromISO8601DateTime("2026-12-30T10:00:00")));
}

TEST(GranolaImportTexts, CountsReadInTheSingularOnlyForOne) {
    const struct {
        std::size_t count;
        std::string_view kind;
        std::string text;
    } cases[] = {{0, "", "0 notes"},
                 {1, "", "1 note"},
                 {2, "", "2 notes"},
                 {1, "new ", "1 new note"},
                 {25, "new ", "25 new notes"}};
    for (const auto& row : cases) EXPECT_EQ(GranolaImport::notesText(row.count, row.kind), row.text);
}

}  // namespace
}  // namespace nolt::test
