// The "Import Granola notes" sheet's model over a real library: a chosen export's new notes become
// meetings without audio, the same export chosen again has nothing new, and every count the
// sheet shows reads in the singular for one note.
#include <filesystem>

#include "app/importcenter/GranolaImport.h"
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

TEST(GranolaImportTexts, CountsReadInTheSingularOnlyForOne) {
    const struct {
        std::size_t count;
        std::string_view kind;
        std::string text;
    } cases[] = {{0, "", "0 notes"}, {1, "", "1 note"}, {2, "", "2 notes"}, {1, "new ", "1 new note"},
                 {25, "new ", "25 new notes"}};
    for (const auto& row : cases) EXPECT_EQ(GranolaImport::notesText(row.count, row.kind), row.text);
}

}  // namespace
}  // namespace nolt::test
