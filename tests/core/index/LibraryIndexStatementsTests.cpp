/*
 * Checks the claims drawn from meeting notes, the passages that support them, and the meeting
 * summaries and demo markers of the same index. SetUp() writes two meetings that between them hold
 * confirmed, unverified and flagged statements, then opens and synchronises one index. Tests that
 * add meetings must synchronise again, whereas the onboarding state takes effect without that.
 * Most expectations rest on the two fixed dates, 100 and 200, and on the order of the note lines.
 */
#include "core/index/LibraryIndex.h"

#include "IndexTestLibrary.h"
#include "support/DiskFiles.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nolt {
namespace {

using State = IndexedClaim::State;
using ClaimKind = IndexedClaim::Kind;

class LibraryIndexStatementsTest : public ::testing::Test {
protected:
    void SetUp() override {
        older_.title = "Planning";
        older_.createdAt = Timestamp(100);
        // This meeting gets no passages, so both statements stay unverified and a passage lookup
        // for them has nothing to offer.
        older_.enhancedNotes = "- Decision: Hire two engineers\n- Decision: Move the launch to May";
        newer_.title = "Launch";
        newer_.createdAt = Timestamp(200);
        confirming_ = newer_.addPassage("so we ship the launch on friday", 42);
        newer_.addPassage("the budget for hiring is fixed", 50);
        // Keys count the statements of a note from zero across kinds: the launch decision is k0,
        // the action k1 and the flagged decision k2.
        newer_.enhancedNotes =
            "- Decision: Ship the launch on Friday\n- Action: Ana books the room\n"
            "- Decision: (Not supported by the recording) Cut the budget";
        // Both entries point at the same passage. The third field names who confirmed, and an
        // entry naming an assistant is treated differently from one without a name. The evidence
        // has to be set before the meeting is written.
        newer_.evidence = {{"k0", confirming_}, {"k1", confirming_, "Claude"}};
        library_.write(older_);
        library_.write(newer_);
        auto opened = LibraryIndex::open(LibraryReader(library_.root(), 0, 0, test::diskFiles()), std::nullopt, true,
                                         std::make_shared<test::NoteLineVerifier>());
        ASSERT_TRUE(opened) << opened.error().message();
        index_ = std::move(*opened);
        ASSERT_TRUE(index_->sync());
    }

    std::vector<LibraryIndex::Claim> claims(LibraryIndex::ClaimOptions options) {
        auto found = index_->claims(options);
        EXPECT_TRUE(found) << found.error().message();
        return found.value_or(std::vector<LibraryIndex::Claim>());
    }

    static LibraryIndex::ClaimOptions decisions(std::optional<std::string> query = std::nullopt) {
        LibraryIndex::ClaimOptions options;
        options.kind = ClaimKind::decision;
        options.query = std::move(query);
        // All three states are listed because an empty set matches nothing, and a limit of 100 is
        // far above the four decisions there are.
        options.states = {State::confirmed, State::unverified, State::flaggedNotSupported};
        options.limit = 100;
        return options;
    }

    static std::vector<std::string> texts(const std::vector<LibraryIndex::Claim>& claims) {
        std::vector<std::string> texts;
        for (const auto& claim : claims) texts.push_back(claim.text);
        return texts;
    }

    test::TemporaryDirectory folder_;
    test::TestLibrary library_{folder_ / "Library"};
    test::TestMeeting older_, newer_;
    UUID confirming_;
    std::unique_ptr<LibraryIndex> index_;
};

TEST_F(LibraryIndexStatementsTest, WithoutAQueryStatementsComeNewestMeetingFirstInNoteOrder) {
    const auto all = claims(decisions());
    // The action between the two newer decisions is skipped by kind, and the remaining two keep
    // their places in the note.
    EXPECT_EQ(texts(all),
              (std::vector<std::string>{"Ship the launch on Friday", "(Not supported by the recording) Cut the budget",
                                        "Hire two engineers", "Move the launch to May"}));
    const LibraryIndex::Claim& first = all[0];
    EXPECT_EQ(first.meetingID, newer_.id);
    EXPECT_EQ(first.meetingTitle, "Launch");
    EXPECT_EQ(first.meetingDate, Timestamp(200));
    EXPECT_EQ(first.claimKey, "k0");
    EXPECT_EQ(first.state, State::confirmed);
    EXPECT_EQ(first.order, 0);
    EXPECT_EQ(first.passageID, confirming_);
    EXPECT_EQ(first.passageSeconds, 42.0);
    EXPECT_EQ(first.passageText, "so we ship the launch on friday");
    EXPECT_EQ(first.passageSource, "microphone");
    // Relevance comes from matching a query, so it is 0 when there is none.
    EXPECT_EQ(first.relevance, 0);
    // The state comes from the marker at the start of the note line, and the marker stays part of
    // the statement's text.
    EXPECT_EQ(all[1].state, State::flaggedNotSupported);
    EXPECT_EQ(all[1].passageID, std::nullopt);

    // Blank queries (spaces and tabs) mean no query; line breaks alone find nothing.
    EXPECT_EQ(claims(decisions("  \t ")).size(), 4u);
    EXPECT_TRUE(claims(decisions("\n\n")).empty());
}

TEST_F(LibraryIndexStatementsTest, FiltersByStateDateExclusionAndLimit) {
    LibraryIndex::ClaimOptions options = decisions();
    options.states = {};
    EXPECT_TRUE(claims(options).empty());
    options.states = {State::unverified};
    // Only the older meeting's decisions remain, since those of the newer one are confirmed and
    // flagged.
    EXPECT_EQ(texts(claims(options)), (std::vector<std::string>{"Hire two engineers", "Move the launch to May"}));

    options = decisions();
    options.from = Timestamp(100);
    options.to = Timestamp(200);
    EXPECT_EQ(claims(options).size(), 2u);  // from inclusive, to exclusive
    options = decisions("launch");
    // "launch" matches one decision in each meeting, so excluding the newer meeting leaves exactly
    // one.
    options.excludedMeetingIDs = {newer_.id};
    EXPECT_EQ(texts(claims(options)), (std::vector<std::string>{"Move the launch to May"}));
    options = decisions();
    options.limit = 0;
    // A limit of 0 is raised to 1.
    EXPECT_EQ(claims(options).size(), 1u);

    LibraryIndex::ClaimOptions actions;
    actions.kind = ClaimKind::action;
    actions.states = {State::unverified};
    actions.limit = 10;
    // The action has evidence from an assistant, yet it is found under the unverified state.
    EXPECT_EQ(texts(claims(actions)), (std::vector<std::string>{"Ana books the room"}));
}

TEST_F(LibraryIndexStatementsTest, AQueryRanksMatchingStatementsBestFirst) {
    const auto found = claims(decisions("launch friday"));
    // One shared word is enough to be listed: "Move the launch to May" holds only "launch" and
    // therefore ranks below the statement with both words.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].text, "Ship the launch on Friday");
    EXPECT_GT(found[0].relevance, found[1].relevance);
    EXPECT_GT(found[1].relevance, 0);
    // Only stop words: the query still searches them, and no statement holds them.
    EXPECT_TRUE(claims(decisions("what is")).empty());
}

// An assistant's confirmation leaves the statement unverified, uncounted, and marked as such
// in statement lists and search hits alike.
TEST_F(LibraryIndexStatementsTest, AnAssistantsConfirmationIsKeptApartFromAPersons) {
    LibraryIndex::ClaimOptions actions;
    actions.kind = ClaimKind::action;
    actions.states = {State::confirmed, State::unverified};
    actions.limit = 10;
    // Runs once without a query and once with one, because listing and matching must report the
    // state in the same way.
    for (const std::optional<std::string>& query : {std::optional<std::string>(), std::optional<std::string>("room")}) {
        actions.query = query;
        const auto found = claims(actions);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].state, State::unverified);
        EXPECT_TRUE(found[0].confirmedByAssistant);
        // The passage the assistant pointed to is withheld, so a reader cannot take it for one
        // that a person confirmed.
        EXPECT_EQ(found[0].passageID, std::nullopt);
    }
    for (const LibraryIndex::Claim& decision : claims(decisions())) {
        EXPECT_FALSE(decision.confirmedByAssistant) << decision.text;
    }
    auto recent = index_->recentMeetings(1, std::nullopt, std::nullopt, {}, {}, std::nullopt);
    ASSERT_TRUE(recent && recent->size() == 1);
    // The newest meeting has two evidence entries, but only k0, confirmed without an assistant's
    // name, is counted.
    EXPECT_EQ((*recent)[0].confirmedCount, 1);

    LibraryIndex::SearchOptions options;
    options.hitsPerMeeting = 5;
    struct Case {
        std::string query;
        bool byAssistant;
    };
    // "room" occurs only in the action confirmed by the assistant. "friday" occurs in the
    // confirmed decision and also in a passage, which is why the claim is picked out by its kind
    // below.
    for (const Case& testCase : std::vector<Case>{{"room", true}, {"friday", false}}) {
        auto hits = index_->search(testCase.query, options);
        ASSERT_TRUE(hits && hits->size() == 1) << testCase.query;
        const auto claim =
            std::ranges::find(hits->front().hits, LibraryIndex::EntryKind::claim, &LibraryIndex::Hit::kind);
        ASSERT_NE(claim, hits->front().hits.end()) << testCase.query;
        EXPECT_EQ(claim->confirmedByAssistant, testCase.byAssistant) << testCase.query;
    }
}

TEST_F(LibraryIndexStatementsTest, TheSourcePassageIsTheConfirmingOneElseTheBestMatchOfTheMeeting) {
    const auto all = claims(decisions());
    const auto confirmed = index_->sourcePassage(all[0]);
    // Two levels: the outer one says the lookup worked, the inner one whether a passage was found.
    ASSERT_TRUE(confirmed && *confirmed);
    EXPECT_EQ(**confirmed,
              (LibraryIndex::ClaimPassage{confirming_, 42.0, "microphone", "so we ship the launch on friday", true}));

    // Without a confirming passage the statement's own words are searched. "budget" leads to the
    // second passage, which is offered as a suggestion and not as confirmation.
    const auto suggested = index_->sourcePassage(all[1]);  // "... Cut the budget"
    ASSERT_TRUE(suggested && *suggested);
    EXPECT_EQ((*suggested)->id, newer_.passages[1].id);
    EXPECT_FALSE((*suggested)->confirmsClaim);

    // An unverified statement of the older meeting shares no word with any of its passages.
    const auto none = index_->sourcePassage(all[2]);
    ASSERT_TRUE(none);
    // Finding nothing is a success with an empty value, and a passage of the newer meeting is not
    // offered in its place.
    EXPECT_FALSE(*none);
}

TEST_F(LibraryIndexStatementsTest, SuggestedPassagesStayInTheMeetingAndAmongPassages) {
    // "Launch" is the meeting's title and in statements, but only a passage may be suggested.
    const auto hit = index_->suggestedPassage(newer_.id, "launch");
    ASSERT_TRUE(hit && *hit);
    EXPECT_EQ((*hit)->kind, LibraryIndex::EntryKind::passage);
    EXPECT_EQ((*hit)->passageID, confirming_);
    EXPECT_EQ((*hit)->meetingSeconds, 42.0);
    EXPECT_EQ((*hit)->excerpt, (*hit)->text);
    EXPECT_GT((*hit)->score, 0);
    // The older meeting has "launch" in a statement but has no passages, so there is nothing to
    // suggest.
    EXPECT_FALSE(*index_->suggestedPassage(older_.id, "launch"));
    // An unknown meeting gives an empty result rather than an error, as does a query without words
    // below.
    EXPECT_FALSE(*index_->suggestedPassage(UUID::random(), "launch"));
    EXPECT_FALSE(*index_->suggestedPassage(newer_.id, "?!"));
}

TEST_F(LibraryIndexStatementsTest, RecentMeetingsCarryTheirCountsAndFolderNames) {
    const UUID folder = UUID::random();
    const UUID deleted = UUID::random();
    library_.writeFolders({{folder, "Projects"}}, {{deleted, "Old"}});
    test::TestMeeting filed, inDeleted, demo;
    filed.createdAt = Timestamp(300);
    filed.folderID = folder;
    filed.tags = {"Budget", "Q3"};
    inDeleted.createdAt = Timestamp(400);
    inDeleted.folderID = deleted;
    demo.createdAt = Timestamp(50);
    demo.demoRecordingPath = "demo-product-launch-sync.m4a";
    for (const auto* meeting : {&filed, &inDeleted, &demo}) {
        library_.write(*meeting);
    }
    // SetUp() synchronised before these meetings and folders existed, so the index has to catch up
    // first.
    ASSERT_TRUE(index_->sync());

    auto recent = index_->recentMeetings(10, std::nullopt, std::nullopt, {}, {}, std::nullopt);
    ASSERT_TRUE(recent);
    // Newest first, the dates are 400, 300, 200, 100 and 50, which fixes the positions used below.
    ASSERT_EQ(recent->size(), 5u);
    EXPECT_EQ((*recent)[0].id, inDeleted.id);
    EXPECT_EQ((*recent)[0].folderID, deleted);
    // A meeting in a deleted folder keeps the folder's identifier but gets no name, so callers
    // must handle one without the other.
    EXPECT_EQ((*recent)[0].folderName, std::nullopt);
    EXPECT_EQ((*recent)[1].folderName, "Projects");
    EXPECT_EQ((*recent)[1].tags, (std::vector<std::string>{"Budget", "Q3"}));
    const LibraryIndex::MeetingSummary& launch = (*recent)[2];
    EXPECT_EQ(launch.id, newer_.id);
    EXPECT_EQ(launch.passageCount, 2);
    // The three claims are two decisions and one action; the flagged decision is counted too.
    EXPECT_EQ(launch.claimCount, 3);
    EXPECT_EQ(launch.confirmedCount, 1);
    EXPECT_EQ(launch.decisionCount, 2);
    EXPECT_EQ(launch.actionCount, 1);
    EXPECT_FALSE(launch.looksLikeDemo);
    EXPECT_TRUE((*recent)[4].looksLikeDemo);

    // Here a limit of 0 really means none, unlike in search() and claims(), which raise it to 1.
    EXPECT_TRUE(index_->recentMeetings(0, std::nullopt, std::nullopt, {}, {}, std::nullopt)->empty());
    // Excluded meetings do not use up the limit.
    auto second = index_->recentMeetings(2, std::nullopt, std::nullopt, {inDeleted.id}, {}, std::nullopt);
    ASSERT_EQ(second->size(), 2u);
    EXPECT_EQ((*second)[0].id, filed.id);
    EXPECT_EQ((*second)[1].id, newer_.id);
    // From 100 up to but not including 300: the meetings at 200 and 100 remain, and the filed one
    // at exactly 300 drops out.
    auto ranged = index_->recentMeetings(10, Timestamp(100), Timestamp(300), {}, {}, std::nullopt);
    ASSERT_EQ(ranged->size(), 2u);
    EXPECT_EQ((*ranged)[1].id, older_.id);
    // Both tags must hold; a tag of only "#" and spaces is ignored.
    EXPECT_EQ(index_->recentMeetings(10, std::nullopt, std::nullopt, {}, {"budget", "# #", "q3"}, std::nullopt)->size(),
              1u);
    EXPECT_TRUE(index_->recentMeetings(10, std::nullopt, std::nullopt, {}, {"budget", "other"}, std::nullopt)->empty());
    EXPECT_EQ(index_->recentMeetings(10, std::nullopt, std::nullopt, {}, {}, folder)->size(), 1u);

    // The demo: listed in the onboarding state, or carrying the demo recording.
    EXPECT_EQ(index_->demoMeetingIDs(), (std::set<UUID>{demo.id}));
    // There is no synchronisation between this write and the next call, so the onboarding state is
    // read from its file when asked. Its entries add to the meeting recognised by its recording.
    library_.writeOnboarding("{\"demoMeetingIDs\":[\"" + older_.id.text() + "\"]}");
    EXPECT_EQ(index_->demoMeetingIDs(), (std::set<UUID>{demo.id, older_.id}));
}

TEST(LibraryIndexDemoTest, TheOnboardingStateIsReadWithItsBackup) {
    test::TemporaryDirectory folder;
    test::TestLibrary library(folder / "Library");
    const UUID listed = UUID::random();
    const UUID backup = UUID::random();
    // The second argument selects the backup file, which stays in place while the loop below
    // replaces the main one.
    library.writeOnboarding("{\"demoMeetingIDs\":[\"" + backup.text() + "\"]}", true);
    // This index is opened once and not synchronised, so the identifiers can come only from the
    // onboarding files.
    auto index = LibraryIndex::open(LibraryReader(library.root(), 0, 0, test::diskFiles()), std::nullopt, true);
    ASSERT_TRUE(index);
    struct Case {
        std::string onboarding;
        std::set<UUID> expected;
    };
    // The backup stands in when the main file cannot be parsed or its list holds no valid
    // identifier. A readable file without the key counts as an answer, namely an empty one.
    for (const Case& testCase : std::vector<Case>{
             {"{\"demoMeetingIDs\":[\"" + listed.text() + "\"]}", {listed}},
             {"{\"other\":true}", {}},  // present without the key: the backup is not read
             {"{\"demoMeetingIDs\":", {backup}},
             {"{\"demoMeetingIDs\":[\"not an id\"]}", {backup}},
         }) {
        library.writeOnboarding(testCase.onboarding);
        EXPECT_EQ((*index)->demoMeetingIDs(), testCase.expected) << testCase.onboarding;
    }
}

}  // namespace
}  // namespace nolt
