/*
 * Checks how meetings are searched, from the weight of a single place to the ranked list. The
 * first tests fix scores, sources, filters and excerpts by searching small meetings. The middle
 * ones require the same results with a cache, with a snapshot and without either, and follow the
 * cache as meetings change. The last ones open the prepared document itself and compare it with a
 * plain walk over the meeting's places, because both must number the places alike. Their meetings
 * grow until counts and offsets no longer fit in two bytes.
 */
#include <gtest/gtest.h>

#include "app/store/MeetingSearch.h"
#include "app/store/MeetingSearchDocument.h"
#include "app/store/StoreFixtures.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace nolt::test {
namespace {

// Keeps the order of the results, so comparing the titles also checks the ranking.
std::vector<std::string> resultTitles(const std::vector<MeetingSearchResult>& results) {
    std::vector<std::string> titles;
    for (const MeetingSearchResult& result : results) titles.push_back(result.title);
    return titles;
}

// The folders of a library with one folder, "Work".
FolderDirectory workFolder() {
    FolderDirectory folders;
    folders.folders.push_back(folderNamed("Work"));
    return folders;
}

TEST(MeetingSearch, aTitleEqualToTheQueryOutranksTheSamePhraseInTheNotes) {
    Meeting notes = meetingTitled("Weekly sync", 10);
    notes.enhancedNotes = "## Summary\n- Budget review went well";
    Meeting title = meetingTitled("Budget review", 5);
    // Both places hold the whole phrase and so earn their full weight, 12 for a title and 8 for a
    // line of the enhanced notes. The notes belong to the newer meeting, which shows that the
    // score is compared before the age.
    const std::vector<MeetingSearchResult> found =
        MeetingSearch::results(MeetingList::of({notes, title}), "budget review", {});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].title, "Budget review");
    EXPECT_DOUBLE_EQ(found[0].score, 12.0);
    EXPECT_EQ(found[0].source, "Title");
    EXPECT_DOUBLE_EQ(found[1].score, 8.0);
    EXPECT_EQ(found[1].source, "Enhanced notes");
    // The dash of the notes line is not shown.
    EXPECT_EQ(found[1].excerpt, "Budget review went well");
}

// The passage is the single word searched for plus "the", so its full weight of 10 is expected
// whatever the side, and the rows that use it differ in the name of the source alone.
void addRoadmapPassage(Meeting& meeting, AudioArtifact::Source source) {
    TranscriptSegment passage;
    passage.source = std::move(source);
    passage.text = "the roadmap";
    meeting.transcriptSegments.push_back(passage);
}

// Each row puts the word into an otherwise empty meeting titled "Untitled", so the score is the
// bare weight of that kind of place.
TEST(MeetingSearch, placesAndTheirSources) {
    const struct {
        const char* name;
        void (*fill)(Meeting&);
        // Null means that the meeting must not be found at all.
        const char* source;
        double score;
        // Null leaves the excerpt unchecked. The rows that set it are those where the shown text
        // is worth fixing, such as the transcript line that loses its surrounding spaces.
        const char* excerpt = nullptr;
    } cases[] = {
        {"tag", [](Meeting& m) { m.setTags({"roadmap"}); }, "Tag", 11.0},
        {"my notes", [](Meeting& m) { m.roughNotes = "ask about roadmap"; }, "My notes", 6.0},
        {"notes before an equal material",
         [](Meeting& m) {
             // The notes and the material's name both weigh 8, so the score cannot decide between
             // them. The notes come earlier in the walk of places and have to be the result.
             m.enhancedNotes = "roadmap";
             MeetingAttachment attachment;
             attachment.displayName = "roadmap";
             m.attachments.push_back(attachment);
         },
         "Enhanced notes", 8.0},
        {"caption",
         [](Meeting& m) {
             MeetingAttachment attachment;
             attachment.displayName = "photo.jpg";
             attachment.caption = "Whiteboard roadmap";
             m.attachments.push_back(attachment);
         },
         "Material caption", 8.0, "Whiteboard roadmap"},
        {"extracted text",
         [](Meeting& m) {
             MeetingAttachment attachment;
             attachment.displayName = "plan.pdf";
             attachment.extractedText = "The roadmap for Q3";
             m.attachments.push_back(attachment);
         },
         "plan.pdf text", 5.0, "The roadmap for Q3"},
        {"microphone passage", [](Meeting& m) { addRoadmapPassage(m, AudioArtifact::Source::microphone); }, "You",
         10.0},
        {"call passage of a side named by the person",
         [](Meeting& m) {
             // The voice "others" ties the speaker to the whole call side, so the name replaces
             // "Them" as the source.
             addRoadmapPassage(m, AudioArtifact::Source::system);
             m.speakers.push_back({UUID::random(), "Peter Hall", {"others"}});
         },
         "Peter Hall", 10.0},
        {"passage of an unknown source", [](Meeting& m) { addRoadmapPassage(m, AudioArtifact::Source("phone")); },
         "Them", 10.0},
        {"transcript line", [](Meeting& m) { m.generatedTranscript = "intro\n  roadmap talk  \n"; }, "Transcript", 4.0,
         "roadmap talk"},
        {"only inside a longer word", [](Meeting& m) { m.roughNotes = "roadmaps everywhere"; }, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Meeting meeting = meetingTitled("Untitled");
        c.fill(meeting);
        // The query has a capital while the texts are in small letters, so each row depends on
        // case being ignored as well.
        const std::vector<MeetingSearchResult> found =
            MeetingSearch::results(MeetingList::of({meeting}), "Roadmap", {});
        if (!c.source) {
            EXPECT_TRUE(found.empty());
            // Leaves before the checks below, which read the first result.
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].source, c.source);
        EXPECT_DOUBLE_EQ(found[0].score, c.score);
        if (c.excerpt) {
            EXPECT_EQ(found[0].excerpt, c.excerpt);
        }
    }
}

TEST(MeetingSearch, ofEqualPlacesHoldingDifferentWordsTheEarlierIsTheResult) {
    // Each line holds one of the two words, so whichever word is looked up first, the earlier
    // line must win; with and without prepared documents.
    for (const char* notes : {"budget talk\nlaunch talk", "launch talk\nbudget talk"}) {
        SCOPED_TRACE(notes);
        Meeting meeting = meetingTitled("Untitled");
        // Two lines of equal weight, each with one of the two words, score the same: 6 x 0.5 x 1/2
        // = 1.5. Running both orders keeps a search that simply prefers the first or the last
        // query word from passing.
        meeting.roughNotes = notes;
        const MeetingList meetings = MeetingList::of({meeting});
        MeetingSearchCache cache;
        // The list must stay alive while this pointer into it is used.
        const std::vector<const Meeting*> pointers{&*meetings.begin()};
        for (const std::vector<MeetingSearchResult>& found :
             {MeetingSearch::results(meetings, "launch budget", {}),
              MeetingSearch::results(pointers, "launch budget", {}, &cache)}) {
            ASSERT_EQ(found.size(), 1u);
            // Both "budget talk" and "launch talk" are 11 characters long, so the first 11 are the
            // whole first line in either order.
            EXPECT_EQ(found[0].excerpt, std::string_view(notes).substr(0, 11));
            EXPECT_DOUBLE_EQ(found[0].score, 1.5);
        }
    }
}

TEST(MeetingSearch, equalScoresListNewerFirstAndKeepTheGivenOrderOtherwise) {
    const MeetingList meetings =
        MeetingList::of({meetingTitled("plan A", 1), meetingTitled("plan B", 3), meetingTitled("plan C", 3)});
    // All three titles score 12. B and C share the time 3 and stay in the order given, and A with
    // time 1 comes last. An unstable sort could swap B and C.
    EXPECT_EQ(resultTitles(MeetingSearch::results(meetings, "plan", {})),
              (std::vector<std::string>{"plan B", "plan C", "plan A"}));
}

// A query made of filters alone lists the meetings that pass, with score 0 and an excerpt of their
// folder and tags. Without a word and without a filter it lists nothing. An unknown folder lets
// nothing through, even though "filed" would match a title.
TEST(MeetingSearch, filtersAndQueriesWithoutWords) {
    const FolderDirectory folders = workFolder();
    const MeetingFolder& work = folders.folders.front();
    // One tag has the accent and the other does not, and "tag:CAFE" must accept both: tag filters
    // ignore case and accents. The words of a query are stricter and keep accents apart.
    Meeting filed = meetingTitled("Filed", 1, {"Café"});
    filed.folderID = work.id;
    const Meeting loose = meetingTitled("Loose", 2, {"cafe", "other"});
    const MeetingList meetings = MeetingList::of({filed, loose});
    const struct {
        const char* query;
        std::vector<std::string> titles;
        const char* firstSource;
        const char* firstExcerpt;
    } cases[] = {
        {"?!", {}, nullptr, nullptr},
        {"tag:CAFE ?!", {"Loose", "Filed"}, "Tags", "\u2068cafe\u2069, \u2068other\u2069"},
        {"folder:work", {"Filed"}, "Folder", "Folder: \u2068Work\u2069 · \u2068Café\u2069"},
        {"folder:Nowhere filed", {}, nullptr, nullptr},
        {"   ", {}, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const std::vector<MeetingSearchResult> found = MeetingSearch::results(meetings, c.query, folders);
        EXPECT_EQ(resultTitles(found), c.titles);
        // The titles are checked without stopping the test, so this guard keeps a wrong, empty
        // list from being read at its first element.
        if (c.firstSource && !found.empty()) {
            EXPECT_EQ(found[0].source, c.firstSource);
            EXPECT_EQ(found[0].excerpt, c.firstExcerpt);
            EXPECT_EQ(found[0].score, 0);
        }
    }
}

// The search scored on a worker reads a snapshot: its results are those of the meetings
// themselves whether each document is prepared, missing, or stale (of an older version).
TEST(MeetingSearch, rankedIdentifiersAndSnapshotsFollowTheResultsWithAndWithoutPreparedDocuments) {
    const FolderDirectory folders = workFolder();
    const MeetingFolder& work = folders.folders.front();
    Meeting filed = meetingTitled("plan B", 3, {"Café"});
    filed.folderID = work.id;
    // Holds "launch plan" as a phrase, so this meeting leads for that query although its title has
    // just one of the words.
    filed.enhancedNotes = "## Summary\n- The launch plan moves";
    Meeting notes = meetingTitled("Weekly sync", 3);
    notes.roughNotes = "plan the launch\nbudget";
    const MeetingList meetings =
        MeetingList::of({meetingTitled("plan A", 1), filed, notes, meetingTitled("plan C", 3, {"cafe"})});
    std::vector<const Meeting*> pointers;
    for (const Meeting& meeting : meetings) pointers.push_back(&meeting);
    // Shared by all the queries below, so the first one prepares the documents and the later ones
    // score from them.
    MeetingSearchCache cache;
    MeetingSearchSnapshot bare{.items = {}, .folders = folders};
    MeetingSearchSnapshot prepared{.items = {}, .folders = folders};
    for (const MeetingList::Entry& meeting : meetings.entries()) {
        // No document is given, so the search has to manage from the meeting itself.
        bare.items.push_back({meeting, nullptr});
        // A copy with another title gives a document that no longer describes its meeting. If the
        // search trusted it, "plan" would miss the title at 12 and find the notes at 8, and the
        // meeting would fall behind "plan A".
        Meeting older = *meeting;
        older.title = "an older title";
        // The second meeting's document is of its older version.
        const Meeting& described = prepared.items.size() == 1 ? older : *meeting;
        prepared.items.push_back(
            {meeting, std::make_shared<const MeetingSearchDocument>(MeetingSearchDocument::of(described))});
    }
    for (const char* query : {"plan", "launch plan", "plan tag:cafe", "tag:cafe", "folder:work", "folder:Nowhere plan",
                              "budget", "nothing here", "?!", "  "}) {
        SCOPED_TRACE(query);
        const std::vector<MeetingSearchResult> results = MeetingSearch::results(meetings, query, folders);
        std::vector<UUID> expected;
        for (const MeetingSearchResult& result : results) expected.push_back(result.meetingID);
        // The identifiers come from a separate call, so this keeps its order from drifting away
        // from that of the full results, first without a cache and then with one.
        EXPECT_EQ(MeetingSearch::rankedIDs(pointers, query, folders, nullptr), expected);
        EXPECT_EQ(MeetingSearch::rankedIDs(pointers, query, folders, &cache), expected);
        // A snapshot search returns an optional, which equals a plain vector only when it holds
        // one. A search that wrongly gave up would fail here even for queries with no results.
        EXPECT_EQ(MeetingSearch::results(bare, query), results);
        EXPECT_EQ(MeetingSearch::results(prepared, query), results);
    }
}

// A search scored on a worker that a newer query superseded is stopped: it gives nothing, not
// part of its results.
TEST(MeetingSearch, aStoppedSnapshotSearchGivesNothing) {
    const MeetingList meetings = MeetingList::of({meetingTitled("plan A", 1), meetingTitled("plan B", 2)});
    MeetingSearchSnapshot snapshot;
    for (const MeetingList::Entry& meeting : meetings.entries()) snapshot.items.push_back({meeting, nullptr});
    std::stop_source stop;
    // The stop source exists but has not been asked to stop, so merely passing a token must not
    // change the results.
    const std::optional<std::vector<MeetingSearchResult>> whole =
        MeetingSearch::results(snapshot, "plan", stop.get_token());
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->size(), 2u);
    stop.request_stop();
    // The answer is nullopt and not an empty list, so that the caller can tell an abandoned search
    // from one that matched nothing.
    EXPECT_EQ(MeetingSearch::results(snapshot, "plan", stop.get_token()), std::nullopt);
}

// An excerpt is 140 characters long and starts 45 before the match, moved where needed to stay
// within the text. In a line of 300 characters, a match at 200 gives 155 to 295. One at 10 would
// start before the text and gives 0 to 140. One at 290 would run past the end and gives 160 to
// 300.
TEST(MeetingSearch, longTextsAreCutAroundTheFirstMatch) {
    // Gives a line of 300 characters with "word" starting at the given index. That index must lie
    // between 1 and 295: the replacement starts one character earlier and is six long, and past
    // that range the line would grow or the call would fail.
    const auto lineWithWordAt = [](std::size_t at) {
        std::string line(300, 'x');
        for (std::size_t i = 5; i < line.size(); i += 10) line[i] = ' ';
        line.replace(at - 1, 6, " word ");
        return line;
    };
    const struct {
        std::size_t at;
        std::size_t from;
        std::size_t to;
        bool before;
        bool after;
    } cases[] = {{200, 155, 295, true, true}, {10, 0, 140, false, true}, {290, 160, 300, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        const std::string line = lineWithWordAt(c.at);
        // An ellipsis stands on a side only where text was cut off, and it comes on top of the 140
        // characters.
        std::string expected = (c.before ? "…" : "") + line.substr(c.from, c.to - c.from) + (c.after ? "…" : "");
        EXPECT_EQ(MeetingSearch::excerpt(line, {"word"}), expected);
    }
    // A text that fits is not cut, but its heading marks are still dropped.
    EXPECT_EQ(MeetingSearch::excerpt("## short", {"short"}), "short");
}

// A transcript line's excerpt names its side as the detail does, and is cut around the match
// in the text as named.
TEST(MeetingSearch, aTranscriptExcerptNamesEachSideAsTheDetailDoes) {
    // 61 characters, which together with the 13 of "[00:20 Them] " put the match at 74. The
    // excerpt of that row starts at 74 - 45 = 29, counted in the line as named. Counted in the
    // stored line, whose head is 8 characters longer, it would start elsewhere.
    const std::string filler = std::string(60, 'x') + " ";
    // 100 characters after the match bring the named line to 180, so a window ending at 169 still
    // has to end in an ellipsis.
    const std::string tail = " " + std::string(99, 'y');
    const struct {
        const char* name;
        std::string line;
        std::optional<std::string> yourName;
        std::vector<MeetingSpeaker> speakers;
        std::string excerpt;
    } cases[] = {
        {"the call",
         "[00:20 System audio] The budget is tight.",
         std::nullopt,
         {},
         "[00:20 Them] The budget is tight."},
        {"the microphone", "[00:12 Mic] Our budget first.", std::nullopt, {}, "[00:12 You] Our budget first."},
        {"the user's name", "[00:12 Mic] Our budget first.", "Ana", {}, "[00:12 Ana] Our budget first."},
        {"a named side",
         "[00:20 System audio] The budget is tight.",
         std::nullopt,
         {{.id = UUID::random(), .name = "Dana", .voices = {"others"}}},
         "[00:20 Dana] The budget is tight."},
        {"a passage without times",
         "[00:20 System audio \u00B7 passage times unavailable] The budget.",
         std::nullopt,
         {},
         "[00:20 Them \u00B7 passage times unavailable] The budget."},
        {"a long line opening with the match",
         "[00:20 System audio] budget " + std::string(150, 'z'),
         std::nullopt,
         {},
         "[00:20 Them] budget " + std::string(120, 'z') + "…"},
        {"a head cut away",
         "[00:20 System audio] " + filler + "budget" + tail,
         std::nullopt,
         {},
         "…" + ("[00:20 Them] " + filler + "budget" + tail).substr(29, 140) + "…"},
        // The last 140 characters of the named line, which is 8 characters shorter.
        {"a match at the end of a long line",
         "[00:20 System audio] " + std::string(130, 'y') + " budget",
         std::nullopt,
         {},
         "…m] " + std::string(130, 'y') + " budget"},
        {"no head", "budget talk", std::nullopt, {}, "budget talk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Meeting meeting = meetingTitled("Weekly");
        // The first line does not hold the word, so the match has to be found, and its side named,
        // in a later line.
        meeting.generatedTranscript = "intro\n" + c.line;
        meeting.speakers = c.speakers;
        const MeetingList meetings = MeetingList::of({meeting});
        const std::vector<const Meeting*> pointers{meetings.entries().front().get()};
        // Carries the user's name along, since a snapshot search is handed nothing else to name
        // the microphone side with.
        MeetingSearchSnapshot snapshot{
            .items = {{meetings.entries().front(), nullptr}}, .folders = {}, .yourName = c.yourName};
        const std::vector<MeetingSearchResult> found =
            MeetingSearch::results(pointers, "budget", {}, nullptr, c.yourName);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].source, "Transcript");
        EXPECT_EQ(found[0].excerpt, c.excerpt);
        // Compares whole results, so the snapshot path must name the sides and cut the text
        // exactly as the direct one does.
        EXPECT_EQ(MeetingSearch::results(snapshot, "budget"), found);
    }
}

TEST(MeetingSearch, wordsOutsideASCIIMatchWithoutRegardToCase) {
    Meeting meeting = meetingTitled("Plan");
    meeting.roughNotes = "Treffen mit ÜBER-Team in Köln";
    const std::vector<MeetingSearchResult> found = MeetingSearch::results(MeetingList::of({meeting}), "über köln", {});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].source, "My notes");
    // Both words are held but not next to each other, so the line earns half of its weight: 6 x
    // 0.5 x 2/2 = 3. It also shows that the hyphen ends a word, as "ÜBER-Team" matches "über".
    EXPECT_DOUBLE_EQ(found[0].score, 3.0);
}

// The frozen set is one object until the cache changes; a change leaves the set a worker holds
// as it was.
TEST(MeetingSearchCache, theFrozenSetStaysAsItWasWhileTheCacheChanges) {
    MeetingSearchCache cache;
    Meeting budget = meetingTitled("Budget review");
    const Meeting lunch = meetingTitled("Team lunch");
    cache.document(budget);
    const std::shared_ptr<const MeetingSearchCache::Documents> held = cache.frozen();
    ASSERT_EQ(held->size(), 1u);
    // Compares the pointers, not the contents: an equal copy made on each call would fail.
    EXPECT_EQ(cache.frozen(), held) << "nothing changed: the same set";
    cache.document(budget);
    EXPECT_EQ(cache.frozen(), held) << "a document still describing its meeting changes nothing";
    // Kept to compare against after the changes, when the cache itself has a newer document for
    // this meeting.
    const std::shared_ptr<const MeetingSearchDocument> before = held->at(budget.id);

    const struct {
        const char* name;
        // A std::function because the changes capture the cache and the meetings. They run in
        // order and build on each other, so the sizes go 2, 2, 2, 1.
        std::function<void()> change;
        std::size_t size;
    } changes[] = {
        {"a new meeting", [&] { cache.document(lunch); }, 2},
        {"an edited one",
         [&] {
             // The title and the time change together. The cache must then hold a new document for
             // the same identifier, so the size stays at 2.
             budget.title = "Budget plan";
             budget.modifiedAt = Timestamp(5);
             cache.document(budget);
         },
         2},
        {"one adopted", [&] { cache.adopt(budget.id, MeetingSearchDocument::of(budget)); }, 2},
        {"one dropped", [&] { cache.retain(MeetingList::of({budget})); }, 1},
    };
    std::shared_ptr<const MeetingSearchCache::Documents> last = held;
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        c.change();
        const std::shared_ptr<const MeetingSearchCache::Documents> now = cache.frozen();
        // Each change must yield a new set, even the adoption of a document for a meeting that is
        // already described correctly.
        EXPECT_NE(now, last);
        EXPECT_EQ(now->size(), c.size);
        last = now;
    }
    // The first set has outlived four changes. A worker may still be reading it, so it must
    // neither grow nor have its document replaced.
    EXPECT_EQ(held->size(), 1u);
    EXPECT_EQ(held->at(budget.id), before) << "the held set keeps the document it was frozen with";
    // The newest set, in contrast, has to describe the edited meeting.
    EXPECT_TRUE(last->at(budget.id)->matches(budget));
}

TEST(MeetingSearchCache, aChangedMeetingIsPreparedAgain) {
    MeetingSearchCache cache;
    Meeting meeting = meetingTitled("Budget review");
    // The pointer stays the same while the meeting behind it is edited, so the cache cannot tell a
    // new version by its address.
    const std::vector<const Meeting*> one{&meeting};
    EXPECT_EQ(MeetingSearch::results(one, "budget", {}, &cache).size(), 1u);
    const struct {
        const char* name;
        // A plain function pointer is enough, as these changes capture nothing. They pile up on
        // one meeting: each row starts from what the rows before it left.
        void (*change)(Meeting&);
        bool found;
    } changes[] = {
        {"title", [](Meeting& m) { m.title = "Team lunch"; }, false},
        {"notes", [](Meeting& m) { m.roughNotes = "budget"; }, true},
        {"notes of the same length", [](Meeting& m) { m.roughNotes = "widget"; }, false},
        {"passage",
         [](Meeting& m) {
             TranscriptSegment passage;
             passage.text = "the budget again";
             m.transcriptSegments.push_back(passage);
         },
         true},
    };
    // After "Team lunch" no place has the word, so the next row finds it in the notes alone.
    // "widget" is as long as "budget", so a cache that compared lengths would keep the old
    // document and still report a match.
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        c.change(meeting);
        // The store stamps every change.
        meeting.modifiedAt = Timestamp(meeting.modifiedAt.value_or(Timestamp(0)).secondsSinceReferenceDate() + 1);
        const bool found = c.found;
        EXPECT_EQ(MeetingSearch::results(one, "budget", {}, &cache).size(), found ? 1u : 0u);
        // Preparing a meeting again has to replace its document, not add a second one.
        EXPECT_EQ(cache.size(), 1u);
    }
    // Retaining an empty list drops each document, as none of their meetings is left.
    cache.retain({});
    EXPECT_EQ(cache.size(), 0u);
}

// Each of `words` lists the places of `meeting` that hold it, in order, and names the first of
// the heaviest of them, as a walk of every place finds them.
void expectThePlacesOfEachWord(const MeetingSearchDocument& document, const Meeting& meeting,
                               const std::vector<std::string>& words) {
    // Word hashes and weights by place number, gathered by a plain walk. This slow reading is the
    // reference for the index, and it works only because the document numbers its places in the
    // order of the same walk.
    std::vector<std::vector<std::uint64_t>> hashes;
    std::vector<double> weights;
    MeetingSearchDocument::forEachPlace(
        meeting, [&](std::string_view, std::string_view text, double weight, MeetingSearchDocument::Location) {
            hashes.push_back(MeetingSearchDocument::wordHashes(MeetingSearchDocument::lowercased(text)));
            weights.push_back(weight);
        });
    // Stops here on a mismatch, since from then on the place numbers would mean different texts.
    ASSERT_EQ(document.places.size(), hashes.size());
    for (const std::string& word : words) {
        SCOPED_TRACE(word);
        // Takes the first hash alone and does not lower the word, so the words passed in must each
        // be a single one in small letters.
        const std::uint64_t hash = MeetingSearchDocument::wordHashes(word)[0];
        std::vector<std::uint32_t> holding;
        std::optional<std::uint32_t> heaviest;
        for (std::size_t place = 0; place < hashes.size(); ++place) {
            // Relies on wordHashes returning its hashes in ascending order.
            if (!std::binary_search(hashes[place].begin(), hashes[place].end(), hash)) continue;
            holding.push_back(static_cast<std::uint32_t>(place));
            // Strictly greater, so the first of several equally heavy places is kept, matching the
            // rule that the earlier place is the result.
            if (!heaviest || weights[place] > weights[*heaviest]) heaviest = static_cast<std::uint32_t>(place);
        }
        std::vector<std::uint32_t> listed;
        document.placesWith(hash).forEach([&](std::uint32_t place) { listed.push_back(place); });
        EXPECT_EQ(listed, holding);
        EXPECT_EQ(document.heaviestWith(hash), heaviest);
    }
}

// A prepared document of many passages: each place keeps its label, and each word lists the
// places holding it in order, the first of the heaviest named.
TEST(MeetingSearch, aPreparedDocumentListsEachWordsPlacesInOrder) {
    // The title holds "launch", so the heaviest place for that word is the title at 12, before any
    // passage. "budget" is missing from it, so its heaviest is the first of many passages that all
    // weigh 10.
    Meeting meeting = meetingTitled("Launch review", 10);
    const char* const texts[] = {"The launch moves", "Budget first", "Launch budget", "Nothing here"};
    // Sides alternate and the four texts repeat, so each word comes back at regular gaps and must
    // list a hundred places or more, in passages and again in lines.
    for (int index = 0; index < 400; ++index) {
        TranscriptSegment passage{
            .id = UUID::random(),
            .source = index % 2 ? AudioArtifact::Source::system : AudioArtifact::Source::microphone,
            .text = texts[index % 4]};
        meeting.transcriptSegments.push_back(passage);
        meeting.generatedTranscript += passage.text + "\n";
    }
    const MeetingSearchDocument document = MeetingSearchDocument::of(meeting);
    std::vector<std::string> sources;
    std::vector<std::string> lowered;
    MeetingSearchDocument::forEachPlace(
        meeting, [&](std::string_view source, std::string_view text, double, MeetingSearchDocument::Location) {
            sources.emplace_back(source);
            lowered.push_back(MeetingSearchDocument::lowercased(text));
        });
    ASSERT_EQ(document.places.size(), sources.size());
    for (std::size_t place = 0; place < sources.size(); ++place) {
        // A place refers to its label in a shared table. Reading it back shows that the reference
        // leads to the same name the walk gave.
        EXPECT_EQ(document.sourceOf(document.places[place]), sources[place]);
        EXPECT_EQ(MeetingSearchDocument::lowercased(document.textOf(meeting, place)), lowered[place]);
    }
    // Labels are stored once each, however many places use them: hundreds of passages add just
    // "You" and "Them".
    EXPECT_EQ(document.sources.size(), 4u);  // title, two tracks' passages, transcript
    expectThePlacesOfEachWord(document, meeting, {"launch", "budget", "nothing", "moves"});
    // A word found nowhere gives an empty list, so a search can ask for any hash without checking
    // first.
    EXPECT_TRUE(document.placesWith(MeetingSearchDocument::wordHashes("absent")[0]).empty());
}

// Every place of the meeting's document reads its own lower-cased text.
void expectEveryPlaceReadsItsOwnText(const Meeting& meeting) {
    const MeetingSearchDocument document = MeetingSearchDocument::of(meeting);
    std::vector<std::string> lowered;
    MeetingSearchDocument::forEachPlace(
        meeting, [&](std::string_view, std::string_view text, double, MeetingSearchDocument::Location) {
            lowered.push_back(MeetingSearchDocument::lowercased(text));
        });
    ASSERT_EQ(document.places.size(), lowered.size());
    for (std::size_t place = 0; place < lowered.size(); ++place) {
        // The text is read back from the meeting and lowered here, since the document itself may
        // hold no copy of it. Asserting stops at the first wrong place instead of reporting every
        // one that follows.
        ASSERT_EQ(MeetingSearchDocument::lowercased(document.textOf(meeting, place)), lowered[place]) << place;
        // Looks for the whole lowered text as a phrase, the longest one the place can hold, so a
        // comparison that stops short or starts at the wrong offset fails.
        ASSERT_TRUE(document.holdsPhrase(meeting, place, ByteFinder(lowered[place]))) << place;
    }
}

// A document keeps no text of its meeting but the lowered texts whose lowering changes more than
// their ASCII capitals: each place reads its own text from the meeting, a passage from the
// transcript line that repeats it whole or after its head, whatever the other passages and lines
// of the meeting (equal passages, a line edited apart from its passage, a passage padded apart
// from its line). A phrase is found whole in each, whatever its case, outside ASCII too, and in
// texts that lower-case longer.
TEST(MeetingSearch, eachPlaceReadsItsTextFromTheMeetingAndAPhraseIsFoundWholeInIt) {
    const struct {
        const char* passage;
        const char* line;
        // Rows without a query serve in the combined meeting below: two equal "Yes." passages, and
        // a second "The launch moves" whose line is unedited. A passage matched to the wrong line
        // would read the wrong text there.
        const char* query = nullptr;  // a phrase found whole in one meeting of this row alone
        const char* source = nullptr;
        double score = 0;
        // "Zoë found the bug" is not kept, as lowering it changes just the ASCII capital. "Zoë und
        // ÄRGER" is kept because Ä changes too, and so is "İSTANBUL İ", whose lowered form takes
        // more bytes than the original.
        bool kept = false;  // the passage keeps its lowered text: its lowering changes more than ASCII
    } rows[] = {
        {"Budget first", "[00:00 You] Budget first", "budget FIRST", "You", 10.0},
        {"Zoë und ÄRGER", "[00:04 You] Zoë und ÄRGER", "ZOË und ärger", "You", 10.0, true},
        {"Zoë found the bug", "[00:06 You] Zoë found the bug", "zoë FOUND", "You", 10.0},
        {"The launch moves", "[00:08 You] The launch moves, edited", "moves, edited", "Transcript", 4.0},
        {" Padded passage ", "[00:12 You] Padded passage", "padded passage", "You", 10.0},
        {"Yes.", "[00:16 You] Yes."},
        {"Yes.", "[00:20 Them] Yes."},
        {"A line without its head", "A line without its head", "line without", "You", 10.0},
        {"İSTANBUL İ", "[00:24 You] İSTANBUL İ", "İstanbul İ", "You", 10.0, true},
        {"Roadmap", "[00:28 You] Roadmap"},
        {"The launch moves", "[00:32 You] The launch moves"},
    };
    Meeting all = meetingTitled("Launch review", 10, {"roadmap"});
    for (const auto& row : rows) {
        all.transcriptSegments.push_back({.source = AudioArtifact::Source::microphone, .text = row.passage});
        all.generatedTranscript += std::string(row.line) + "\n";
    }
    // All rows at once come first, because pairing passages with lines is hardest when the texts
    // repeat, differ slightly or are padded.
    expectEveryPlaceReadsItsOwnText(all);
    for (const auto& row : rows) {
        if (!row.query) continue;
        SCOPED_TRACE(row.query);
        Meeting meeting = meetingTitled("Weekly sync", 10);
        meeting.transcriptSegments.push_back({.source = AudioArtifact::Source::microphone, .text = row.passage});
        meeting.generatedTranscript = std::string(row.line) + "\n";
        expectEveryPlaceReadsItsOwnText(meeting);
        // The title, the passage and its line.
        const MeetingSearchDocument document = MeetingSearchDocument::of(meeting);
        ASSERT_EQ(document.places.size(), 3u);
        EXPECT_FALSE(document.kept(0));
        // Place 1 is the passage and place 2 its line. The head before the text is plain ASCII, so
        // whether a lowered copy is needed comes out the same for both.
        EXPECT_EQ(document.kept(1).has_value(), row.kept);
        EXPECT_EQ(document.kept(2).has_value(), row.kept);
        const std::vector<MeetingSearchResult> found =
            MeetingSearch::results(MeetingList::of({meeting}), row.query, {});
        ASSERT_EQ(found.size(), 1u);
        // In the edited row the phrase stands in the line alone, which earns 4. The passage has
        // one word of two, 10 x 0.5 x 1/2 = 2.5, so the lighter line is still the result.
        EXPECT_EQ(found[0].source, row.source);
        EXPECT_DOUBLE_EQ(found[0].score, row.score);
    }
}

// A prepared place is small and still tells where its text lies: lines at their offset in the
// field, tags, materials and passages as their element, each with its length.
TEST(MeetingSearch, aPreparedPlaceKeepsItsLocationInTwelveBytes) {
    // The size includes padding, so a new or reordered field can break the limit even when its own
    // bytes would seem to fit.
    EXPECT_LE(sizeof(MeetingSearchDocument::Place), 12u);
    Meeting meeting = meetingTitled("Launch review", 10, {"roadmap", "q3"});
    // The blank line and the spaces make the offsets uneven: the location of "second line" has to
    // skip both, which counting lines or trimmed lengths would get wrong.
    meeting.roughNotes = "first line\n\n  second line  \nthird";
    meeting.enhancedNotes = "## Plan\n- ship it";
    MeetingAttachment material;
    material.displayName = "Checklist.txt";
    material.caption = "From the board";
    material.extractedText = "Billing fix verified";
    // An empty material stands first, so the location of the second has to name its index among
    // the attachments, not its rank among those that have text.
    meeting.attachments = {MeetingAttachment{}, material};
    for (const char* text : {"Budget first", "Launch budget", "The launch moves"}) {
        meeting.transcriptSegments.push_back({.text = text});
        meeting.generatedTranscript += std::string("[00:00 You] ") + text + "\n";
    }
    const MeetingSearchDocument document = MeetingSearchDocument::of(meeting);
    std::vector<MeetingSearchDocument::Location> locations;
    MeetingSearchDocument::forEachPlace(
        meeting, [&](std::string_view, std::string_view, double, MeetingSearchDocument::Location where) {
            locations.push_back(where);
        });
    ASSERT_EQ(document.places.size(), locations.size());
    for (std::size_t place = 0; place < locations.size(); ++place) {
        SCOPED_TRACE(place);
        EXPECT_EQ(document.places[place].location(), locations[place]);
    }
    // Goes the other way, from a stored location back to the text, for the place furthest into the
    // transcript.
    EXPECT_EQ(MeetingSearchDocument::textAt(meeting, document.places.back().location()),
              "[00:00 You] The launch moves");
}

// Every place of a meeting of a few passages or of thousands, whose transcript runs past what
// two bytes count, reads its own text.
TEST(MeetingSearch, everyPlaceOfAShortOrALongMeetingReadsItsOwnText) {
    // 40 passages give a transcript of 1,870 bytes. 3,000 give 145,890, well past the 65,535 that
    // two bytes can count, so later lines need larger offsets.
    for (const std::size_t passages : {std::size_t{40}, std::size_t{3000}}) {
        SCOPED_TRACE(passages);
        Meeting meeting = meetingTitled("Launch review", 10);
        for (std::size_t index = 0; index < passages; ++index) {
            // The number makes each text different, so a place that reads its neighbour's text
            // cannot pass by chance.
            const std::string text = "Passage " + std::to_string(index) + " about the Launch budget";
            meeting.transcriptSegments.push_back({.text = text});
            meeting.generatedTranscript += "[00:00 You] " + text + "\n";
        }
        expectEveryPlaceReadsItsOwnText(meeting);
    }
}

// A meeting's document holds its numbers in two bytes while they fit, as those of the
// library's usual meetings of forty passages do, and in four past that: more places than two
// bytes count (tens of thousands of passages), more postings (long passages of many words),
// or more distinct words. Each word still lists the very places that hold it, the heaviest first found, and
// the search finds the same best place either way.
TEST(MeetingSearch, aMeetingPastTwoByteNumbersStillSearchesRight) {
    // There is a title, a passage and a line for each text, and one more line: 33,000 passages
    // make 66,002 places, too many for two bytes. The 1,100 passages make just 2,202 places, but
    // with 32 words in each passage and again in its line they pass 70,000 postings. That widens
    // postingStart while the other two stay narrow. With 70,000 passages the numbers in the texts
    // alone exceed 65,535 different words.
    const struct {
        const char* name;
        std::size_t passages;
        std::size_t wordsEach;  // besides "Passage <n>"
        bool narrowPlaces;      // `postings` and `heaviest`
        bool narrowPostings;    // `postingStart`
    } rows[] = {
        {"forty passages", 40, 4, true, true},
        {"many postings", 1'100, 30, true, false},
        {"many places", 33'000, 1, false, false},
        {"more words than two bytes count", 70'000, 1, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Meeting meeting = meetingTitled("Launch review", 10);
        for (std::size_t index = 0; index < row.passages; ++index) {
            std::string text = "Passage " + std::to_string(index);
            // Thirty added words keep the longest text at 122 characters. Above 140 the excerpt
            // would be cut and no longer equal the whole passage, as the search below expects.
            for (std::size_t word = 0; word < row.wordsEach; ++word) text += " w" + std::to_string(word);
            meeting.transcriptSegments.push_back({.text = text});
            meeting.generatedTranscript += "[00:00 You] " + text + "\n";
        }
        // A line of no passage, the last place: its words' heaviest place is past two bytes.
        meeting.generatedTranscript += "[00:00 You] Zebra crossing\n";
        const MeetingSearchDocument document = MeetingSearchDocument::of(meeting);
        // The widths are checked first: if a row no longer crossed its limit, the checks after it
        // would pass without testing the wide form.
        EXPECT_EQ(document.postings.narrow(), row.narrowPlaces);
        EXPECT_EQ(document.heaviest.narrow(), row.narrowPlaces);
        EXPECT_EQ(document.postingStart.narrow(), row.narrowPostings);
        // The number of the last passage is a word that belongs to that passage and its line, so
        // it tests places near the end of the numbering.
        const std::string last = std::to_string(row.passages - 1);
        expectThePlacesOfEachWord(document, meeting, {"passage", last, "w0", "zebra"});

        // The last passage, and the line of no passage after it.
        const struct {
            std::string query;
            double score;
            std::string excerpt;
        } searches[] = {
            {"passage " + last + " w0", 10.0, meeting.transcriptSegments.back().text},
            {"zebra crossing", 4.0, "[00:00 You] Zebra crossing"},
        };
        const MeetingList meetings = MeetingList::of({meeting});
        for (const auto& search : searches) {
            SCOPED_TRACE(search.query);
            const std::vector<MeetingSearchResult> found = MeetingSearch::results(meetings, search.query, {});
            ASSERT_EQ(found.size(), 1u);
            EXPECT_DOUBLE_EQ(found[0].score, search.score);
            // With thousands of passages that hold "passage" and "w0", just the last one has the
            // whole phrase. A place number cut to two bytes would lead to some other text and show
            // here as a wrong excerpt.
            EXPECT_EQ(found[0].excerpt, search.excerpt);
        }
    }
}

}  // namespace
}  // namespace nolt::test
