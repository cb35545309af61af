// The people browser's list, the person editor and the conversations editor as plain state:
// search and name order, other names one a line, suggestions by name, paging, and the guards
// of saving links.
#include <gtest/gtest.h>

#include "app/people/PeopleBrowser.h"
#include "app/people/PeopleStore.h"
#include "app/people/PersonConversationsEditor.h"
#include "app/people/PersonEditor.h"
#include "core/model/MeetingList.h"
#include "core/files/PosixFileSystem.h"
#include "support/TestSupport.h"

namespace nolt::test {
namespace {

// Each call makes a new random identifier, so two profiles with the same name are still different
// people to the store and the browser.
ContinuityPerson named(std::string name, std::vector<std::string> aliases = {}) {
    return ContinuityPerson{
        .id = UUID::random(), .name = std::move(name), .aliases = std::move(aliases), .notes = {}, .conversations = {}};
}

// The seconds are the meeting's place in time: a larger number is a newer meeting, which the order
// expected in the paging test rests on.
Meeting meetingAt(double seconds, std::string title) {
    Meeting meeting{Timestamp(seconds)};
    meeting.title = std::move(title);
    return meeting;
}

TEST(PeopleBrowserTest, SearchesNamesAndAliasesAndSortsLikeAFileBrowser) {
    const Collator order = Collator::fileBrowserOrder("en_US");
    ContinuityPerson jose = named("José Álvarez", {"Pepe"});
    const Meeting shown = meetingAt(1, "Shown");
    jose.conversations.emplace_back(shown.id);
    jose.conversations.emplace_back(UUID::random());  // a meeting no longer in the library
    // The input order is not the expected one, so the result has to come from the collator. It
    // compares digits as numbers (2 before 10) and lets the lower case of "client 2" have no say
    // in its place.
    const std::vector<ContinuityPerson> people{named("Client 10"), named("client 2"), jose, named("Client 1")};
    const std::set<UUID> visible{shown.id};
    auto names = [&](std::string_view search) {
        std::vector<std::string> listed;
        for (const PeopleBrowser::Row& row : PeopleBrowser::rows(people, search, visible, order))
            listed.push_back(row.name);
        return listed;
    };
    EXPECT_EQ(names(""), (std::vector<std::string>{"Client 1", "client 2", "Client 10", "José Álvarez"}));
    // Search ignores both case and accents: the plain "jose" finds "José". The row still shows the
    // name as it is stored.
    EXPECT_EQ(names("jose"), std::vector<std::string>{"José Álvarez"});
    EXPECT_EQ(names("pep"), std::vector<std::string>{"José Álvarez"}) << "an alias matches";
    // Two blanks are not trimmed down to the empty search, which would list everybody. No name
    // here has two blanks in a row, so nothing matches.
    EXPECT_TRUE(names("  ").empty()) << "blanks are searched as typed";
    // The profile has two links, but only one identifier is in the visible set. The count is
    // therefore 1, and the caption takes the singular.
    EXPECT_EQ(PeopleBrowser::rows(people, "jose", visible, order)[0].caption, "1 linked conversation");
}

TEST(PeopleBrowserTest, EachProfileCountsItsOwnVisibleMeetingsOnce) {
    const Collator order = Collator::fileBrowserOrder("en_US");
    std::vector<UUID> library;
    for (int i = 0; i < 40; ++i) library.push_back(UUID::random());
    // Indexes 0 to 29 are visible and the last ten, 30 to 39, are hidden.
    const std::set<UUID> visible(library.begin(), library.end() - 10);
    ContinuityPerson ana = named("Ana");
    ContinuityPerson bo = named("Bo");
    ContinuityPerson cy = named("Cy");
    for (int i = 0; i < 30; ++i) ana.conversations.emplace_back(library[i]);  // all visible
    // Of the links 20 to 39, those from 20 to 29 are visible, which makes ten. The second link to
    // 25 must not raise the count to eleven, so meetings are counted and not links.
    for (int i = 20; i < 40; ++i) bo.conversations.emplace_back(library[i]);  // ten visible, ten hidden
    bo.conversations.emplace_back(library[25]);                               // a repeated link
    cy.conversations.emplace_back(UUID::random());                            // gone from the library
    std::vector<std::string> captions;
    // The profiles go in as Cy, Bo, Ana and come back sorted by name, so each caption is checked
    // together with the name it belongs to.
    for (const PeopleBrowser::Row& row : PeopleBrowser::rows({cy, bo, ana}, "", visible, order)) {
        captions.push_back(row.name + ": " + row.caption);
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"Ana: 30 linked conversations", "Bo: 10 linked conversations",
                                                  "Cy: 0 linked conversations"}));
}

TEST(PeopleBrowserTest, TheLibrarysMeetingsAreTheStoresOwnWithoutTheDemo) {
    Meeting first = meetingAt(1, "First");
    Meeting demo = meetingAt(2, "Demo");
    Meeting last = meetingAt(3, "Last");
    const MeetingList store = MeetingList::of({first, demo, last});
    const MeetingList library = PeopleBrowser::libraryMeetings(store, {demo.id});
    ASSERT_EQ(library.size(), 2u);
    // The same objects the store holds: listing the library shares its meetings, never copies them.
    EXPECT_EQ(library.entries()[0], store.entries()[0]);
    // Leaving out the demo at index 1 moves the later meeting up and keeps the order, so index 2
    // of the store is index 1 of the library.
    EXPECT_EQ(library.entries()[1], store.entries()[2]);
    EXPECT_EQ(PeopleBrowser::libraryMeetingIDs(store, {demo.id}), (std::set<UUID>{first.id, last.id}));
    EXPECT_TRUE(PeopleBrowser::libraryMeetings(MeetingList::of({demo}), {demo.id}).empty());
}

// These searches must come out as they do for the rows. If the two rules drifted apart, a match
// could be reported while the list is empty.
TEST(PeopleBrowserTest, AnyMatchesAsTheRowsMatch) {
    const std::vector<ContinuityPerson> people{named("José Álvarez", {"Pepe"}), named("Client 1")};
    const struct {
        std::string_view search;
        bool matches;
    } cases[] = {{"", true}, {"jose", true}, {"pep", true}, {"client", true}, {"nobody", false}, {"  ", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(PeopleBrowser::anyMatches(people, c.search), c.matches) << c.search;
    }
    // An empty search accepts any profile, but there has to be a profile to accept.
    EXPECT_FALSE(PeopleBrowser::anyMatches({}, "")) << "no profiles, nothing matches";
}

TEST(PersonEditorTest, OtherNamesAreOneALineAndTheStoreCleansThem) {
    // CR, LF and the line separator U+2028 each end a line, so a CR LF pair leaves an empty line
    // between "a" and "b". That does no harm because empty names are dropped when the profile is
    // saved.
    EXPECT_EQ(PersonEditor::lines("a\r\nb\u2028c"), (std::vector<std::string>{"a", "", "b", "c"}));
    TemporaryDirectory folder;
    PosixFileSystem files;
    PeopleStore store(files, folder.path());
    // Without a stored profile the editor adds a new one. Given one, as further down, it edits,
    // and that profile is what its save is checked against.
    PersonEditor editor(named(""), std::nullopt);
    EXPECT_EQ(editor.title(), PersonEditor::addTitle);
    editor.name = " \n ";
    EXPECT_FALSE(editor.canSave(true, false));
    editor.name = "  Ana  ";
    // Four lines become two names: the empty line is dropped, " Annie " is trimmed, and "NANA"
    // repeats "Nana" once case is ignored.
    editor.aliases = "Nana\n\n Annie \nNANA";
    // The first argument says whether the people file can be edited, the second whether a backup
    // or restore runs. Saving needs true, false and a name that is not blank.
    EXPECT_TRUE(editor.canSave(true, false));
    EXPECT_FALSE(editor.canSave(true, true)) << "a backup or restore runs";
    EXPECT_FALSE(editor.canSave(false, false)) << "the people file failed to load";
    ASSERT_TRUE(editor.save(store, false));
    const ContinuityPerson stored = *store.person(editor.id());
    EXPECT_EQ(stored.name, "Ana");
    EXPECT_EQ(stored.aliases, (std::vector<std::string>{"Nana", "Annie"}));

    // Both editors start from the same stored profile. The first save replaces it, so the second
    // editor's starting point is out of date and its save is refused instead of overwriting the
    // new notes.
    PersonEditor first(stored, stored);
    PersonEditor second(stored, stored);
    EXPECT_EQ(first.title(), PersonEditor::editTitle);
    EXPECT_EQ(first.aliases, "Nana\nAnnie");
    first.notes = "Met at the fair.";
    ASSERT_TRUE(first.save(store, false));
    second.notes = "Older notes.";
    EXPECT_FALSE(second.save(store, false));
    EXPECT_EQ(store.error.get(), PeopleStore::profileChanged);
}

TEST(PersonConversationsEditorTest, SuggestsByNamePagesAndSavesTheChosenSpeakers) {
    TemporaryDirectory folder;
    PosixFileSystem files;
    PeopleStore store(files, folder.path());
    ContinuityPerson ana = named("Ana Souza", {"Nana"});
    ASSERT_TRUE(store.save(ana, std::nullopt));
    // Read back after saving, so the editor starts from exactly the profile the store holds. A
    // different one would make its save fail as changed.
    ana = *store.person(ana.id);

    std::vector<Meeting> meetings;
    for (int i = 0; i < 250; ++i) meetings.push_back(meetingAt(i, "Weekly " + std::to_string(i)));
    const UUID speaker = UUID::random();
    // Matching ignores case and outer blanks, so this speaker fits the alias "Nana". The attendee
    // below fits the name "Ana Souza" although two blanks stand between the words.
    meetings[10].speakers.push_back(MeetingSpeaker{.id = speaker, .name = "  nana ", .voices = {}});
    meetings[20].attendees.push_back(MeetingAttendee{.name = "Ana  SOUZA"});
    PersonConversationsEditor editor(ana, MeetingList::of(meetings));
    std::vector<PersonConversationsEditor::Row> rows = editor.rows();
    // The editor opens with suggestions only, so 2 of the 250 meetings are listed.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].title, "Weekly 20") << "newest first";
    EXPECT_EQ(rows[0].reason, PeopleContinuity::inviteMatchReason);
    EXPECT_EQ(rows[1].reason, PeopleContinuity::speakerMatchReason);
    ASSERT_EQ(rows[1].speakers.size(), 1u);
    // The label keeps the name's own blanks and wraps it in the isolate marks U+2068 and U+2069,
    // so right-to-left text in a name cannot reorder the rest of the label.
    EXPECT_EQ(rows[1].speakers[0].label, "\u2068  nana \u2069 \u00B7 matching name");

    editor.setOnlySuggestions(false);
    EXPECT_EQ(editor.rows().size(), 100u);
    EXPECT_TRUE(editor.hasMore());
    // Two calls take the list from 100 rows to all 250 meetings, and there hasMore turns false.
    editor.showMore();
    editor.showMore();
    EXPECT_EQ(editor.rows().size(), 250u);
    EXPECT_FALSE(editor.hasMore());
    // The search fits 111 titles: 1, 10 to 19 and 100 to 199. Without going back to the first
    // page, all 111 would be listed.
    editor.setQuery("weekly 1");
    EXPECT_EQ(editor.rows().size(), 100u) << "a new search shows 100 again";

    editor.setMeetingSelected(meetings[10].id, true);
    EXPECT_FALSE(editor.rows().empty());
    // Meeting 10 gets a chosen speaker and meeting 5 gets none. A link without speakers is valid
    // and is saved with an empty speaker list.
    editor.setSpeakerSelected(meetings[10].id, speaker, true);
    editor.setMeetingSelected(meetings[5].id, true);
    EXPECT_EQ(editor.footerText(), "2 linked conversations");

    Meeting changed = meetings[5];
    changed.title = "Edited elsewhere";
    // Plays the live library. It answers with the edited copy for meeting 5, and because it holds
    // that copy by reference, assigning to it later changes the answer.
    auto current = [&](const UUID& id) -> const Meeting* {
        if (id == changed.id) return &changed;
        for (const Meeting& meeting : meetings) {
            if (meeting.id == id) return &meeting;
        }
        return nullptr;
    };
    EXPECT_FALSE(editor.save(store, current, false));
    EXPECT_EQ(editor.sourceError(), PersonConversationsEditor::sourceChanged);
    // One changed meeting refuses the whole save: the link to the unchanged meeting 10 is not
    // stored either.
    EXPECT_TRUE(store.person(ana.id)->conversations.empty());

    // With equal content again the same editor can save, so its selection has survived the
    // refusal.
    changed = meetings[5];
    EXPECT_FALSE(editor.save(store, current, true)) << "nothing while a backup or restore runs";
    ASSERT_TRUE(editor.save(store, current, false));
    const std::vector<ContinuityPerson::Conversation> links = store.person(ana.id)->conversations;
    ASSERT_EQ(links.size(), 2u);
    EXPECT_LT(links[0].meetingID.text(), links[1].meetingID.text()) << "ordered by meeting identifier";
    // Identifiers are random, so which of the two links comes first differs from run to run. Each
    // is therefore recognised by its meeting.
    for (const ContinuityPerson::Conversation& link : links) {
        if (link.meetingID == meetings[10].id) {
            EXPECT_EQ(link.speakerIDs, std::vector<UUID>{speaker});
            // The saved name is trimmed, unlike the one in the label.
            EXPECT_EQ(link.speakerNames.at(speaker), "nana");
        } else {
            EXPECT_TRUE(link.speakerIDs.empty());
        }
    }
}

TEST(PersonConversationsEditorTest, UnavailableLinksStayUntilRemoved) {
    TemporaryDirectory folder;
    PosixFileSystem files;
    PeopleStore store(files, folder.path());
    ContinuityPerson ana = named("Ana");
    const UUID gone = UUID::random();
    ana.conversations.emplace_back(gone);
    ASSERT_TRUE(store.save(ana, std::nullopt));
    ana = *store.person(ana.id);
    // Answers null for every meeting. A link that was already unavailable has nothing to be
    // compared with, so this must not refuse the save.
    const auto none = [](const UUID&) -> const Meeting* { return nullptr; };
    {
        PersonConversationsEditor editor(ana, {});
        EXPECT_EQ(editor.unavailableText(), "1 linked conversation is unavailable and excluded from preparation.");
        // A link whose meeting is missing gets no row; it shows up only in the text about
        // unavailable links.
        EXPECT_EQ(editor.rows().size(), 0u);
        ASSERT_TRUE(editor.save(store, none, false));
        EXPECT_EQ(store.person(ana.id)->conversations.size(), 1u) << "kept unchanged";
    }
    // Starts from the profile as it stands after the first save, because a save is checked against
    // the profile the editor was given.
    PersonConversationsEditor editor(*store.person(ana.id), {});
    editor.removeUnavailableLinks();
    EXPECT_TRUE(editor.unavailableText().empty());
    ASSERT_TRUE(editor.save(store, none, false));
    EXPECT_TRUE(store.person(ana.id)->conversations.empty());
}

}  // namespace
}  // namespace nolt::test
