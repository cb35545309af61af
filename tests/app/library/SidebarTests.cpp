// The sidebar: the library list, the folders section, the folder prompt and the filing menus.
#include "app/library/LibraryFixture.h"

#include "app/library/FolderMenus.h"
#include "app/library/FolderPrompts.h"
#include "app/library/FoldersSection.h"
#include "app/library/LibraryList.h"
#include "core/text/TimeZone.h"
#include "support/HeldWorkers.h"

namespace nolt::test {
namespace {

// Reads the sidebar through its plain functions, without drawing it: each call works out rows,
// labels or menu items from the store and the state as they are at that moment. Tests therefore
// change the store or state and simply ask again.
class SidebarTest : public LibraryFixture {
public:
    FolderPrompts prompts() { return FolderPrompts(*store, state, model->alert); }
    // The result is dereferenced unchecked, so a test must pass a name that the store accepts.
    UUID folderNamed(const std::string& name) { return store->createFolder(name)->id; }
    // Titles in list order under the filters and search now set. The last argument is the meeting
    // whose failed notes are being asked about; here there is none.
    std::vector<std::string> titles() {
        std::vector<std::string> titles;
        for (const LibraryRow& row : LibraryList::rows(*store, state, *search, texts, std::nullopt))
            titles.push_back(row.title);
        return titles;
    }
    // A fixed language and UTC keep the expected dates the same on any machine. The object is
    // shared by the calls within a test, so rows kept from an earlier list are exercised too.
    LibraryRowTexts texts{"en_US", TimeZone::utc()};
};

TEST_F(SidebarTest, FiltersNarrowTheListAndSearchSeesOnlyWhatTheyLetThrough) {
    const UUID design = folderNamed("Design");
    // The number after the title is the creation time, and the list runs newest first: 3, 2, 1
    // gives review, retro, budget.
    add("Launch review", 3, [&](Meeting& m) {
        m.folderID = design;
        m.setTags({"Launch", "design"});
    });
    add("Launch retro", 2, [](Meeting& m) { m.setTags({"launch"}); });
    add("Budget", 1);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Launch review", "Launch retro", "Budget"}));

    state.folderFilter.set(SidebarFolderFilter::folder(design));
    EXPECT_EQ(titles(), std::vector<std::string>{"Launch review"});
    // "Launch retro" matches the text too but is not in the folder, so one row remains; with the
    // folder filter lifted the same search finds two.
    state.search.set("launch");
    EXPECT_EQ(titles(), std::vector<std::string>{"Launch review"});
    state.folderFilter.set(SidebarFolderFilter::all());
    EXPECT_EQ(titles().size(), 2u);

    state.search.set("");
    // Tags are compared without regard to case: "LAUNCH" finds both "Launch" and "launch".
    state.tagFilter.set({"LAUNCH"});
    EXPECT_EQ(titles(), (std::vector<std::string>{"Launch review", "Launch retro"}));
    // Folder and tag filters must both hold. The review has the tag but is filed, which leaves
    // only the retro.
    state.folderFilter.set(SidebarFolderFilter::unfiled());
    EXPECT_EQ(titles(), std::vector<std::string>{"Launch retro"});
}

TEST_F(SidebarTest, EmptyStatesSayWhyNothingShows) {
    EXPECT_EQ(LibraryList::emptyText(*store, state, 0), std::nullopt);  // an empty library
    add("Only", 1);
    const UUID empty = folderNamed("Empty");
    state.folderFilter.set(SidebarFolderFilter::folder(empty));
    EXPECT_EQ(LibraryList::emptyText(*store, state, 0), "No meetings in this folder");
    // The folder filter is still set as well; with both in force the text about tags wins.
    state.tagFilter.set({"missing"});
    EXPECT_EQ(LibraryList::emptyText(*store, state, 0), "No meetings with these tags");

    // A search of blanks still counts as a search with no matches, yet it offers no question to
    // ask.
    state.search.set("   ");
    EXPECT_TRUE(LibraryList::rows(*store, state, *search, texts, std::nullopt).empty());
    EXPECT_TRUE(LibraryList::noMatches(state, 0));
    EXPECT_EQ(LibraryList::askTitle(state), std::nullopt);
    // An input method's ideographic space or a no-break space is a space too.
    state.search.set("\u3000\u00a0\t ");
    EXPECT_EQ(LibraryList::askTitle(state), std::nullopt);
    // The title quotes the text as typed, with its trailing space; only the check for an empty
    // question looks past spaces.
    state.search.set("budget ");
    EXPECT_EQ(LibraryList::askTitle(state), "Ask your meetings about “budget ”");
}

// While the library is read the list says so, and no folder claims a count it does not know yet,
// as an empty library would: "All meetings, 0 meetings".
TEST_F(SidebarTest, WhileTheLibraryLoadsTheListAndFoldersSayItLoads) {
    // Written to disk behind the store's back, so only the reload below can bring it into the
    // library.
    MeetingFileWriter(root).write(Meeting{Timestamp(10)});
    // Declared before the scope, so it outlives the task that sets it.
    bool loaded = false;
    TaskScope scope(loop);
    // The store's worker is held, so the load is still running while the sidebar is read.
    HeldWorkers held(services.workers);
    scope.spawn(markDone(store->reload(), loaded));
    // The spawned task needs the loop to run before it starts the reload, so the test waits until
    // the store reports that it is loading.
    settle([&] { return store->loading().get(); });
    // The row count is worked out afresh and handed to emptyText, as the text depends both on how
    // many rows show and on whether the store is still loading.
    const auto expectSidebar = [&](const std::optional<std::string>& emptyText, const std::string& allMeetings) {
        EXPECT_EQ(LibraryList::emptyText(*store, state,
                                         LibraryList::rows(*store, state, *search, texts, std::nullopt).size()),
                  emptyText);
        EXPECT_EQ(FoldersSection::rows(*store, state).front().accessibleName, allMeetings);
    };
    expectSidebar("Loading meetings…", "All meetings, loading");
    held.release();
    settle([&] { return loaded; });
    expectSidebar(std::nullopt, "All meetings, 1 meeting");
}

TEST_F(SidebarTest, RowsShowDatePhaseAndTags) {
    const UUID plain = add("Plain", 800000000, [](Meeting& m) { m.setTags({"a", "b"}); });
    const UUID device = add("iPhone recording", 800000000, [](Meeting& m) {
        // A meeting with a recorder origin is shown differently from a plain one: its title is led
        // by the device's name, and its date gives the time of the start instead of the year.
        m.recorderCapture = RecorderCaptureOrigin{UUID::random(), "ab", "watch", "Watch", std::nullopt, std::nullopt};
        // The creation time falls at 06:13:20 UTC on May 9. Five hours and seven minutes later is
        // 11:20:20, hence the 11:20 expected below; a row that used the creation time would say
        // 6:13.
        m.startedAt = Timestamp(800000000 + 3600 * 5 + 60 * 7);
    });
    const LibraryRow plainRow = texts.meetingRow(*store->meeting(plain));
    EXPECT_EQ(plainRow.date, "May 9, 2026");
    EXPECT_EQ(plainRow.phase, "Ready to capture");
    EXPECT_EQ(plainRow.tags, "a, b");
    const LibraryRow deviceRow = texts.meetingRow(*store->meeting(device));
    // The space before AM is a narrow no-break space, so an ordinary space in the expected text
    // would not match.
    EXPECT_EQ(deviceRow.date, "May 9, 11:20\u202fAM");
    EXPECT_TRUE(deviceRow.title.starts_with("Watch · ")) << deviceRow.title;
    change(plain, [](Meeting& m) { m.state = Meeting::State::failed; });
    EXPECT_EQ(texts.meetingRow(*store->meeting(plain)).tone, LibraryRow::Tone::attention);
}

// A library's rows are made at once, shared out over threads beyond a few thousand, and the
// text of a day is made once for the meetings on it: every row still says its own local day,
// on either side of each midnight and of both daylight-saving changes.
TEST_F(SidebarTest, EachRowOfALongListSaysItsOwnLocalDay) {
    // A zone with daylight saving is needed here; the fixture's own texts are in UTC, where each
    // day has 24 hours.
    const TimeZone zone = TimeZone::named("America/New_York").value();
    // Every 47 minutes, newest first, from past the autumn change back over the spring one.
    constexpr std::int64_t kNewest = 1'793'707'200'000;  // 2026-11-03 12:00 UTC
    std::vector<MeetingList::Entry> entries;
    // 9,000 steps of 47 minutes are 423,000 minutes, or 293.75 days, which reaches back from
    // November to mid-January and so over both clock changes. A day is not a whole number of
    // 47-minute steps (30 steps leave 30 minutes), so the rows fall at shifting times around
    // midnight.
    for (std::int64_t at = 0; at < 9'000; ++at) {
        entries.push_back(std::make_shared<Meeting>(Timestamp::fromUnixMilliseconds(kNewest - at * 47 * 60'000)));
    }
    const MeetingList meetings(std::move(entries));
    LibraryRowTexts many("en_US", zone);
    const std::vector<LibraryRow> rows = many.meetingRows(meetings);
    ASSERT_EQ(rows.size(), meetings.size());
    // Formats each time on its own and so serves as the independent measure for the rows, whose
    // day texts are shared.
    const DateFormatter day = DateFormatter::forUse(DateFormatter::Use::day, "en_US", zone);
    for (std::size_t at = 0; at < rows.size(); ++at) {
        ASSERT_EQ(rows[at].date, day.format(meetings.entries()[at]->createdAt)) << "row " << at;
    }
    // Around the spring change (2026-03-08 07:00 UTC): the last minute of the 7th and the
    // first of the 8th, then the last minute of the 8th.
    const std::vector<MeetingList::Entry> spring{
        std::make_shared<Meeting>(Timestamp::fromUnixMilliseconds(1'773'032'340'000)),  // 03-09 00:59 EDT
        std::make_shared<Meeting>(Timestamp::fromUnixMilliseconds(1'773'028'740'000)),  // 03-08 23:59 EDT
        std::make_shared<Meeting>(Timestamp::fromUnixMilliseconds(1'772'946'000'000)),  // 03-08 00:00 EST
        std::make_shared<Meeting>(Timestamp::fromUnixMilliseconds(1'772'945'940'000)),  // 03-07 23:59 EST
    };
    std::vector<std::string> dates;
    // The 8th has only 23 hours here. The newest meeting, 00:59 on the 9th, lies 86,340 seconds
    // after the start of the 8th, less than the 86,400 of a full day, so code that added 24 hours
    // to midnight would date it the 8th.
    for (const LibraryRow& row : LibraryRowTexts("en_US", zone).meetingRows(MeetingList(spring)))
        dates.push_back(row.date);
    EXPECT_EQ(dates, (std::vector<std::string>{"Mar 9, 2026", "Mar 8, 2026", "Mar 8, 2026", "Mar 7, 2026"}));
}

// A file where the meeting's folder belongs makes every write of it fail, as a disk that cannot
// take it does; the row says so until a write goes through.
TEST_F(SidebarTest, ARowSaysNotSavedWhileItsMeetingsLastWriteFailed) {
    const UUID failing = add("Failing", 2);
    add("Fine", 1);
    const std::filesystem::path folder = store->repository().directory(failing);
    std::filesystem::remove_all(folder);
    // A plain file now has the folder's name, so nothing can be written inside it.
    writeFile(folder, "in the way");
    change(failing, [](Meeting& m) { m.roughNotes = "Typed on a full disk"; });
    // Waits for the write to be tried, as the row can only report a failure that has already
    // happened.
    store->finishWrites();
    std::vector<LibraryRow> rows = LibraryList::rows(*store, state, *search, texts, std::nullopt);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].phase, "Not saved");
    EXPECT_EQ(rows[0].tone, LibraryRow::Tone::attention);
    EXPECT_EQ(rows[1].phase, "Ready to capture");

    // The file has to go before a folder of the same name can be made; the flush then tries the
    // unsaved meeting again.
    std::filesystem::remove(folder);
    std::filesystem::create_directories(folder);
    store->flushPendingSaves();
    rows = LibraryList::rows(*store, state, *search, texts, std::nullopt);
    // The phase is "Ready to shape" and not the "Ready to capture" of the other row, because this
    // meeting now has rough notes.
    EXPECT_EQ(rows[0].phase, "Ready to shape");
    // Reads the file itself to show that the text typed during the failure was kept and written,
    // not just that the row changed.
    EXPECT_NE(readFile(folder / "meeting.json").find("Typed on a full disk"), std::string::npos);
}

// While the question about a meeting's failed notes is open, its row says so instead of the
// processing its stored state reads as; the row is back to that state once the question goes.
TEST_F(SidebarTest, ARowSaysNotesWerentWrittenWhileTheirQuestionIsOpen) {
    const UUID asked = add("Asked", 2, [](Meeting& m) { m.state = Meeting::State::processing; });
    add("Other", 1, [](Meeting& m) { m.state = Meeting::State::processing; });
    // The open question is passed in by the meeting's id and is not stored in the meeting. Both
    // meetings are processing, so the difference between the two rows comes from this argument
    // alone.
    std::vector<LibraryRow> rows = LibraryList::rows(*store, state, *search, texts, asked);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].phase, "Notes weren't written");
    EXPECT_EQ(rows[0].tone, LibraryRow::Tone::attention);
    EXPECT_EQ(rows[1].phase, "Creating notes");
    rows = LibraryList::rows(*store, state, *search, texts, std::nullopt);
    EXPECT_EQ(rows[0].phase, "Creating notes");
    EXPECT_EQ(rows[0].tone, LibraryRow::Tone::secondary);
}

// A meeting that arrived on its own says where it came from in its row until it is opened.
TEST_F(SidebarTest, AnArrivalSaysWhereItCameFromInItsRow) {
    const UUID arrived = add("Arrived", 2);
    add("Other", 1);
    const struct {
        ImportLedger::Via via;
        std::string phase;
    } cases[] = {{ImportLedger::Via::watchedFolder, "New from watched folder"},
                 {ImportLedger::Via::device, "New from recorder"}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.phase);
        // The arrivals are a map from meeting id to the way it came in, given for this call. The
        // second row is not in the map and must keep its usual phase.
        std::vector<LibraryRow> rows =
            LibraryList::rows(*store, state, *search, texts, std::nullopt, {{arrived, row.via}});
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].phase, row.phase);
        EXPECT_EQ(rows[0].tone, LibraryRow::Tone::attention);
        EXPECT_NE(rows[1].phase, row.phase);
        // Without the map the note is gone, though the meeting itself has not changed.
        rows = LibraryList::rows(*store, state, *search, texts, std::nullopt);
        EXPECT_NE(rows[0].phase, row.phase);
    }
}

// The rows of unchanged meetings are kept from the list before; a changed, added or removed
// meeting shows as it is now.
TEST_F(SidebarTest, RowsFollowEveryChangeOfTheirMeetings) {
    const UUID first = add("First", 3);
    const UUID second = add("Second", 2, [](Meeting& m) { m.setTags({"a"}); });
    add("Third", 1);
    // This first call also fills the rows that later calls may reuse, so a stale row would show up
    // in the checks below.
    EXPECT_EQ(titles(), (std::vector<std::string>{"First", "Second", "Third"}));

    change(second, [](Meeting& m) {
        m.title = "Second, renamed";
        m.state = Meeting::State::failed;
        m.setTags({"a", "b"});
    });
    const std::vector<LibraryRow> rows = LibraryList::rows(*store, state, *search, texts, std::nullopt);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].title, "Second, renamed");
    EXPECT_EQ(rows[1].phase, "Needs attention");
    EXPECT_EQ(rows[1].tags, "a, b");
    // The untouched meeting's row must equal one made from the store now, whether or not it was
    // kept from before.
    EXPECT_EQ(rows[0], texts.meetingRow(*store->meeting(first)));

    // No folder has this id, so the meeting still counts as unfiled and stays in the filtered
    // list.
    change(first, [](Meeting& m) { m.folderID = UUID::random(); });
    state.folderFilter.set(SidebarFolderFilter::unfiled());
    EXPECT_EQ(titles(), (std::vector<std::string>{"First", "Second, renamed", "Third"}));
    change(first, [](Meeting& m) { m.title = "First again"; });
    state.folderFilter.set(SidebarFolderFilter::all());
    EXPECT_EQ(titles(), (std::vector<std::string>{"First again", "Second, renamed", "Third"}));
}

TEST_F(SidebarTest, FolderRowsCountByTheirOwnFilterAndUnfiledAppearsWithTheFirstFolder) {
    add("One", 1, [](Meeting& m) { m.setTags({"x"}); });
    std::vector<FolderRowItem> rows = FoldersSection::rows(*store, state);
    // With no folders there is nothing to be unfiled from, so only the two fixed rows show.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].title, "All meetings");
    EXPECT_EQ(rows[1].title, "From devices");
    EXPECT_EQ(FoldersSection::newFolderHelp(*store),
              "Group meetings in folders. Drag a meeting onto a folder to file it.");

    const UUID folder = folderNamed("Clients");
    const UUID gone = folderNamed("Gone");
    // Filed in a folder that is then deleted, to show that such a meeting is counted under
    // Unfiled.
    const UUID filed = add("Filed", 2, [&](Meeting& m) { m.folderID = gone; });
    store->deleteFolder(gone);
    rows = FoldersSection::rows(*store, state);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2].title, "Clients");
    EXPECT_EQ(rows[2].count, 0);
    // The name is wrapped in Unicode isolate marks (U+2068 and U+2069), so a name written right to
    // left cannot reorder the text around it.
    EXPECT_EQ(rows[2].accessibleName, "\u2068Clients\u2069, 0 meetings");
    EXPECT_EQ(rows[3].title, "Unfiled");
    // Two: the meeting that was never filed and the one whose folder is gone.
    EXPECT_EQ(rows[3].count, 2);
    EXPECT_TRUE(rows[3].dropTarget);
    // A meeting can be dropped on Unfiled to take it out of its folder, but "All meetings" is not
    // a place to file it.
    EXPECT_FALSE(rows[0].dropTarget);

    // The text that is no id is passed over, and the valid one beside it is still filed: the count
    // goes from 0 to 1.
    FoldersSection::drop(*store, SidebarFolderFilter::folder(folder), MeetingDrag::ids({filed.text(), "not an id"}));
    rows = FoldersSection::rows(*store, state);
    EXPECT_EQ(rows[2].accessibleName, "\u2068Clients\u2069, 1 meeting");
    // Tags do not change counts.
    state.tagFilter.set({"x"});
    // Only one of the two meetings has the tag, yet the count stays at 2.
    EXPECT_EQ(FoldersSection::rows(*store, state)[0].count, 2);
}

TEST_F(SidebarTest, ChoosingRowsSetsTheFilterAndFromDevicesClearsTagsAndSearch) {
    const UUID folder = folderNamed("Ops");
    state.destination.set(MainWindowState::LibraryDestination::home);
    state.search.set("x");
    state.tagFilter.set({"t"});
    // Choosing a folder leads back from home to the meetings and leaves the search as it was,
    // whereas "From devices" below empties both search and tags.
    FoldersSection::select(state, SidebarFolderFilter::folder(folder));
    EXPECT_EQ(state.destination.get(), MainWindowState::LibraryDestination::meeting);
    EXPECT_EQ(state.search.get(), "x");
    // Index 2 is the first folder, after the two fixed rows.
    EXPECT_TRUE(FoldersSection::rows(*store, state)[2].selected);
    FoldersSection::select(state, SidebarFolderFilter::fromDevices());
    EXPECT_EQ(state.search.get(), "");
    EXPECT_TRUE(state.tagFilter.get().empty());
    state.destination.set(MainWindowState::LibraryDestination::people);
    // The folder filter is still set, but while the people page shows, no row may look chosen.
    for (const FolderRowItem& row : FoldersSection::rows(*store, state)) EXPECT_FALSE(row.selected);
}

TEST_F(SidebarTest, TheTagMenuTogglesBySpellingInsensitiveKey) {
    add("A", 1, [](Meeting& m) { m.setTags({"Café", "design"}); });
    add("B", 2, [](Meeting& m) { m.setTags({"design"}); });
    EXPECT_TRUE(FoldersSection::tagMenuShown(FoldersSection::tagMenuItems(*store, state), state));
    EXPECT_EQ(FoldersSection::tagMenuLabel(state), "Filter by tag");
    std::vector<TagMenuItem> items = FoldersSection::tagMenuItems(*store, state);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].title, "\u2068design\u2069 (2)");
    EXPECT_EQ(items[1].title, "\u2068Café\u2069 (1)");

    FoldersSection::toggleTag(state, "Café");
    FoldersSection::toggleTag(state, "design");
    EXPECT_EQ(FoldersSection::tagMenuLabel(state), "\u2068Café\u2069, \u2068design\u2069");
    EXPECT_EQ(FoldersSection::tagMenuAccessibleName(state), "Tag filter: \u2068Café\u2069, \u2068design\u2069");
    EXPECT_TRUE(FoldersSection::tagMenuItems(*store, state)[0].chosen);
    // Switches off the "Café" chosen above: the key ignores both case and accents, so either
    // spelling finds the same tag.
    FoldersSection::toggleTag(state, "cafe");
    EXPECT_EQ(state.tagFilter.get(), std::set<std::string>{"design"});
}

// Spellings of one tag count as one, under the spelling met first in the store's order.
TEST_F(SidebarTest, TheTagMenuCountsEverySpellingOfATagTogether) {
    add("A", 1, [](Meeting& m) { m.setTags({"DESIGN"}); });
    add("B", 2, [](Meeting& m) { m.setTags({"design", "Café"}); });
    add("C", 3, [](Meeting& m) { m.setTags({"Design", "cafe"}); });
    // The newest meeting comes first in the store, so its "Design" names the tag for all four
    // meetings. Likewise "cafe" from C is met before "Café" from B.
    add("D", 4, [](Meeting& m) { m.setTags({"Design"}); });
    std::vector<std::string> titles;
    for (const TagMenuItem& item : FoldersSection::tagMenuItems(*store, state)) titles.push_back(item.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"\u2068Design\u2069 (4)", "\u2068cafe\u2069 (2)"}));
}

TEST_F(SidebarTest, TheFolderPromptNormalisesNamesAndRefusesDuplicates) {
    FolderPrompts folders = prompts();
    folders.openCreate();
    EXPECT_EQ(folders.title(), "New folder");
    EXPECT_EQ(folders.commitTitle(), "Create");
    // Stands in for typing in the prompt's field. The ends are trimmed, the newline goes and the
    // three inner spaces become one, which gives "Client work".
    state.folderName.set("  Client   work\n");
    folders.commit();
    EXPECT_EQ(state.folderPrompt.get(), std::nullopt);
    ASSERT_EQ(store->folders().get().live().size(), 1u);
    const MeetingFolder made = store->folders().get().live()[0];
    EXPECT_EQ(made.name, "Client work");
    // The new folder becomes the filter at once, unlike one made from a meeting's menu.
    EXPECT_EQ(state.folderFilter.get(), SidebarFolderFilter::folder(made.id));

    folders.openCreate();
    state.folderName.set(std::string(100, 'n'));
    folders.commit();
    EXPECT_EQ(store->folders().get().live().size(), 2u);
    // Looked up by its name cut to 80 of the 100 letters; the unshortened name would not be found.
    EXPECT_EQ(store->folders().get().folder(std::string(80, 'n'))->name.size(), 80u);

    folders.openCreate();
    // Differs from "Client work" only in case and an accent, so it counts as a duplicate. The
    // refusal goes to the model's alert and quotes the name as typed, and the count of folders
    // stays at 2.
    state.folderName.set("CLIENT WÖRK");
    folders.commit();
    EXPECT_EQ(model->alert.get(), "A folder named “CLIENT WÖRK” already exists.");
    EXPECT_EQ(store->folders().get().live().size(), 2u);

    folders.openCreate();
    // A name of only spaces comes down to nothing, so no folder is made.
    state.folderName.set("   ");
    folders.commit();
    EXPECT_EQ(store->folders().get().live().size(), 2u);
}

TEST_F(SidebarTest, ANewFolderFromAMeetingFilesItAndRenamingKeepsTheName) {
    const UUID id = add("Filed", 1);
    FolderPrompts folders = prompts();
    // The id given here makes commit() file that meeting in the new folder. The sidebar filter
    // stays on all meetings, so the list the user was in does not change.
    folders.openCreate(id);
    state.folderName.set("Clients");
    folders.commit();
    const MeetingFolder made = store->folders().get().live()[0];
    EXPECT_EQ(store->meeting(id)->folderID.optional(), made.id);
    EXPECT_EQ(state.folderFilter.get(), SidebarFolderFilter::all());

    folders.openRename(made);
    EXPECT_EQ(folders.title(), "Rename “\u2068Clients\u2069”");
    EXPECT_EQ(folders.commitTitle(), "Rename");
    // The field starts out with the present name, so a rename edits it rather than starting empty.
    EXPECT_EQ(state.folderName.get(), "Clients");
    state.folderName.set("Customers");
    folders.commit();
    EXPECT_EQ(store->folders().get().folder(made.id)->name, "Customers");
}

TEST_F(SidebarTest, DeletingAFolderLeavesItsMeetingsUnfiledWithTheRightMessage) {
    const UUID folder = folderNamed("Team");
    FolderPrompts folders = prompts();
    folders.openDelete(*store->folders().get().folder(folder));
    EXPECT_EQ(folders.deleteTitle(), "Delete the folder “\u2068Team\u2069”?");
    EXPECT_EQ(folders.deleteMessage(), "The folder is empty. No meeting is deleted.");
    // The message is worked out when it is read, not when the prompt opened, so a meeting filed
    // meanwhile is counted: the text goes from empty to one to two.
    const UUID first = add("One", 1, [&](Meeting& m) { m.folderID = folder; });
    EXPECT_EQ(folders.deleteMessage(), "Its 1 meeting stays in the library, unfiled. No meeting is deleted.");
    add("Two", 2, [&](Meeting& m) { m.folderID = folder; });
    EXPECT_EQ(folders.deleteMessage(), "Its 2 meetings stay in the library, unfiled. No meeting is deleted.");

    state.folderFilter.set(SidebarFolderFilter::folder(folder));
    folders.confirmDelete();
    // The filter was on the deleted folder; left there, it would point to a folder that no longer
    // exists, so it goes back to all meetings.
    EXPECT_EQ(state.folderFilter.get(), SidebarFolderFilter::all());
    EXPECT_EQ(state.folderToDelete.get(), std::nullopt);
    EXPECT_EQ(store->meetings().get().size(), 2u);
    EXPECT_EQ(store->meeting(first)->folderID.optional(), std::nullopt);
    EXPECT_TRUE(FolderPrompts::duplicateName("x").ends_with("already exists."));
}

TEST_F(SidebarTest, FolderMenusTreatADeletedFolderAsUnfiled) {
    const UUID gone = folderNamed("Gone");
    const UUID kept = folderNamed("Kept");
    const UUID id = add("Meeting", 1, [&](Meeting& m) { m.folderID = gone; });
    store->deleteFolder(gone);
    EXPECT_EQ(FolderMenus::headerLabel(*store, id), "Unfiled");
    std::vector<FolderMenuItem> header = FolderMenus::headerItems(*store, id);
    // The three are Unfiled, the one live folder and "New folder…"; the deleted folder has no
    // entry.
    ASSERT_EQ(header.size(), 3u);
    // The meeting still names the deleted folder, but the menu ticks Unfiled for it.
    EXPECT_TRUE(header[0].checked);
    EXPECT_EQ(header[1].title, "\u2068Kept\u2069");
    EXPECT_EQ(header[2].title, "New folder…");
    EXPECT_TRUE(header[2].dividerBefore);
    std::vector<FolderMenuItem> move = FolderMenus::moveItems(*store, id);
    // The move menu marks where the meeting already is by disabling that entry, while the header
    // menu uses a tick.
    EXPECT_FALSE(move[0].enabled);
    EXPECT_TRUE(move[1].enabled);
    store->moveMeeting(id, kept);
    move = FolderMenus::moveItems(*store, id);
    EXPECT_TRUE(move[0].enabled);
    EXPECT_FALSE(move[1].enabled);
    EXPECT_FALSE(move[1].checked);
}

TEST_F(SidebarTest, AFolderMenuNamesAFolderCleanedAndIsolated) {
    // Joined from pieces because a NUL inside a single literal would end the string there. Both
    // the NUL and the right-to-left override (U+202E) must be gone from the titles, leaving "Q3
    // planx" inside the isolate marks.
    folderNamed(std::string("Q3 \u202Eplan") + '\0' + "x");
    const UUID id = add("Meeting", 1, [](Meeting&) {});
    EXPECT_EQ(FolderMenus::headerItems(*store, id)[1].title, "\u2068Q3 planx\u2069");
    EXPECT_EQ(FolderMenus::moveItems(*store, id)[1].title, "\u2068Q3 planx\u2069");
}

// Needs no fixture, as the editor's rules work only on the lists and text passed in.
TEST(MeetingTagsEditorTest, CommitsTypedTagsByTheirRules) {
    struct Case {
        std::vector<std::string> tags;
        std::string draft;
        // Empty when the draft holds nothing to commit. A draft that only repeats a tag still
        // gives a list, the unchanged one.
        std::optional<std::vector<std::string>> expected;
    };
    // The cases show that a leading # and extra spaces go, a comma splits the draft or may end it
    // without adding an empty tag, a repeated tag keeps the spelling already there, and 70 letters
    // are cut to 60.
    const std::vector<Case> cases = {
        {{}, "  #  Road   map ", std::vector<std::string>{"Road map"}},
        {{"Road map"}, "road map", std::vector<std::string>{"Road map"}},
        {{}, "one, two,three", std::vector<std::string>{"one", "two", "three"}},
        {{"One"}, "one,", std::vector<std::string>{"One"}},
        {{}, "solo,", std::vector<std::string>{"solo"}},
        {{}, std::string(70, 'x'), std::vector<std::string>{std::string(60, 'x')}},
        {{"a"}, "   ", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(MeetingTagsEditor::commit(c.tags, c.draft), c.expected) << c.draft;
    // Removal goes by the exact spelling, unlike adding: "a" is taken out and "A" stays.
    EXPECT_EQ(MeetingTagsEditor::removing({"A", "a", "b"}, "a"), (std::vector<std::string>{"A", "b"}));
}

}  // namespace
}  // namespace nolt::test
