/*
 * Checks how confirmed statements from several meetings become one history, and how that history
 * is titled, searched, cut and written as Markdown. Test meetings are made by parsing their notes
 * and linking each statement to a passage of its own. build() takes a scope, a meeting list, a
 * folder lookup and an audio test; buildOrdered() takes meetings already chosen and sorted and
 * must agree with it. The cases then change an input, such as a removed recording or a limit, and
 * look at the entries that remain.
 */
#include "core/notes/ProjectHistory.h"

#include "core/json/JSONDocument.h"
#include "core/notes/MeetingBrief.h"
#include "core/notes/NoteDocument.h"

#include "NotesTestMeetings.h"

#include <gtest/gtest.h>

#include <limits>

namespace nolt {
namespace {

using test::link;
using test::passage;
using test::recording;
namespace History = ProjectHistory;

const History::AudioTest kAllPlayable = [](const Meeting&, const TranscriptSegment&) { return true; };
// Default-constructed, so no folder has a name: a folder scope given this lookup matches no
// meeting and is titled "Unavailable folder".
const History::FolderNames kNoFolders;

FollowUpDetails details(std::string_view json) {
    const JSONDocument document = *JSONDocument::parse(json);
    return *FollowUpDetails::fromJSON(document.root());
}

// A meeting whose notes hold `statements` under their headings, each confirmed by its own passage.
Meeting confirmedMeeting(std::string title, double createdAt, std::string notes) {
    Meeting meeting{Timestamp(createdAt)};
    meeting.title = std::move(title);
    meeting.enhancedNotes = std::move(notes);
    const AudioArtifact mic = recording();
    meeting.audio = {mic};
    // Parsed from the notes already stored in the meeting, so the link keys are the ones the
    // parser gives for that same text.
    const NoteDocument document(meeting.enhancedNotes);
    // Passages start at 10, 80, 150 and so on, in note order. They last five seconds and so never
    // overlap. Tests further down rely on these numbers: the second statement shows 1:20 and its
    // link ends in ?t=80.
    double start = 10;
    for (const EvidenceClaim& claim : document.claims()) {
        // The added "About: " makes the passage differ from the statement, which shows that
        // entries take their text from the notes.
        meeting.transcriptSegments.push_back(passage(mic, start, "About: " + claim.text));
        meeting.evidenceLinks.push_back(link(claim.key, meeting.transcriptSegments.back()));
        start += 70;
    }
    return meeting;
}

History::Scope everyone(const std::vector<Meeting>& meetings) {
    History::Scope::Meetings set;
    for (const Meeting& meeting : meetings) {
        set.ids.insert(meeting.id);
    }
    return {set};
}

std::vector<std::string> texts(const History::Result& result) {
    std::vector<std::string> out;
    for (const History::Entry& entry : result.entries) {
        out.push_back(entry.text);
    }
    return out;
}

// The older meeting covers the filter: the statement marked as not supported and the plain note
// are left out, while a sentence ending in a question mark becomes a question under Action items
// as well as under Summary. Meetings go in oldest first and come out newest first; inside a
// meeting the order of the notes stays.
TEST(ProjectHistoryTest, ListsConfirmedDecisionsActionsAndQuestionsNewestMeetingFirst) {
    Meeting older =
        confirmedMeeting("Planning", 1000,
                         "## Decisions\n- Ship on Friday.\n- (Not supported by the recording) Ship Monday.\n"
                         "## Action items\n- Ana sends the deck.\n- Does Bo own QA?\n"
                         "## Summary\n- Who owns the budget?\n- A plain note.\n");
    older.completedFollowUpKeys = {"action|ana sends the deck.|0"};
    older.followUpDetails = {details(
        R"({"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","modifiedAt":1,"claimKey":"action|ana sends the deck.|0","owner":"Ana","waitingOn":"Bo"})")};
    const Meeting newer = confirmedMeeting("Planning", 2000, "## Decisions\n- Price stays.\n");
    const std::vector<Meeting> meetings = {older, newer};

    const History::Result result =
        History::build(everyone(meetings), MeetingList::of(meetings), kNoFolders, kAllPlayable);
    EXPECT_EQ(result.meetingCount, 2);
    EXPECT_FALSE(result.hasEarlierItems);
    EXPECT_EQ(texts(result), (std::vector<std::string>{"Price stays.", "Ship on Friday.", "Ana sends the deck.",
                                                       "Does Bo own QA?", "Who owns the budget?"}));
    const History::Entry& action = result.entries[2];
    EXPECT_EQ(action.kind, History::Kind::action);
    EXPECT_TRUE(action.completed);
    EXPECT_EQ(action.planningText(), "Owner: Ana \u00B7 Waiting on: Bo");
    // An entry id joins the meeting id and the claim key, since two meetings can hold the same
    // statement and so the same key.
    EXPECT_EQ(action.id(), older.id.text() + ":action|ana sends the deck.|0");
    EXPECT_EQ(result.entries[3].kind, History::Kind::question);
    EXPECT_FALSE(result.entries[3].completed);
    EXPECT_EQ(result.entries[3].details, std::nullopt);
    EXPECT_EQ(result.entries[4].kind, History::Kind::question);
    EXPECT_EQ(result.entries[1].seconds, 10);
    EXPECT_EQ(result.entries[1].link(), "nolt://meeting/" + older.id.text() + "?t=10");

    // Building over one meeting gives exactly its entries, equal field for field.
    const History::Result alone =
        History::build(everyone(meetings), MeetingList::of({older}), kNoFolders, kAllPlayable);
    // Index 0 is "Price stays." from the newer meeting, so the entries of the older one start at
    // 1.
    EXPECT_EQ(alone.entries, std::vector<History::Entry>(result.entries.begin() + 1, result.entries.end()));
}

TEST(ProjectHistoryTest, MeetingsAlreadyInScopeAndOrderGiveTheSameHistory) {
    const Meeting older = confirmedMeeting("Planning", 1000, "## Decisions\n- Ship on Friday.\n");
    const Meeting newer = confirmedMeeting("Review", 2000, "## Action items\n- Ana sends the deck.\n");
    const Meeting silent = confirmedMeeting("Call", 1500, "");
    const std::vector<Meeting> newestFirst = {newer, silent, older};

    const History::Result scoped =
        History::build(everyone(newestFirst), MeetingList::of(newestFirst), kNoFolders, kAllPlayable);
    const History::Result ordered = History::buildOrdered(newestFirst, kAllPlayable);
    EXPECT_EQ(ordered, scoped);
    EXPECT_EQ(ordered.meetingCount, 3) << "a meeting without notes is still in scope";
    EXPECT_EQ(texts(ordered), (std::vector<std::string>{"Ana sends the deck.", "Ship on Friday."}));
    EXPECT_EQ(History::buildOrdered(newestFirst, kAllPlayable, {.limit = 1}).hasEarlierItems, true);
}

TEST(ProjectHistoryTest, TheLatestPlayableLiveConfirmationGivesThePassage) {
    Meeting meeting = confirmedMeeting("M", 1, "## Decisions\n- Ship.\n");
    const AudioArtifact mic = meeting.audio[0];
    AudioArtifact gone = recording("gone.m4a");
    gone.removedAt = Timestamp(5);
    meeting.audio.push_back(gone);
    const TranscriptSegment first = meeting.transcriptSegments[0];
    meeting.transcriptSegments.push_back(passage(gone, 50, "later, removed"));
    meeting.evidenceLinks.push_back(link("decision|ship.|0", meeting.transcriptSegments.back()));
    const std::vector<Meeting> meetings = {meeting};
    // The scope comes from the first version of the meeting; the altered copies below keep its id
    // and so stay in scope.
    const auto build = [&](const std::vector<Meeting>& list, const History::AudioTest& audio = kAllPlayable) {
        return History::build(everyone(meetings), MeetingList::of(list), kNoFolders, audio);
    };
    ASSERT_EQ(build(meetings).entries.size(), 1u);
    // The second link points at removed audio, so the choice falls back to the first passage.
    EXPECT_EQ(build(meetings).entries[0].segment, first);

    Meeting rejected = meeting;
    rejected.audio[1].removedAt.reset();
    // With the recording back, the second passage is chosen. Both links carry the same
    // confirmation time, and this one was added last.
    EXPECT_EQ(build({rejected}).entries[0].segment, rejected.transcriptSegments[1]);
    const History::AudioTest onlyFirst = [&](const Meeting&, const TranscriptSegment& p) { return p.id == first.id; };
    EXPECT_EQ(build({rejected}, onlyFirst).entries[0].segment, first);

    // Both changes below take away the first confirmation while the second still points at removed
    // audio, so no entry is left.
    Meeting orphaned = meeting;
    orphaned.evidenceLinks[0].orphanedAt = Timestamp(3);
    EXPECT_TRUE(build({orphaned}).entries.empty());
    Meeting missing = meeting;
    missing.transcriptSegments.erase(missing.transcriptSegments.begin());
    EXPECT_TRUE(build({missing}).entries.empty());

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Start and end have to be numbers, the start not negative and the end after it. Bad times
    // don't fall back as unplayable audio does: the first passage is still good here, yet the
    // statement gets no entry.
    for (const auto& [start, end] : {std::pair{12.0, 12.0}, {-1.0, 5.0}, {nan, 5.0}, {1.0, nan}}) {
        Meeting bad = rejected;
        bad.transcriptSegments[1].startSeconds = start;
        bad.transcriptSegments[1].endSeconds = end;
        EXPECT_TRUE(build({bad}).entries.empty()) << start << " " << end;
    }
}

// The same meeting is listed twice. Both copies count towards meetingCount, but their statements
// appear once, so a limit of 3 cuts nothing. A negative limit works as 0, and with 0 the result
// still reports that there are earlier items.
TEST(ProjectHistoryTest, LimitsAreClampedAndACutIsReported) {
    std::string notes = "## Decisions\n";
    for (int index = 0; index < 3; ++index) {
        notes += "- Decision " + std::to_string(index) + ".\n";
    }
    const Meeting meeting = confirmedMeeting("M", 1, notes);
    const std::vector<Meeting> twice = {meeting, meeting};
    const struct {
        int limit;
        std::size_t entries;
        bool earlier;
    } cases[] = {{0, 0, true}, {-5, 0, true}, {2, 2, true}, {3, 3, false}, {5000, 3, false}};
    for (const auto& row : cases) {
        const History::Result result =
            History::build(everyone(twice), MeetingList::of(twice), kNoFolders, kAllPlayable, {.limit = row.limit});
        EXPECT_EQ(result.meetingCount, 2) << row.limit;
        EXPECT_EQ(result.entries.size(), row.entries) << row.limit;
        EXPECT_EQ(result.hasEarlierItems, row.earlier) << row.limit;
    }
    // The callback answers no once and yes from then on. The 3 entries stay in the result and
    // hasEarlierItems stays false, so that flag tells of a limit, not of a stopped build.
    int asked = 0;
    const History::Result cancelled = History::build(everyone(twice), MeetingList::of(twice), kNoFolders, kAllPlayable,
                                                     {.isCancelled = [&] { return ++asked > 1; }});
    EXPECT_EQ(cancelled.entries.size(), 3u);
    EXPECT_FALSE(cancelled.hasEarlierItems);
}

TEST(ProjectHistoryTest, SearchLooksAtTheTextTitleOwnerAndWaitingOn) {
    Meeting meeting = confirmedMeeting("Café sync", 1, "## Action items\n- Send the deck.\n- Book the room.\n");
    meeting.followUpDetails = {details(
        R"({"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","modifiedAt":1,"claimKey":"action|send the deck.|0","owner":"Zoë","dueDay":"2026-03-15"})")};
    const std::vector<Meeting> meetings = {meeting};
    // Case and accents are ignored: "cafe" finds both statements through the title "Café sync",
    // and "zoe" finds one through its owner. A blank query filters nothing. "2026" finds nothing
    // although a due day holds it, as that field isn't searched.
    const struct {
        std::string_view query;
        std::vector<std::string> found;
    } cases[] = {
        {"   ", {"Send the deck.", "Book the room."}},
        {"ROOM", {"Book the room."}},
        {"cafe", {"Send the deck.", "Book the room."}},
        {"zoe", {"Send the deck."}},
        {"2026", {}},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(texts(History::build(everyone(meetings), MeetingList::of(meetings), kNoFolders, kAllPlayable,
                                       {.query = row.query})),
                  row.found)
            << row.query;
    }
}

TEST(ProjectHistoryTest, ScopesSelectByFolderTagOrIdentifierAndSortTiesByIdentifierText) {
    Meeting tagged = confirmedMeeting("A", 5, "## Decisions\n- A.\n");
    tagged.setTags({"Roadmap plan"});
    Meeting accented = confirmedMeeting("B", 5, "## Decisions\n- B.\n");
    accented.setTags({"Café"});
    accented.folderID = UUID::derived("folder");
    // Both meetings are created at 5, so the ids decide the order: the one starting with 1 sorts
    // before the one starting with F, which puts B first although A is listed first. The ids have
    // to be set before the meetings are copied into the list.
    tagged.id = *UUID::parse("F0000000-0000-4000-8000-000000000000");
    accented.id = *UUID::parse("10000000-0000-4000-8000-000000000000");
    const std::vector<Meeting> meetings = {tagged, accented};
    const UUID folder = UUID::derived("folder");
    const History::FolderNames live = [&](const UUID& id) {
        return id == folder ? std::optional<std::string>("Clients") : std::nullopt;
    };

    // Matching drops the leading # and folds spaces, so this finds "Roadmap plan", but title()
    // puts a # in front of the raw text, which gives two.
    const History::Scope roadmap{History::Scope::Tag{"#Roadmap   plan"}};
    EXPECT_TRUE(roadmap.matches(tagged, kNoFolders));
    EXPECT_FALSE(roadmap.matches(accented, kNoFolders));
    EXPECT_EQ(roadmap.title(kNoFolders), "##Roadmap   plan");
    EXPECT_TRUE(History::Scope{History::Scope::Tag{"cafe"}}.matches(accented, kNoFolders));
    EXPECT_FALSE(History::Scope{History::Scope::Tag{" # "}}.matches(tagged, kNoFolders));

    const History::Scope clients{History::Scope::Folder{folder}};
    EXPECT_EQ(clients.title(live), "Clients");
    EXPECT_TRUE(clients.matches(accented, live));
    // The folder id still matches, but a folder the lookup has no name for is out of scope.
    EXPECT_FALSE(clients.matches(accented, kNoFolders));
    EXPECT_EQ(clients.title(kNoFolders), "Unavailable folder");
    EXPECT_EQ(everyone(meetings).title(kNoFolders), "Linked conversations");

    EXPECT_EQ(texts(History::build(everyone(meetings), MeetingList::of(meetings), kNoFolders, kAllPlayable)),
              (std::vector<std::string>{"B.", "A."}));
}

TEST(ProjectHistoryTest, KindsAndTimestamps) {
    EXPECT_EQ(History::kindFromRawValue("question"), History::Kind::question);
    EXPECT_EQ(History::kindFromRawValue("note"), std::nullopt);
    EXPECT_EQ(History::title(History::Kind::question), "Question noted");
    History::Entry entry;
    // Seconds are cut, not rounded: 59.9 gives 0:59 and 3599.9 stays at 59:59. Hours appear from
    // 3600 on, and a negative or infinite time has no clock form.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{59.9, "0:59"},
                 {3599.9, "59:59"},
                 {3600, "1:00:00"},
                 {-1, "Time unavailable"},
                 {std::numeric_limits<double>::infinity(), "Time unavailable"}};
    for (const auto& row : cases) {
        entry.seconds = row.seconds;
        EXPECT_EQ(entry.timestamp(), row.text) << row.seconds;
    }
}

TEST(ProjectHistoryTest, MarkdownListsEachEntryWithItsSourceAndLink) {
    EXPECT_EQ(
        History::markdown({}, "#roadmap"),
        "# Reviewed history: #roadmap\n\nSelected reviewed statements on this computer. Repeated discussion does not "
        "imply completion; questions are noted, not automatically resolved.\n\n");
    Meeting meeting = confirmedMeeting("Sync", 1, "## Action items\n- Send it.\n- Book it.\n## Decisions\n- Go.\n");
    meeting.completedFollowUpKeys = {"action|book it.|0"};
    meeting.followUpDetails = {details(
        R"({"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","modifiedAt":1,"claimKey":"action|send it.|0","dueDay":"2026-03-15"})")};
    const std::vector<Meeting> meetings = {meeting};
    const History::Result result =
        History::build(everyone(meetings), MeetingList::of(meetings), kNoFolders, kAllPlayable);
    // Formatted here instead of written out, so the expected date follows the formatter's own
    // settings.
    const std::string date = MeetingBrief::dateFormatter().format(meeting.createdAt);
    const std::string text = History::markdown(result.entries, "Sync");
    const std::string id = meeting.id.text();
    // Searched as one piece, so the order of the lines counts. The Due line appears just for the
    // action that has details, a finished action says Completed, and a decision has no state in
    // its heading.
    EXPECT_NE(text.find("## Action \u00B7 Pending in Nolt\nSend it.\nDue: 2026-03-15\nSource: Sync \u00B7 " + date +
                        " \u00B7 0:10\nnolt://meeting/" + id +
                        "?t=10\n\n## Action \u00B7 Completed in Nolt\nBook it.\n"
                        "Source: Sync \u00B7 " +
                        date + " \u00B7 1:20\nnolt://meeting/" + id +
                        "?t=80\n\n"
                        "## Decision\nGo.\n"),
              std::string::npos)
        << text;
}

}  // namespace
}  // namespace nolt
