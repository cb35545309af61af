// Saved actions: validation limits, the resolved date range, the starters, and the strict
// store on a real file system: what it refuses to load (read-only afterwards, the file
// untouched), what it refuses to write, a file changed by another program between load and
// save, linked paths, and a write too large to load again.
#include "app/ask/SavedActionsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "core/files/PosixFileSystem.h"
#include "core/storage/StorageTestSupport.h"
#include "support/TestSupport.h"

namespace nolt::test {
namespace {

// Covers a saved action on its own, then the store that keeps a list of them in one file. mine()
// returns a valid action with a new identifier at each call, so a test changes one thing and two
// calls count as two actions. A store reads its file when it is built, and that decides whether it
// can be edited; a later save first compares the file with what the store last knew. Refusals come
// back as a false result plus a published error, and the tests also check that the bytes on disk
// did not change.
SavedAction mine(std::string name = "Budget recap") {
    return SavedAction{.id = UUID::random(),
                       .name = std::move(name),
                       .instructions = "Summarize budget decisions.",
                       .context = SavedAction::Context::search,
                       .searchText = "budget",
                       .days = 30,
                       .filters = {}};
}

// Counts whole units, not bytes: 80 rockets are 80 characters but 320 bytes.
std::string repeated(std::string_view unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += unit;
    return text;
}

TEST(SavedActionTest, ValidationCountsTrimmedCharacters) {
    struct Case {
        const char* what;
        std::function<void(SavedAction&)> edit;
        bool valid;
    };
    // Each case changes a valid action and runs up to a limit or just past it. The 80 rockets
    // between spaces pass because the name is trimmed first and then counted in characters, not
    // bytes.
    const Case cases[] = {
        {"80 characters", [](SavedAction& a) { a.name = " " + repeated("\U0001F680", 80) + " "; }, true},
        {"81 characters", [](SavedAction& a) { a.name = repeated("n", 81); }, false},
        {"a blank name", [](SavedAction& a) { a.name = "  "; }, false},
        {"500 instructions", [](SavedAction& a) { a.instructions = repeated("i", 500); }, true},
        {"501 instructions", [](SavedAction& a) { a.instructions = repeated("i", 501); }, false},
        {"365 days", [](SavedAction& a) { a.days = 365; }, true},
        {"366 days", [](SavedAction& a) { a.days = 366; }, false},
        {"-1 days", [](SavedAction& a) { a.days = -1; }, false},
        {"blank search words", [](SavedAction& a) { a.searchText = "   "; }, false},
        {"recent without words",
         [](SavedAction& a) {
             // An action over recent meetings does not look for words, so it may leave them empty,
             // while a search action may not. The next case shows that the length limit still
             // holds here, even where the words are not needed.
             a.context = SavedAction::Context::recentMeetings;
             a.searchText = "";
         },
         true},
        {"161 search characters",
         [](SavedAction& a) {
             a.context = SavedAction::Context::recentMeetings;
             a.searchText = repeated("s", 161);
         },
         false},
    };
    for (const Case& c : cases) {
        SavedAction action = mine();
        c.edit(action);
        const std::expected<SavedAction, std::string> checked = action.validated();
        EXPECT_EQ(checked.has_value(), c.valid) << c.what;
        if (!checked) {
            EXPECT_EQ(checked.error(), SavedAction::invalid());
        }
    }
    // validated() returns the trimmed action and leaves the original alone, so callers must keep
    // the result. The starters come back equal to themselves: they are already trimmed and within
    // the limits.
    SavedAction spaced = mine("  Budget  ");
    EXPECT_EQ(spaced.validated()->name, "Budget");
    for (const SavedAction& starter : SavedAction::starters()) EXPECT_EQ(starter.validated(), starter) << starter.name;
}

TEST(SavedActionTest, ResolvedFiltersReplaceOnlyTheDates) {
    SavedAction action = mine();
    action.days = 7;
    action.filters.from = Timestamp(1);
    action.filters.speaker = "Ana";
    action.filters.templates = {"oneOnOne"};
    const Timestamp now(800'000'000);
    const AskFilters resolved = action.resolvedFilters(now, TimeZone::utc());
    // The range runs back from this very moment, not from midnight: 800,000,000 - 7 × 86,400 =
    // 799,395,200. The stored start of 1 is replaced, not combined with it.
    EXPECT_EQ(resolved.from, Timestamp(800'000'000 - 7 * 86'400.0));
    EXPECT_EQ(resolved.to, now);
    EXPECT_EQ(resolved.speaker, action.filters.speaker);
    EXPECT_EQ(resolved.templates, action.filters.templates);
    // Zero days means no date range at all, so the dates stored in the action's own filters are
    // dropped too, not used in its place.
    action.days = 0;
    action.filters.to = Timestamp(2);
    EXPECT_FALSE(action.resolvedFilters(now, TimeZone::utc()).from);
    EXPECT_FALSE(action.resolvedFilters(now, TimeZone::utc()).to);
}

class SavedActionsStoreTest : public ::testing::Test {
protected:
    std::filesystem::path file() const { return folder.path() / "local" / "saved-actions.json"; }
    // Goes around the store to put exact bytes in its file, as another program would. Binary mode
    // keeps them unchanged, which the size cases need.
    void write(const std::string& bytes) {
        std::filesystem::create_directories(folder.path() / "local");
        std::ofstream(file(), std::ios::binary) << bytes;
    }
    TemporaryDirectory folder;
    PosixFileSystem files;
};

TEST_F(SavedActionsStoreTest, SavesReplacesRemovesAndReadsBack) {
    SavedActionsStore store(files, folder.path());
    EXPECT_TRUE(store.canEdit());
    SavedAction first = mine("First");
    SavedAction second = mine("Second");
    ASSERT_TRUE(store.save(first));
    ASSERT_TRUE(store.save(second));
    // Saving under a known identifier replaces the old entry, and the new one goes to the end:
    // First, Second becomes Second, First again. The name is stored trimmed.
    first.name = " First again ";
    ASSERT_TRUE(store.save(first));
    ASSERT_EQ(store.actions.get().size(), 2u);
    EXPECT_EQ(store.actions.get()[1].name, "First again");
    EXPECT_TRUE(readFile(file()).starts_with("{\n  \"actions\" : ["));

    SavedActionsStore again(files, folder.path());
    EXPECT_EQ(again.actions.get(), store.actions.get());
    again.remove(second.id);
    ASSERT_EQ(again.actions.get().size(), 1u);
    // A starter is refused for its identifier, not for its content: the copy saved below has a new
    // one and is accepted. That success also clears the error left by this refusal.
    EXPECT_FALSE(again.save(SavedAction::starters()[0]));
    EXPECT_EQ(again.error.get(), SavedActionsStore::starterRefused);
    EXPECT_TRUE(again.save(SavedAction::starters()[0].customizableCopy()));
    EXPECT_FALSE(again.error.get());
    EXPECT_EQ(again.actions.get().back().name, "Weekly recap (my copy)");
}

TEST_F(SavedActionsStoreTest, FilesItRefusesMakeItReadOnlyAndStayUntouched) {
    SavedActionsStore maker(files, folder.path());
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(maker.save(mine("Action " + std::to_string(i))));
    const std::string thirty = readFile(file());
    const std::string one = SavedActionsStore::encoded({mine()});
    // Changes the first match. If the text is not found, replace() throws for a position past the
    // end, so a change in the file's format stops the test instead of letting a valid file pass
    // for a broken one.
    auto replaced = [](std::string text, std::string_view from, std::string_view to) {
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    std::vector<SavedAction> thirtyOne = maker.actions.get();
    thirtyOne.push_back(mine());
    // Each entry breaks one rule. The padding is spaces after the JSON, which a parser accepts, so
    // the size alone refuses that file. The pattern "search" includes its quotes and therefore
    // does not match the key "searchText".
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"31 actions", SavedActionsStore::encoded(thirtyOne)},
        {"256,001 bytes", one + std::string(256'001 - one.size(), ' ')},
        {"version 2", replaced(one, "\"version\" : 1", "\"version\" : 2")},
        {"an unknown top-level key", replaced(one, "\"version\"", "\"extra\" : 1, \"version\"")},
        {"an unknown action key", replaced(one, "\"days\"", "\"colour\" : \"red\", \"days\"")},
        {"an unknown filter key", replaced(one, "\"confirmedOnly\"", "\"mood\" : 1, \"confirmedOnly\"")},
        {"no days", replaced(one, "\"days\" : 30,", "")},
        {"another context", replaced(one, "\"search\"", "\"everything\"")},
        {"a starter's identifier", SavedActionsStore::encoded({SavedAction::starters()[1]})},
        {"not JSON", "{"},
    };
    for (const auto& c : cases) {
        write(c.bytes);
        // The refusal happens while the store is built. The list is then empty, but a save must
        // not write that emptiness over the file, so the store stays read-only and the error
        // changes from unloadable to readOnly.
        SavedActionsStore store(files, folder.path());
        EXPECT_FALSE(store.canEdit()) << c.what;
        EXPECT_EQ(store.error.get(), SavedActionsStore::unloadable) << c.what;
        EXPECT_TRUE(store.actions.get().empty());
        EXPECT_FALSE(store.save(mine()));
        EXPECT_EQ(store.error.get(), SavedActionsStore::readOnly);
        EXPECT_EQ(readFile(file()), c.bytes) << c.what;
    }
    write(thirty);
    write(one + std::string(256'000 - one.size(), ' '));
    EXPECT_TRUE(SavedActionsStore(files, folder.path()).canEdit()) << "exactly 256,000 bytes loads";
}

TEST_F(SavedActionsStoreTest, AFileChangedElsewhereIsNeverWrittenOver) {
    SavedActionsStore store(files, folder.path());
    ASSERT_TRUE(store.save(mine("Mine")));
    // A separate process makes the change, and the store gets no word of it. The file stays valid
    // with one action in it, so the refusal below comes from the comparison with the store's last
    // known content, not from a file it cannot read.
    const std::string script =
        "import json,sys; p=sys.argv[1]; d=json.load(open(p)); d['actions'][0]['name']='Theirs';"
        " open(p,'w').write(json.dumps(d))";
    ASSERT_EQ(std::system(("python3 -c \"" + script + "\" '" + file().string() + "'").c_str()), 0);
    const std::string theirs = readFile(file());
    EXPECT_FALSE(store.save(mine("Another")));
    EXPECT_EQ(store.error.get(), SavedActionsStore::changedElsewhere);
    // A removal writes the file as well and is held to the same check.
    store.remove(store.actions.get()[0].id);
    EXPECT_EQ(readFile(file()), theirs);
    // A missing file also differs from what the store last knew. Saving now would bring back a
    // list that someone else deleted.
    std::filesystem::remove(file());
    EXPECT_FALSE(store.save(mine("Again")));
    EXPECT_EQ(store.error.get(), SavedActionsStore::changedElsewhere);
}

TEST_F(SavedActionsStoreTest, LinkedPathsAreRefused) {
    TemporaryDirectory elsewhere;
    std::filesystem::create_directory_symlink(elsewhere.path(), folder.path() / "local");
    SavedActionsStore linkedFolder(files, folder.path());
    EXPECT_FALSE(linkedFolder.canEdit());
    // Removes the link itself, not the folder it points to.
    std::filesystem::remove(folder.path() / "local");

    SavedActionsStore store(files, folder.path());
    ASSERT_TRUE(store.canEdit());
    std::filesystem::create_directories(folder.path() / "local");
    // The store was built while there was no file, so the link must be noticed at the save. Its
    // target does not exist yet; a write through the link would create it, which the last check
    // rules out.
    std::filesystem::create_symlink(elsewhere.path() / "actions.json", file());
    EXPECT_FALSE(store.save(mine()));
    EXPECT_EQ(store.error.get(), SavedActionsStore::linked);
    EXPECT_FALSE(std::filesystem::exists(elsewhere.path() / "actions.json"));
}

// The link arrives after every check, just as "local" is opened for the write: the write goes
// through the opened folder, never through the link.
TEST_F(SavedActionsStoreTest, ALinkSwappedInForTheLocalFolderAfterTheChecksIsNeverWrittenThrough) {
    TemporaryDirectory elsewhere;
    HookedFileSystem hooked(files);
    SavedActionsStore store(hooked, folder.path());
    ASSERT_TRUE(store.canEdit());
    // Set after the store is built, so that loading is not disturbed. There is no "local" folder
    // yet: the save makes and opens it, and then the hook moves it away and leaves a link under
    // its name.
    hooked.afterOpenFolder = [&](const std::filesystem::path&) {
        std::filesystem::rename(folder.path() / "local", folder.path() / "moved");
        std::filesystem::create_directory_symlink(elsewhere.path(), folder.path() / "local");
    };

    ASSERT_TRUE(store.save(mine()));

    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
    EXPECT_NE(readFile(folder.path() / "moved" / "saved-actions.json").find("Budget recap"), std::string::npos);
}

TEST_F(SavedActionsStoreTest, AWriteTooLargeToLoadAgainIsRefused) {
    SavedActionsStore store(files, folder.path());
    SavedAction big = mine();
    big.filters.speaker = std::string(256'000, 'x');  // the speaker filter has no limit of its own
    // Saved first so that there is a file and a list to compare with. The size is checked on the
    // encoded text before anything is replaced; without that check the next start would find a
    // file over 256,000 bytes and refuse to edit it.
    ASSERT_TRUE(store.save(mine("Small")));
    const std::string before = readFile(file());
    EXPECT_FALSE(store.save(big));
    EXPECT_EQ(store.error.get(), SavedActionsStore::tooLarge);
    EXPECT_EQ(readFile(file()), before);
    EXPECT_EQ(store.actions.get().size(), 1u);
}

}  // namespace
}  // namespace nolt::test
