// The ranking of a small varied library, held fixed: every result of every query, in order,
// with its place, score and excerpt. Any faster way of scoring must give exactly these.
#include <gtest/gtest.h>

#include "app/store/MeetingSearch.h"
#include "app/store/StoreFixtures.h"

#include <cstdio>
#include <string>
#include <vector>

namespace nolt::test {
namespace {

// Sets just the side and the text, leaving the passage's other fields at their defaults. The side
// decides which source a result names: no meeting of this library lists speakers, so a microphone
// passage is expected as "You" and a system one as "Them".
TranscriptSegment passage(AudioArtifact::Source source, std::string text) {
    TranscriptSegment segment;
    segment.source = source;
    segment.text = std::move(text);
    return segment;
}

// The three texts are places of their own, with their own source and weight. A match in the name
// is expected as "Meeting material" at 8, one in the caption as "Material caption" at 8, and one
// in the extracted text as the name followed by " text" at 5.
MeetingAttachment material(std::string name, std::optional<std::string> caption, std::optional<std::string> text) {
    MeetingAttachment attachment;
    attachment.displayName = std::move(name);
    attachment.caption = std::move(caption);
    attachment.extractedText = std::move(text);
    return attachment;
}

// Ties of score (newer first), places of equal score (the earliest wins), phrases that hold
// the query's words apart or together, words inside longer words, texts outside ASCII, and
// texts longer than an excerpt.
struct Library {
    // A folder: filter is written with the folder's name while a meeting refers to its folder by
    // identifier, so each search below is given this directory along with the meetings.
    FolderDirectory folders;
    MeetingList meetings;

    // The number passed with each title settles ties of score, the higher first. The expectations
    // of many queries rest on each text here, so a word added to one meeting can add a result, or
    // move one, in queries that seem to have nothing to do with it.
    Library() {
        folders.folders.push_back(folderNamed("Work"));
        // Copied out of the directory, so that the meeting filed below and the folder filter speak
        // of the same identifier.
        const UUID work = folders.folders.front().id;
        const auto mic = AudioArtifact::Source::microphone;
        const auto system = AudioArtifact::Source::system;

        // The title holds both "launch budget" and "budget review" next to each other, so for
        // those queries it beats the same phrases in the notes and the passages. It ties at 12
        // with the older meeting titled "Budget review" and is listed first because 50 is newer
        // than 10.
        Meeting launch = meetingTitled("Launch budget review", 50, {"Launch", "Q3"});
        launch.folderID = work;
        launch.enhancedNotes = "## Summary\n- The budget review moved the launch\n- Launch budget is final";
        // The second line holds "plan" and "relaunch" as whole words. The "launch" inside
        // "relaunch" is not one, so this line gives the query "launch" nothing.
        launch.roughNotes = "ask about the launch budget\nrelaunch plan";
        launch.transcriptSegments = {passage(mic, "We review the budget before the launch."),
                                     passage(system, "Launch budget approved by finance.")};
        // Repeats the passages line by line, so the same words stand at weight 10 in a passage and
        // at weight 4 here. The passage has to win: "the launch" is expected from "You" and not
        // from "Transcript".
        launch.generatedTranscript = "We review the budget before the launch.\nLaunch budget approved by finance.\n";

        Meeting billing = meetingTitled("Billing sync", 40, {"billing"});
        // Holds "the launch" as a phrase at weight 6, below the caption's 8, so that query must
        // pass over this earlier place and report the later, heavier one.
        billing.roughNotes = "the launch moves because of a bug in billing";
        billing.transcriptSegments = {passage(mic, "launch billing fix first"),
                                      passage(system, "billing, then launch")};
        billing.generatedTranscript = "launch billing fix first\nbilling, then launch\n";
        // The extracted text is the one place holding "launch billing run" together, which gives
        // its full 5. The first passage is heavier but holds two of the three words apart from the
        // phrase: 10 x 0.5 x 2/3 = 3.33, so the lighter place wins.
        billing.attachments = {material("Billing plan.pdf", std::string("Plan for the launch"),
                                        std::string("Invoices go out before the launch billing run."))};

        // Accented words appear in capitals and in small letters, so "café", "ÜBER" and "zoë
        // plans" match only if lowering reaches past ASCII. Accents still count in the words of a
        // query: "cafe" is expected to find nothing here.
        Meeting cafe = meetingTitled("Café planning", 40, {"Café", "Zoë"});
        cafe.roughNotes = "Treffen mit ÜBER-Team in Köln\nZOË plans the café menu";
        cafe.transcriptSegments = {passage(mic, "Über die Planung in Köln sprechen wir morgen.")};
        cafe.generatedTranscript = "Über die Planung in Köln sprechen wir morgen.\n";

        Meeting longText = meetingTitled("Quarterly review", 30);
        std::string filler;
        // Thirty repeats of 18 characters put 540 characters on each side of a match, far more
        // than an excerpt shows, so a match in the middle is cut at both ends. The query "filler
        // words" matches at the very start and is cut at the end alone.
        for (int i = 0; i < 30; ++i) filler += "filler words here ";
        longText.enhancedNotes = "## Notes\n- " + filler + "the roadmap for the launch " + filler;
        // The passage has "budget review" and the notes have "the roadmap for the launch", so the
        // best place depends on the query. For "launch budget" the passage gives 10 x 0.5 x 1/2 =
        // 2.5 and the notes 8 x 0.5 x 1/2 = 2, and the passage is the result.
        longText.transcriptSegments = {passage(system, filler + "budget review " + filler)};
        longText.generatedTranscript = longText.transcriptSegments.front().text + "\n";

        Meeting plain = meetingTitled("Weekly sync", 20, {"roadmap"});
        plain.enhancedNotes = "- roadmap roadmap\n- review the roadmap";
        // The two words stand on separate lines, and each line is a place of its own, so "budget
        // review" is not a phrase here.
        plain.roughNotes = "budget\nreview";
        plain.transcriptSegments = {passage(mic, "the roadmap review"), passage(mic, "the roadmap review")};
        // The last line has no passage that repeats it, which makes it the sole place with "budget
        // review" together, worth 4. For "review budget" it holds both words out of order, 4 x 0.5
        // = 2, and loses to the first passage, which holds one word: 10 x 0.5 x 1/2 = 2.5.
        plain.generatedTranscript = "the roadmap review\nthe roadmap review\nbudget review at the end\n";

        Meeting older = meetingTitled("Budget review", 10);
        // Saying the words twice also puts "review" directly before "budget". For "review budget"
        // the passage therefore earns its full 10, while the title has both words but not the
        // phrase and earns 12 x 0.5 = 6.
        older.transcriptSegments = {passage(system, "budget review budget review")};
        older.generatedTranscript = "budget review budget review\n";

        Meeting edited = meetingTitled("Hiring debrief", 5, {"hiring"});
        edited.generatedTranscript = "hiring plan\n";
        // The edited text takes the place of the generated one: "hiring plan" must show the edited
        // sentence, not the shorter generated line. The blank line and the spaces around the last
        // line check that an excerpt is trimmed, as "launch date: Friday" is for "date: friday".
        edited.setTranscript("We discussed the hiring plan and the launch date\n\n  launch date: Friday  ");

        // A meeting without any text must pass through each query without becoming a result.
        Meeting empty = meetingTitled("", 1);

        meetings = MeetingList::of({launch, billing, cafe, longText, plain, older, edited, empty});
    }
};

// Puts a whole result into one string, so a failed comparison prints readable lines. %g keeps six
// significant digits and drops trailing zeros: 12.0 becomes "12" and 20/3 becomes "6.66667".
// Scores that differ beyond the sixth digit therefore compare as equal here.
std::string described(const MeetingSearchResult& result) {
    char score[32];
    std::snprintf(score, sizeof score, "%g", result.score);
    return result.title + " | " + result.source + " | " + score + " | " + result.excerpt;
}

// The scores in the table follow one sum: half the place's weight times the share of the query's
// different words it holds whole, plus the other half if it holds the query as a phrase. For
// "launch b" the title has one word of two and the phrase inside "budget": 12 x 0.5 x 1/2 + 12 x
// 0.5 = 9. For "budget budget" there is one different word and no phrase: 12 x 0.5 = 6.
TEST(MeetingSearchRanking, everyResultOfVariedQueriesStaysTheSame) {
    const Library library;
    // Laid out by hand, one query and its results to a block.
    // clang-format off
    const struct {
        const char* query;
        // Written as described() prints them, best first. An empty list means the query must find
        // nothing. A phrase lying wholly inside longer words is not enough for a result: "plan"
        // does not list "Café planning", as none of its places holds "plan" as a word.
        std::vector<std::string> results;
    } cases[] = {
        {"l",{}},
        {"la",{}},
        {"launch", {"Launch budget review | Title | 12 | Launch budget review",
          "Billing sync | You | 10 | launch billing fix first",
          "Quarterly review | Enhanced notes | 8 | …s here filler words here the roadmap for the launch filler words here filler words here filler words here filler words here filler words her…",
          "Hiring debrief | Transcript | 4 | We discussed the hiring plan and the launch date"}},
        {"Launch ", {"Launch budget review | Title | 12 | Launch budget review",
          "Billing sync | You | 10 | launch billing fix first",
          "Quarterly review | Enhanced notes | 8 | …s here filler words here the roadmap for the launch filler words here filler words here filler words here filler words here filler words her…",
          "Hiring debrief | Transcript | 4 | We discussed the hiring plan and the launch date"}},
        {"launch b", {"Launch budget review | Title | 9 | Launch budget review",
          "Billing sync | You | 7.5 | launch billing fix first",
          "Quarterly review | Enhanced notes | 2 | …s here filler words here the roadmap for the launch filler words here filler words here filler words here filler words here filler words her…",
          "Hiring debrief | Transcript | 1 | We discussed the hiring plan and the launch date"}},
        {"launch budget", {"Launch budget review | Title | 12 | Launch budget review",
          "Budget review | Title | 3 | Budget review",
          "Billing sync | You | 2.5 | launch billing fix first",
          "Quarterly review | Them | 2.5 | …rds here filler words here filler words here budget review filler words here filler words here filler words here filler words here filler wo…",
          "Weekly sync | My notes | 1.5 | budget",
          "Hiring debrief | Transcript | 1 | We discussed the hiring plan and the launch date"}},
        {"budget review", {"Launch budget review | Title | 12 | Launch budget review",
          "Budget review | Title | 12 | Budget review",
          "Quarterly review | Them | 10 | …rds here filler words here filler words here budget review filler words here filler words here filler words here filler words here filler wo…",
          "Weekly sync | Transcript | 4 | budget review at the end"}},
        {"review budget", {"Budget review | Them | 10 | budget review budget review",
          "Launch budget review | Title | 6 | Launch budget review",
          "Quarterly review | Them | 5 | …rds here filler words here filler words here budget review filler words here filler words here filler words here filler words here filler wo…",
          "Weekly sync | You | 2.5 | the roadmap review"}},
        {"the launch", {"Launch budget review | You | 10 | We review the budget before the launch.",
          "Billing sync | Material caption | 8 | Plan for the launch",
          "Quarterly review | Enhanced notes | 8 | …s here filler words here the roadmap for the launch filler words here filler words here filler words here filler words here filler words her…",
          "Hiring debrief | Transcript | 4 | We discussed the hiring plan and the launch date",
          "Weekly sync | You | 2.5 | the roadmap review",
          "Café planning | My notes | 1.5 | ZOË plans the café menu"}},
        {"roadmap", {"Weekly sync | Tag | 11 | roadmap",
          "Quarterly review | Enhanced notes | 8 | …here filler words here filler words here the roadmap for the launch filler words here filler words here filler words here filler words here …"}},
        {"roadmap for the launch", {"Quarterly review | Enhanced notes | 8 | …ler words here filler words here the roadmap for the launch filler words here filler words here filler words here filler words here filler w…",
          "Billing sync | Material caption | 3 | Plan for the launch",
          "Launch budget review | You | 2.5 | We review the budget before the launch.",
          "Weekly sync | You | 2.5 | the roadmap review",
          "Hiring debrief | Transcript | 1 | We discussed the hiring plan and the launch date",
          "Café planning | My notes | 0.75 | ZOË plans the café menu"}},
        {"über köln", {"Café planning | You | 5 | Über die Planung in Köln sprechen wir morgen."}},
        {"ÜBER", {"Café planning | You | 10 | Über die Planung in Köln sprechen wir morgen."}},
        {"zoë plans", {"Café planning | My notes | 6 | ZOË plans the café menu"}},
        {"cafe",{}},
        {"café", {"Café planning | Title | 12 | Café planning"}},
        {"billing, then", {"Billing sync | Them | 10 | billing, then launch"}},
        {"launch billing run", {"Billing sync | Billing plan.pdf text | 5 | Invoices go out before the launch billing run.",
          "Launch budget review | Title | 2 | Launch budget review",
          "Quarterly review | Enhanced notes | 1.33333 | …s here filler words here the roadmap for the launch filler words here filler words here filler words here filler words here filler words her…",
          "Hiring debrief | Transcript | 0.666667 | We discussed the hiring plan and the launch date"}},
        {"plan", {"Billing sync | Meeting material | 8 | Billing plan.pdf",
          "Launch budget review | My notes | 6 | relaunch plan",
          "Hiring debrief | Transcript | 4 | We discussed the hiring plan and the launch date"}},
        {"relaunch", {"Launch budget review | My notes | 6 | relaunch plan"}},
        {"hiring plan", {"Hiring debrief | Transcript | 4 | We discussed the hiring plan and the launch date",
          "Billing sync | Meeting material | 2 | Billing plan.pdf",
          "Launch budget review | My notes | 1.5 | relaunch plan"}},
        {"launch date", {"Hiring debrief | Transcript | 4 | We discussed the hiring plan and the launch date",
          "Launch budget review | Title | 3 | Launch budget review",
          "Billing sync | You | 2.5 | launch billing fix first",
          "Quarterly review | Enhanced notes | 2 | …s here filler words here the roadmap for the launch filler words here filler words here filler words here filler words here filler words her…"}},
        {"date: friday", {"Hiring debrief | Transcript | 4 | launch date: Friday"}},
        {"budget tag:launch", {"Launch budget review | Title | 12 | Launch budget review"}},
        {"launch folder:work", {"Launch budget review | Title | 12 | Launch budget review"}},
        {"tag:q3", {"Launch budget review | Tags | 0 | Folder: \u2068Work\u2069 · \u2068Launch\u2069, \u2068Q3\u2069"}},
        {"folder:Work", {"Launch budget review | Folder | 0 | Folder: \u2068Work\u2069 · \u2068Launch\u2069, \u2068Q3\u2069"}},
        {"folder:Nowhere launch",{}},
        {"?!",{}},
        {"   ",{}},
        {"filler words", {"Quarterly review | Them | 10 | filler words here filler words here filler words here filler words here filler words here filler words here filler words here filler words h…"}},
        {"zzz",{}},
        {"budget budget", {"Launch budget review | Title | 6 | Launch budget review",
          "Budget review | Title | 6 | Budget review",
          "Quarterly review | Them | 5 | …rds here filler words here filler words here budget review filler words here filler words here filler words here filler words here filler wo…",
          "Weekly sync | My notes | 3 | budget"}},
        {"review the roadmap", {"Weekly sync | Enhanced notes | 8 | review the roadmap",
          "Launch budget review | You | 3.33333 | We review the budget before the launch.",
          "Quarterly review | Enhanced notes | 2.66667 | …here filler words here filler words here the roadmap for the launch filler words here filler words here filler words here filler words here …",
          "Budget review | Title | 2 | Budget review",
          "Billing sync | Material caption | 1.33333 | Plan for the launch",
          "Café planning | My notes | 1 | ZOË plans the café menu",
          "Hiring debrief | Transcript | 0.666667 | We discussed the hiring plan and the launch date"}},
        // Phrases whose inner words a place must hold whole: the outer words may still lie inside
        // longer words, and a phrase outside ASCII is searched for as it stands.
        {"aunch billing fi", {"Billing sync | You | 6.66667 | launch billing fix first"}},
        {"the roadmap for the", {"Quarterly review | Enhanced notes | 8 | …ler words here filler words here the roadmap for the launch filler words here filler words here filler words here filler words here filler w…",
          "Weekly sync | You | 3.33333 | the roadmap review",
          "Billing sync | Material caption | 2.66667 | Plan for the launch",
          "Launch budget review | You | 1.66667 | We review the budget before the launch.",
          "Café planning | My notes | 1 | ZOË plans the café menu",
          "Hiring debrief | Transcript | 0.666667 | We discussed the hiring plan and the launch date"}},
        {"review the budget before", {"Launch budget review | You | 10 | We review the budget before the launch.",
          "Budget review | Title | 3 | Budget review",
          "Quarterly review | Them | 2.5 | …rds here filler words here filler words here budget review filler words here filler words here filler words here filler words here filler wo…",
          "Weekly sync | You | 2.5 | the roadmap review",
          "Billing sync | Billing plan.pdf text | 1.25 | Invoices go out before the launch billing run.",
          "Café planning | My notes | 0.75 | ZOË plans the café menu",
          "Hiring debrief | Transcript | 0.5 | We discussed the hiring plan and the launch date"}},
        {"billing fix, then", {"Billing sync | You | 3.33333 | launch billing fix first"}},
        {"über die planung", {"Café planning | You | 10 | Über die Planung in Köln sprechen wir morgen."}},
    };
    // clang-format on
    std::vector<const Meeting*> pointers;
    // Points at the meetings held by the library, which therefore has to outlive the searches.
    for (const Meeting& meeting : library.meetings) pointers.push_back(&meeting);
    // Declared outside the passes, so that the documents prepared in the first are still there in
    // the second. Inside the loop, the second pass would merely repeat the first.
    MeetingSearchCache cache;
    for (int pass = 0; pass < 2; ++pass) {  // the second pass scores the prepared documents
        for (const auto& c : cases) {
            // The rows have no names, so the query and the pass are what identify a failure.
            SCOPED_TRACE(std::string("query \"") + c.query + "\", pass " + std::to_string(pass));
            std::vector<std::string> found;
            for (const MeetingSearchResult& result :
                 MeetingSearch::results(pointers, c.query, library.folders, &cache)) {
                found.push_back(described(result));
            }
            // Compares whole lists, so a missing, extra or reordered result fails as surely as a
            // wrong score or excerpt.
            EXPECT_EQ(found, c.results);
            std::vector<std::string> uncached;
            // The same query over the list, with no cache given. If this check holds while the one
            // above fails, the difference lies in the prepared documents and not in the scoring
            // rules.
            for (const MeetingSearchResult& result :
                 MeetingSearch::results(library.meetings, c.query, library.folders)) {
                uncached.push_back(described(result));
            }
            EXPECT_EQ(uncached, c.results);
        }
    }
}

}  // namespace
}  // namespace nolt::test
