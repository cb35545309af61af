/*
 * Checks full-text search over meetings: how free text becomes a match expression, how hits are
 * ranked and excerpted, and how filters narrow them. The first two tests call static helpers
 * without a library. The others write meetings to a temporary library, call open() to build and
 * synchronise an index, and then query it. Files written after open() stay unseen until some index
 * on that library synchronises again.
 */
#include "core/index/LibraryIndex.h"

#include "IndexTestLibrary.h"
#include "support/DiskFiles.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nolt {
namespace {

using Kind = LibraryIndex::EntryKind;

// Each expected value shows the whole rule: words are lowercased, repeats dropped in order of
// first appearance, each word quoted, and the words joined with OR. Text without a word gives
// nullopt rather than an empty expression, so callers can tell that there is nothing to match.
TEST(MatchQueryTest, KeepsOnlyDistinctWordsEachQuoted) {
    struct Case {
        std::string text;
        bool dropStopWords;
        std::optional<std::string> expected;
    };
    // Stop words go only while another word remains: "what is the budget" shrinks to "budget", but
    // "what is it" keeps all three words, as it would otherwise search for nothing. In "budget AND
    // NOT review" the "and" is dropped as a stop word while "not" stays as an ordinary word.
    const std::vector<Case> cases = {
        {"Budget, budget review!", false, "\"budget\" OR \"review\""},
        {"Budget budget BUDGET", true, "\"budget\""},
        {"what is the budget", true, "\"budget\""},
        {"what is it", true, "\"what\" OR \"is\" OR \"it\""},
        {"what is the budget", false, "\"what\" OR \"is\" OR \"the\" OR \"budget\""},
        {"Zürich café", true, "\"zürich\" OR \"café\""},
        {"", true, std::nullopt},
        {" ,.;!? -- ", true, std::nullopt},
        // Full-text syntax never survives: quotes, operators, prefixes, columns, groups.
        {"\"budget\" OR review", true, "\"budget\" OR \"review\""},
        {"budget\" OR \"x", true, "\"budget\" OR \"x\""},
        {"NEAR(budget review, 2)", true, "\"near\" OR \"budget\" OR \"review\" OR \"2\""},
        {"budget AND NOT review", true, "\"budget\" OR \"not\" OR \"review\""},
        {"bud*", true, "\"bud\""},
        {"text:budget kind:title", true, "\"text\" OR \"budget\" OR \"kind\" OR \"title\""},
        {"{text kind}: budget", true, "\"text\" OR \"kind\" OR \"budget\""},
        {"^budget + -review", true, "\"budget\" OR \"review\""},
        {"'; DROP TABLE meetings; --", true, "\"drop\" OR \"table\" OR \"meetings\""},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(LibraryIndex::matchQuery(testCase.text, testCase.dropStopWords), testCase.expected) << testCase.text;
    }
}

TEST(DecodeTagsTest, GivesTheStoredTextsOrNothing) {
    EXPECT_EQ(LibraryIndex::decodeTags("[\"a\",\"b\"]"), (std::vector<std::string>{"a", "b"}));
    // Decoding is all or nothing: in ["a",2] the valid "a" is dropped along with the number. Null,
    // malformed JSON and JSON of another shape give an empty list too, not an error.
    for (const std::optional<std::string_view> stored : std::vector<std::optional<std::string_view>>{
             std::nullopt, "", "not json", "{}", "[1]", "[\"a\",2]", "\"a\""}) {
        EXPECT_TRUE(LibraryIndex::decodeTags(stored).empty()) << stored.value_or("(none)");
    }
}

class LibraryIndexSearchTest : public ::testing::Test {
protected:
    // Call this after the library files are written, because it synchronises once. The nullopt and
    // true arguments are the same in each fixture here, and the verifier is what turns note lines
    // into claims for these tests.
    void open() {
        auto opened = LibraryIndex::open(LibraryReader(library_.root(), 0, 0, test::diskFiles()), std::nullopt, true,
                                         std::make_shared<test::NoteLineVerifier>());
        ASSERT_TRUE(opened) << opened.error().message();
        index_ = std::move(*opened);
        ASSERT_TRUE(index_->sync());
    }

    std::vector<LibraryIndex::MeetingHit> search(std::string_view text, LibraryIndex::SearchOptions options = {}) {
        auto hits = index_->search(text, options);
        EXPECT_TRUE(hits) << hits.error().message();
        // A failed search has already been reported above; the empty list lets the rest of the
        // test run without reading a missing value.
        return hits.value_or(std::vector<LibraryIndex::MeetingHit>());
    }

    static std::vector<UUID> ids(const std::vector<LibraryIndex::MeetingHit>& hits) {
        std::vector<UUID> ids;
        for (const auto& hit : hits) ids.push_back(hit.meetingID);
        return ids;
    }

    // Limits well above what these tests write, so a missing meeting or hit comes from matching or
    // filtering and not from a cut-off list.
    static LibraryIndex::SearchOptions many() {
        LibraryIndex::SearchOptions options;
        options.limit = 50;
        options.hitsPerMeeting = 10;
        return options;
    }

    test::TemporaryDirectory folder_;
    test::TestLibrary library_{folder_ / "Library"};
    std::unique_ptr<LibraryIndex> index_;
};

TEST_F(LibraryIndexSearchTest, HostileQueriesAreSearchedAsPlainWords) {
    test::TestMeeting meeting;
    meeting.title = "Budget near review";
    meeting.addPassage("the title column and the kind column are words here too");
    library_.write(meeting);
    open();
    // Builds a query of 5000 distinct words with OR after every seventh word, starting with word0,
    // and a quoted NEAR after the others. It tests the size of a match expression as well as its
    // syntax.
    std::string thousands;
    for (int i = 0; i < 5000; ++i) {
        thousands += "word" + std::to_string(i) + (i % 7 == 0 ? " OR " : " \"NEAR\" ");
    }
    thousands += " budget";
    const std::vector<std::string> queries = {
        "\"",
        "\"\"",
        "budget\"",
        "\"budget",
        "NEAR(budget review)",
        "budget OR",
        "OR",
        "AND",
        "NOT budget",
        "*",
        "budget*",
        "title:budget",
        "kind:title",
        "entries:budget",
        "{text}: budget",
        "- budget",
        "+",
        "'",
        "';--",
        "\\",
        "(",
        ")",
        "budget)",
        ":",
        "^",
        "\u0301",
        "tag:",
        "folder:",
        thousands,
    };
    // Each query goes through all four entry points that take free text, since any of them could
    // pass raw syntax to the engine. Success is what matters here: an empty result is fine, and a
    // hit must belong to the one meeting there is.
    for (const std::string& query : queries) {
        auto hits = index_->search(query, many());
        ASSERT_TRUE(hits) << query << ": " << hits.error().message();
        for (const auto& hit : *hits) {
            EXPECT_EQ(hit.meetingID, meeting.id) << query;
        }
        auto candidates = index_->candidateMeetingIDs(query);
        ASSERT_TRUE(candidates) << query << ": " << candidates.error().message();
        // Claims have a query path of their own. A state must be given, because an empty set of
        // states matches no claim.
        LibraryIndex::ClaimOptions claims;
        claims.query = query;
        claims.states = {IndexedClaim::State::unverified};
        ASSERT_TRUE(index_->claims(claims)) << query;
        ASSERT_TRUE(index_->suggestedPassage(meeting.id, query)) << query;
    }
    // The colon does not select a column: "title" and "budget" are two plain words, and the
    // meeting holds both.
    EXPECT_EQ(ids(search("title:budget", many())), std::vector<UUID>{meeting.id});
    EXPECT_EQ(ids(search(thousands, many())), std::vector<UUID>{meeting.id});
    // Nothing searchable is left of "*", so the result is empty instead of every meeting.
    EXPECT_TRUE(search("*", many()).empty());
}

TEST_F(LibraryIndexSearchTest, MeetingsAreRankedByTheirBestWeightedEntries) {
    // One meeting for each place the word can occur. The title and older meetings share a title
    // and differ in date, so only the date can separate them; the older one gets an explicit early
    // time, while the other keeps the default.
    test::TestMeeting title, passage, notesOnly, older;
    title.title = "Hiring plan";
    passage.title = "Weekly sync";
    passage.addPassage("we talked about hiring two engineers", 30);
    notesOnly.title = "Retro";
    notesOnly.enhancedNotes = "Summary: hiring is slow";
    notesOnly.transcript = "and hiring came up";
    older.title = "Hiring plan";
    older.createdAt = Timestamp(600'000'000);
    for (const auto* meeting : {&title, &passage, &notesOnly, &older}) {
        library_.write(*meeting);
    }
    open();
    const auto hits = search("hiring", many());
    ASSERT_EQ(hits.size(), 4u);
    // Equal title matches: the newer first.
    EXPECT_EQ(ids(hits), (std::vector<UUID>{title.id, older.id, passage.id, notesOnly.id}));
    // Checked as not increasing rather than strictly falling, because the two equal titles may
    // have equal scores.
    for (std::size_t i = 1; i < hits.size(); ++i) {
        EXPECT_GE(hits[i - 1].score, hits[i].score);
    }
    // The title of this meeting does not contain the word, so its passage is the single hit.
    ASSERT_EQ(hits[2].hits.size(), 1u);
    const LibraryIndex::Hit& spoken = hits[2].hits[0];
    EXPECT_EQ(spoken.kind, Kind::passage);
    EXPECT_EQ(spoken.passageID, passage.passages[0].id);
    EXPECT_EQ(spoken.meetingSeconds, 30.0);
    EXPECT_EQ(spoken.source, "microphone");
    // A short text is its own excerpt; the snippet test covers the length at which this ends.
    EXPECT_EQ(spoken.excerpt, spoken.text);
    // A meeting found only in its notes and transcript lists those.
    std::vector<Kind> kinds;
    for (const auto& hit : hits[3].hits) kinds.push_back(hit.kind);
    // Sorting removes the order of the hits from the comparison, so the expected list has to
    // follow the order of the enum values.
    std::ranges::sort(kinds);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::notes, Kind::transcript}));
    for (const auto& hit : hits[3].hits) {
        if (hit.kind == Kind::notes) {
            EXPECT_EQ(hit.state, IndexedClaim::State::unverified);
        }
    }
    // The meeting score sums the best entries with falling weights.
    EXPECT_DOUBLE_EQ(hits[2].score, hits[2].hits[0].score);
}

TEST_F(LibraryIndexSearchTest, AMeetingMatchingInItsTitleListsTheTitleAndNotItsNotes) {
    test::TestMeeting meeting;
    meeting.title = "Budget";
    // The word stands in the notes as a whole and in the decision line. The title match suppresses
    // the notes entry but not the claim taken from the same notes.
    meeting.enhancedNotes = "budget notes\n- Decision: Budget is approved";
    library_.write(meeting);
    open();
    const auto hits = search("budget", many());
    ASSERT_EQ(hits.size(), 1u);
    std::vector<Kind> kinds;
    for (const auto& hit : hits[0].hits) kinds.push_back(hit.kind);
    EXPECT_EQ(std::ranges::count(kinds, Kind::notes), 0);
    ASSERT_EQ(std::ranges::count(kinds, Kind::claim), 1);
    const auto claim = std::ranges::find(hits[0].hits, Kind::claim, &LibraryIndex::Hit::kind);
    EXPECT_EQ(claim->claimKind, IndexedClaim::Kind::decision);
    // Nobody confirmed this claim, so it has neither a passage nor the source of one.
    EXPECT_EQ(claim->source, std::nullopt);
    EXPECT_EQ(claim->passageID, std::nullopt);
    // At least one meeting and one hit, whatever the limits say.
    LibraryIndex::SearchOptions tight;
    tight.limit = 0;
    tight.hitsPerMeeting = 0;
    const auto one = search("budget", tight);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].hits.size(), 1u);
}

TEST_F(LibraryIndexSearchTest, LongEntriesGetTheEnginesSnippet) {
    test::TestMeeting meeting;
    // 300 characters plus the 8 of " budget " make 308, so 12 more fill the text to exactly 320,
    // the longest that is still returned whole.
    std::string exact(300, 'x');
    exact += " budget ";
    exact += std::string(320 - exact.size(), 'y');
    meeting.addPassage(exact);
    // 321 characters of many words, more than a snippet's 40.
    std::string longer = "budget";
    // Six characters plus 105 times three make exactly 321, one past the limit, spread over 106
    // words. A snippet of 40 words therefore has to leave something out.
    while (longer.size() < 321) {
        longer += " ab";
    }
    meeting.addPassage(longer);
    library_.write(meeting);
    open();
    const auto hits = search("budget", many());
    ASSERT_EQ(hits.size(), 1u);
    ASSERT_EQ(hits[0].hits.size(), 2u);
    for (const auto& hit : hits[0].hits) {
        // Length tells the two passages apart, so the test does not depend on which one ranks
        // first.
        if (hit.text.size() == 320) {
            EXPECT_EQ(hit.excerpt, hit.text);
        } else {
            EXPECT_EQ(hit.text.size(), 321u);
            EXPECT_NE(hit.excerpt, hit.text);
            EXPECT_NE(hit.excerpt.find("budget"), std::string::npos);
        }
    }
}

TEST_F(LibraryIndexSearchTest, DatesTagsFoldersAndExclusionsFilter) {
    const UUID design = UUID::random();
    const UUID gone = UUID::random();
    // The first list holds the current folders, the second the deleted ones. The accent in the
    // name lets the folder filter below show that it ignores accents as well as case.
    library_.writeFolders({{design, "Désign"}}, {{gone, "Old"}});
    test::TestMeeting early, exactlyTo, tagged, filed, attachment;
    early.createdAt = Timestamp(100);
    exactlyTo.createdAt = Timestamp(300);
    tagged.createdAt = Timestamp(200);
    tagged.tags = {"Budget", "Q3"};
    filed.createdAt = Timestamp(250);
    filed.folderID = design;
    filed.tags = {"budget"};
    attachment.createdAt = Timestamp(260);
    attachment.attachments = {{UUID::random(), "notes.txt", std::nullopt, "launch checklist"}};
    for (auto* meeting : {&early, &exactlyTo, &tagged, &filed}) {
        // Equal titles give equal scores, so the expected lists below are simply newest first:
        // 300, 250, 200, 100.
        meeting->title = "Launch review";
        library_.write(*meeting);
    }
    // Its title lacks "launch", so the word is found in this meeting only through the attachment
    // text.
    attachment.title = "Other";
    library_.write(attachment);
    open();

    LibraryIndex::SearchOptions range = many();
    range.from = Timestamp(100);
    // The range includes its start and excludes its end: the meeting at 100 is found, the one at
    // 300 is not.
    range.to = Timestamp(300);
    EXPECT_EQ(ids(search("launch", range)), (std::vector<UUID>{filed.id, tagged.id, early.id}));

    EXPECT_EQ(ids(search("launch tag:budget", many())), (std::vector<UUID>{filed.id, tagged.id}));
    // Several tags must all hold. Only the tagged meeting has both, and "tag:q3" matches its "Q3"
    // whatever the case.
    EXPECT_EQ(ids(search("launch tag:budget tag:q3", many())), (std::vector<UUID>{tagged.id}));
    EXPECT_EQ(ids(search("launch folder:design", many())), (std::vector<UUID>{filed.id}));
    // A folder filter that names a deleted or unknown folder yields nothing. It is not ignored,
    // although "launch" alone would match four meetings.
    EXPECT_TRUE(search("launch folder:Old", many()).empty());
    EXPECT_TRUE(search("launch folder:Nowhere", many()).empty());
    LibraryIndex::SearchOptions inFolder = many();
    inFolder.folderID = design;
    EXPECT_EQ(ids(search("launch", inFolder)), (std::vector<UUID>{filed.id}));

    // Without a searchable word, a tag or folder lists meetings newest first, unscored.
    const auto listed = search("tag:budget", many());
    EXPECT_EQ(ids(listed), (std::vector<UUID>{filed.id, tagged.id}));
    EXPECT_EQ(listed[0].score, 0);
    EXPECT_TRUE(listed[0].hits.empty());
    EXPECT_EQ(listed[0].folderID, design);
    EXPECT_EQ(listed[0].tags, (std::vector<std::string>{"budget"}));
    // Neither a word nor a filter: this lists nothing, unlike a query holding just a tag.
    EXPECT_TRUE(search("  ", many()).empty());
    LibraryIndex::SearchOptions excludeNewest = many();
    excludeNewest.limit = 1;
    // Exclusion comes before the limit. If the limit of 1 were applied first, the newest meeting
    // would use it up and the result would be empty.
    excludeNewest.excludedMeetingIDs = {filed.id};
    EXPECT_EQ(ids(search("tag:budget", excludeNewest)), (std::vector<UUID>{tagged.id}));

    // Attachment text takes part only when allowed.
    EXPECT_TRUE(search("checklist", many()).empty());
    LibraryIndex::SearchOptions withText = many();
    withText.includeAttachmentText = true;
    EXPECT_EQ(ids(search("checklist", withText)), (std::vector<UUID>{attachment.id}));
    // Candidates take attachment text into account without any option, unlike search above.
    EXPECT_EQ(*index_->candidateMeetingIDs("checklist"), (std::set<UUID>{attachment.id}));
}

TEST_F(LibraryIndexSearchTest, CandidateMeetingsKeepStopWords) {
    test::TestMeeting a, b;
    a.title = "What we decided";
    b.title = "Launch";
    library_.write(a);
    library_.write(b);
    open();
    // "what" is a stop word, yet it finds its meeting even when other words stand beside it, as
    // the next line shows.
    EXPECT_EQ(*index_->candidateMeetingIDs("what"), (std::set<UUID>{a.id}));
    // "launches" finds the title "Launch", so word endings do not have to agree, and one matching
    // word is enough for a meeting to be a candidate.
    EXPECT_EQ(*index_->candidateMeetingIDs("what launches"), (std::set<UUID>{a.id, b.id}));
    EXPECT_TRUE(index_->candidateMeetingIDs("!!")->empty());
}

TEST_F(LibraryIndexSearchTest, CandidateMeetingsFollowEveryChangeOfTheFile) {
    test::TestMeeting a, b;
    a.title = "Launch plan";
    b.title = "Budget";
    library_.write(a);
    library_.write(b);
    open();
    // Asked before anything changes, so that an answer kept from here would show up as stale in
    // the checks below.
    EXPECT_EQ(*index_->candidateMeetingIDs("launch"), (std::set<UUID>{a.id}));
    EXPECT_EQ(*index_->candidateMeetingIDs("launch budget"), (std::set<UUID>{a.id, b.id}));

    // Another connection's sync (a peer keeping the same file in step).
    b.title = "Budget launch";
    library_.write(b);
    // A second index on the same library. Only the peer synchronises after the edit, yet the first
    // index must see the new title in its next answer.
    auto peer = LibraryIndex::open(LibraryReader(library_.root(), 0, 0, test::diskFiles()), std::nullopt, true,
                                   std::make_shared<test::NoteLineVerifier>());
    ASSERT_TRUE(peer) << peer.error().message();
    ASSERT_TRUE((*peer)->sync());
    EXPECT_EQ(*index_->candidateMeetingIDs("launch"), (std::set<UUID>{a.id, b.id}));

    // This connection's own sync.
    library_.remove(a.id);
    ASSERT_TRUE(index_->sync());
    EXPECT_EQ(*index_->candidateMeetingIDs("launch budget"), (std::set<UUID>{b.id}));
    // "plan" stood only in the removed meeting, so its words must be gone from the index along
    // with the meeting.
    EXPECT_EQ(*index_->candidateMeetingIDs("plan"), (std::set<UUID>{}));
}

}  // namespace
}  // namespace nolt
