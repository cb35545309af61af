// The saved actions editor: it opens on a new action from the ask window's question and
// filters; a starter is edited as a copy under a new identifier; a save selects what was saved;
// a delete returns to a new action.
#include "app/ask/SavedActionsEditor.h"

#include <gtest/gtest.h>

#include "core/files/PosixFileSystem.h"
#include "support/TestSupport.h"

namespace nolt::test {
namespace {

class SavedActionsEditorTest : public ::testing::Test {
protected:
    TemporaryDirectory folder;
    PosixFileSystem files;
    SavedActionsEditor editor{files, folder.path()};
};

TEST_F(SavedActionsEditorTest, AStartersCopyIsSavedAsThePersonsOwnAndSelected) {
    AskFilters filters;
    filters.templates = {"oneOnOne", "customerInterview"};
    filters.from = Timestamp(5);
    editor.show("What changed?", filters);
    EXPECT_TRUE(editor.open.get());
    EXPECT_FALSE(editor.selection.get());
    EXPECT_EQ(editor.editing.get().instructions, "What changed?");
    EXPECT_EQ(editor.editing.get().filters, filters);
    EXPECT_EQ(editor.editing.get().days, 7);
    EXPECT_EQ(editor.templatesTitle(), "Meeting types: 2 selected");
    EXPECT_FALSE(editor.canSave()) << "no name yet";

    const SavedAction& recap = SavedAction::starters()[0];
    editor.select(recap.id);
    EXPECT_EQ(editor.selection.get(), recap.id);
    EXPECT_NE(editor.editing.get().id, recap.id);
    EXPECT_EQ(editor.editing.get().name, "Weekly recap (my copy)");
    EXPECT_FALSE(editor.canDelete());
    EXPECT_EQ(editor.counter(), "219/" + std::to_string(SavedAction::mostInstructionCharacters) + " characters");
    ASSERT_TRUE(editor.save());
    EXPECT_EQ(editor.selection.get(), editor.editing.get().id);
    EXPECT_TRUE(editor.canDelete());
    ASSERT_EQ(editor.store().actions.get().size(), 1u);

    editor.remove();
    EXPECT_TRUE(editor.store().actions.get().empty());
    EXPECT_FALSE(editor.selection.get());
    EXPECT_EQ(editor.editing.get().instructions, "What changed?");
}

}  // namespace
}  // namespace nolt::test
