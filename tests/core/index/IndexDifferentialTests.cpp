// The index's statements against the queries' defining SQL on the same file: a table of
// queries over a generated library, compared row by row with scores bit for bit, fresh, after
// this connection and another one write, inside and after a write transaction, and after a
// rebuild.

#include "core/index/BestEntries.h"
#include "core/index/IndexMemory.h"
#include "core/index/LibraryIndex.h"

#include "IndexTestLibrary.h"
#include "support/DiskFiles.h"
#include "support/LiteralIndexQueries.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <random>

namespace nolt {
namespace {

using State = IndexedClaim::State;
using ClaimKind = IndexedClaim::Kind;

// Common words first, so that a skewed draw makes them common; words the stemmer folds together;
// accented words in composed and decomposed form; one rare word placed by hand.
const std::vector<std::string>& vocabulary() {
    // Built once, on first use. The order is the frequency: sentence() favours low positions, so
    // moving a word in the list changes how common it is in the generated library. There are 18
    // real words and 300 numbered ones, 318 in all.
    static const std::vector<std::string> words = [] {
        std::vector<std::string> list{"budget",       "review", "launch",   "hiring",  "roadmap", "team",
                                      "design",       "plan",   "planning", "planned", "plans",   "café",
                                      "cafe\xcc\x81", "cafe",   "résumé",   "naïve",   "metrics", "quarter"};
        for (int i = 0; i < 300; ++i) {
            list.push_back("w" + std::to_string(i));
        }
        return list;
    }();
    return words;
}

// Source of the generated text. The seed settles the sequence, and both sentence() and below()
// draw from the same engine, so adding, removing or reordering a draw changes all the text that
// comes after it. The distribution's exact output is left to the standard library, so tests should
// compare two answers on one library and not rely on a certain word turning up.
class Words {
public:
    explicit Words(std::uint64_t seed) : engine_(seed) {}
    std::string sentence(int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            const double u = std::uniform_real_distribution<double>(0, 1)(engine_);
            // Cubing u pushes the picks towards the front. With 318 words, u = 0.5 gives 0.125 *
            // 318 = 39.75, so position 39: half of all picks fall among the first 40 words.
            // "budget" at position 0 is picked when u is below about 0.146, roughly one word in
            // seven.
            const std::size_t pick = static_cast<std::size_t>(u * u * u * static_cast<double>(vocabulary().size()));
            if (!text.empty()) text += ' ';
            // u is meant to stay below 1, but rounding in the distribution can reach it, and the
            // pick would then be one past the end.
            text += vocabulary()[std::min(pick, vocabulary().size() - 1)];
        }
        return text;
    }
    // Gives 0 to n - 1. n must not be 0, since the remainder would be undefined.
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(engine_() % n); }

private:
    std::mt19937_64 engine_;
};

const UUID kFolder = UUID::random();

// Makes one meeting whose features follow from its number, so that each filter has something to
// keep and something to leave out: a tag by thirds, a folder for multiples of 4, an attachment for
// multiples of 5 and the rare word in a passage for multiples of 7. Among 40 meetings that puts
// "quasar" into the passages of six: 0, 7, 14, 21, 28 and 35.
test::TestMeeting generatedMeeting(Words& words, int number) {
    test::TestMeeting meeting;
    meeting.title = "Meeting " + std::to_string(number) + " " + words.sentence(3);
    // Meetings lie exactly one hour apart, which lets the date filters below name a meeting by its
    // number.
    meeting.createdAt = Timestamp(700'000'000.0 + number * 3600.0);
    meeting.tags = {number % 3 == 0 ? "alpha" : "beta"};
    const char* kinds[] = {"Decision: ", "Action: ", ""};
    // The same statement in every meeting scores equally everywhere.
    meeting.enhancedNotes = "- Decision: budget review\n";
    for (int s = 0; s < 8; ++s) {
        meeting.enhancedNotes += std::string("- ") + kinds[words.below(3)] +
                                 (words.below(5) == 0 ? "(Not supported by the recording) " : "") + words.sentence(6) +
                                 "\n";
    }
    // Short passages repeat, so that equal scores occur and their order is compared too.
    for (int p = 0; p < 30; ++p) {
        // Passages 9, 19 and 29 are the fixed short text, three in a meeting; the others have 4 to
        // 15 words, so that lengths, which bear on the score, differ.
        std::string text = p % 10 == 9 ? "budget review" : words.sentence(4 + static_cast<int>(words.below(12)));
        if (p == 3 && number % 7 == 0) {
            text += " quasar";
        }
        meeting.addPassage(std::move(text), p * 6.0);
        // `text` has been moved from by now, so the transcript takes the words from the stored
        // passage.
        meeting.transcript += meeting.passages.back().text + "\n";
    }
    // Evidence names passages by id, so it can only be filled in once the passages exist.
    meeting.evidence = {{"k0", meeting.passages[1].id}};
    if (number % 3 == 0) {
        meeting.evidence.push_back({"k1", meeting.passages[2].id, "Claude"});
    }
    if (number % 4 == 0) {
        meeting.folderID = kFolder;
    }
    if (number % 5 == 0) {
        // The attachment holds both a very common and the rare word. Searches that include
        // attachment text therefore find "quasar" in meetings whose passages lack it.
        meeting.attachments.push_back(
            {UUID::random(), "Slides " + words.sentence(2), std::nullopt, "budget quasar " + words.sentence(30)});
    }
    return meeting;
}

// Queries of every shape: rare, common, two common words, a phrase, accented and decomposed,
// stemmed alike, many words, stop words only, no words at all.
const std::vector<std::string> kQueries{
    "quasar",
    "budget",
    "hiring roadmap",
    "\"budget review\"",
    "café",
    "cafe\xcc\x81",
    "cafe",
    "résumé",
    "planning",
    "planned plans",
    "budget review launch hiring roadmap team design plan",
    "what is it",
    "what is the budget",
    "!!!",
    "  ",
    "budget \xcc\x81",
};

// Comparing the bit patterns is stricter than ==, which takes 0.0 and -0.0 as equal, and unlike ==
// it accepts a NaN that is the same on both sides. A sum added up in another order often differs
// only in its last bit, and this shows it.
std::uint64_t bits(double value) { return std::bit_cast<std::uint64_t>(value); }

void expectSameClaims(const std::vector<LibraryIndex::Claim>& ours, const std::vector<LibraryIndex::Claim>& literal,
                      const std::string& label) {
    // The rows are compared by position, so the sizes must agree before the loop may index both
    // lists. A failure here leaves only this helper; the caller goes on with its next case.
    ASSERT_EQ(ours.size(), literal.size()) << label;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        EXPECT_EQ(ours[i], literal[i]) << label << " row " << i;
        EXPECT_EQ(bits(ours[i].relevance), bits(literal[i].relevance)) << label << " row " << i;
    }
}

// Holds two views of one index file: `index_`, the code being tested, and `literal_`, a plain
// connection on which the defining SQL runs. A test changes the library or the file, then asks
// both the same questions. Since the reference is worked out anew from the current file, no
// expected result has to be written down.
class IndexDifferentialTest : public ::testing::Test {
protected:
    // Asked from SetUp and not from a constructor, where a subclass's override would not be
    // reached yet.
    virtual int generatedMeetings() const { return 40; }

    void SetUp() override {
        // A fixed seed, so a failure can be met again on the next run. The ids are random all the
        // same, so a test must take them from `meetings_`.
        Words words(20240917);
        for (int i = 0; i < generatedMeetings(); ++i) {
            meetings_.push_back(generatedMeeting(words, i));
            library_.write(meetings_.back());
        }
        index_ = openIndex();
        // The file has to exist and be filled before the plain connection opens it.
        ASSERT_TRUE(index_->sync());
        auto database = SQLiteDatabase::open(indexFile());
        ASSERT_TRUE(database);
        literal_.emplace(std::move(*database));
    }

    // Opens one more connection on the library's index file with each call. Tests use this to play
    // another program that writes while `index_` stays open. A failed opening is recorded as a
    // test failure and gives null.
    std::unique_ptr<LibraryIndex> openIndex() {
        auto opened = LibraryIndex::open(LibraryReader(library_.root(), 0, 0, test::diskFiles()), std::nullopt, true,
                                         std::make_shared<test::NoteLineVerifier>());
        // The message is put together only when the check fails, so error() is not touched on a
        // successful result.
        EXPECT_TRUE(opened) << opened.error().message();
        return opened ? std::move(*opened) : nullptr;
    }

    std::filesystem::path indexFile() const { return library_.root() / "local" / "index.sqlite"; }

    // Every statement list and passage lookup of the query table, through the index and the
    // defining SQL.
    void expectSameResults(const std::string& when) {
        // Callers need at least six meetings in `meetings_`.
        const std::set<UUID> excluded{meetings_[2].id, meetings_[5].id};
        for (const std::string& query : kQueries) {
            for (const ClaimKind kind : {ClaimKind::decision, ClaimKind::action, ClaimKind::note}) {
                struct Case {
                    const char* name;
                    std::optional<Timestamp> from, to;
                    std::set<State> states;
                    std::set<UUID> excluded;
                    int limit;
                };
                const std::set<State> all{State::confirmed, State::unverified, State::flaggedNotSupported};
                // The dates run from the time of meeting 5 to that of meeting 30. Both ends fall
                // exactly on a meeting, so whether an end is included is compared as well. The
                // limit of 3 is small enough to cut through statements of equal score, where the
                // order among equals decides which are kept.
                const Case cases[] = {
                    {"all", std::nullopt, std::nullopt, all, {}, 400},
                    {"dates",
                     Timestamp(700'000'000.0 + 5 * 3600.0),
                     Timestamp(700'000'000.0 + 30 * 3600.0),
                     all,
                     {},
                     400},
                    {"states", std::nullopt, std::nullopt, {State::unverified}, {}, 400},
                    {"excluded", std::nullopt, std::nullopt, all, excluded, 400},
                    {"limit", std::nullopt, std::nullopt, all, {}, 3},
                };
                for (const Case& c : cases) {
                    LibraryIndex::ClaimOptions options{kind, query, c.from, c.to, c.states, c.excluded, c.limit};
                    auto ours = index_->claims(options);
                    ASSERT_TRUE(ours) << ours.error().message();
                    expectSameClaims(*ours, literal::claims(*literal_, options),
                                     when + " claims '" + query + "' " + c.name);
                }
            }
            for (const test::TestMeeting& meeting : meetings_) {
                // The meetings are taken from `meetings_`, which may still list one that a test
                // has removed from the library; both sides must then agree that there is nothing
                // to suggest.
                auto ours = index_->suggestedPassage(meeting.id, query);
                ASSERT_TRUE(ours) << ours.error().message();
                const auto reference = literal::suggestedPassage(*literal_, meeting.id, query);
                ASSERT_EQ(ours->has_value(), reference.has_value()) << when << " passage '" << query << "'";
                // Two layers: the outer result says whether the lookup worked, the inner one
                // whether some passage matched. Only a match on both sides can be compared, and
                // the check above has made sure that they agree on that.
                if (*ours) {
                    EXPECT_EQ(**ours, *reference) << when << " passage '" << query << "'";
                    EXPECT_EQ(bits((*ours)->score), bits(reference->score)) << when << " passage '" << query << "'";
                }
            }
            auto candidates = index_->candidateMeetingIDs(query);
            ASSERT_TRUE(candidates) << candidates.error().message();
            EXPECT_EQ(*candidates, literal::candidateMeetingIDs(*literal_, query)) << when << " '" << query << "'";
        }
    }

    // Ranked searches of the query table with options of every kind, through the index and the
    // defining SQL.
    // `all` takes every query and option set, else a few of each.
    void expectSameSearches(const std::string& when, bool all = false) {
        struct Case {
            const char* name;
            LibraryIndex::SearchOptions options;
        };
        // Starts from the same moderate limits each time and changes only what the case is about,
        // so a difference points at that one option. The tag case asks for "Alpha" while the
        // meetings carry "alpha", so the treatment of case is compared too.
        const auto with = [](auto&& change) {
            LibraryIndex::SearchOptions options;
            options.limit = 20;
            options.hitsPerMeeting = 3;
            change(options);
            return options;
        };
        const Case cases[] = {
            {"plain", with([](auto&) {})},
            {"many", with([](auto& o) {
                 o.limit = 1000;
                 o.hitsPerMeeting = 8;
                 o.includeAttachmentText = true;
             })},
            {"dates", with([](auto& o) {
                 o.from = Timestamp(700'000'000.0 + 4 * 3600.0);
                 o.to = Timestamp(700'000'000.0 + 25 * 3600.0);
             })},
            {"tags", with([](auto& o) { o.tags = {"Alpha"}; })},
            {"folder", with([](auto& o) { o.folderID = kFolder; })},
            {"excluded", with([this](auto& o) {
                 o.excludedMeetingIDs = {meetings_[0].id, meetings_[3].id};
             })},
            {"stop words kept", with([](auto& o) { o.dropStopWords = false; })},
            {"limits below one", with([](auto& o) {
                 o.limit = 0;
                 o.hitsPerMeeting = 0;
             })},
        };
        std::vector<std::string> queries =
            all ? kQueries : std::vector<std::string>{"budget", "hiring roadmap", "café"};
        // Here the filter is part of the typed text, so taking the query apart is tested together
        // with the ranking.
        queries.push_back("tag:beta budget");
        for (const std::string& query : queries) {
            // Without a searchable word the search is a listing by date, which has no ranking.
            if (!LibraryIndex::matchQuery(SearchQuery::parse(query).text, true)) {
                continue;
            }
            for (const Case& c : cases) {
                // The names are plain character pointers; one side has to be a string_view for the
                // text to be compared and not the address.
                if (!all && c.name != std::string_view("plain") && c.name != std::string_view("many")) {
                    continue;
                }
                const std::string label = when + " search '" + query + "' " + c.name;
                auto ours = index_->search(query, c.options);
                ASSERT_TRUE(ours) << ours.error().message();
                const auto reference = literal::search(*literal_, query, c.options);
                ASSERT_EQ(ours->size(), reference.size()) << label;
                for (std::size_t i = 0; i < ours->size(); ++i) {
                    EXPECT_EQ((*ours)[i], reference[i]) << label << " meeting " << i;
                    EXPECT_EQ(bits((*ours)[i].score), bits(reference[i].score)) << label << " meeting " << i;
                    // Up to the shorter list only: the comparison of the whole meeting above does
                    // not stop the test, so the two may hold different numbers of hits here.
                    for (std::size_t h = 0; h < std::min((*ours)[i].hits.size(), reference[i].hits.size()); ++h) {
                        EXPECT_EQ(bits((*ours)[i].hits[h].score), bits(reference[i].hits[h].score)) << label;
                    }
                }
            }
        }
    }

    // The order matters at the end as well: members go in reverse, so both holders of the index
    // file are gone before the library and the folder it lies in.
    test::TemporaryDirectory folder_;
    test::TestLibrary library_{folder_ / "Library"};
    std::vector<test::TestMeeting> meetings_;
    std::unique_ptr<LibraryIndex> index_;
    std::optional<SQLiteDatabase> literal_;
};

TEST_F(IndexDifferentialTest, StatementsPassagesAndCandidatesEqualTheDefiningSQL) {
    expectSameResults("fresh");
    // The same questions again on an unchanged file, now that the connection has kept what it
    // learned from the first round. What it remembers must not change an answer.
    expectSameResults("remembered");
}

TEST_F(IndexDifferentialTest, SearchesEqualTheDefiningSQL) {
    expectSameSearches("fresh", true);
    expectSameSearches("remembered");
}

// More matching entries than a search weighs, with equal scores at the cut.
class LargeIndexDifferentialTest : public IndexDifferentialTest {
protected:
    int generatedMeetings() const override { return 170; }
};

TEST_F(LargeIndexDifferentialTest, SearchesBeyondTheWeighedEntriesEqualTheDefiningSQL) {
    const auto matching = test::queryRows(indexFile(), "SELECT COUNT(*) FROM entries WHERE entries MATCH 'budget'");
    // A condition of the test and not a result: with fewer matches the search would weigh all of
    // them and the cut would not be reached. It fails if a change to the generator makes the
    // common word rarer.
    ASSERT_GT(std::stoi(matching[0][0]), 4000);
    expectSameSearches("fresh");
    Words words(5);
    for (int i = 0; i < 3; ++i) {
        // Numbers from 300 up keep the new titles and dates apart from those of the 170 meetings
        // already there.
        meetings_.push_back(generatedMeeting(words, 300 + i));
        library_.write(meetings_.back());
    }
    // A connection that lives for this statement only: it writes its changes and is closed.
    // `index_` does no synchronisation of its own here and has to notice the commit from the file.
    ASSERT_TRUE(openIndex()->sync());
    expectSameSearches("after another connection wrote");
    library_.remove(meetings_[1].id);
    ASSERT_TRUE(index_->sync());
    expectSameSearches("after this connection wrote");
}

// Statement lists over more meetings than are read one by one.
TEST_F(LargeIndexDifferentialTest, StatementsOfManyMeetingsEqualTheDefiningSQL) {
    // This first round matters for the second: it leaves the connection with remembered facts that
    // the next write makes out of date.
    expectSameResults("fresh");
    Words words(13);
    meetings_.push_back(generatedMeeting(words, 400));
    library_.write(meetings_.back());
    ASSERT_TRUE(openIndex()->sync());
    expectSameResults("after another connection wrote");
}

TEST_F(IndexDifferentialTest, ResultsStayEqualAfterThisConnectionWrites) {
    expectSameResults("before");
    expectSameSearches("before");
    Words words(7);
    for (int i = 0; i < 5; ++i) {
        meetings_.push_back(generatedMeeting(words, 100 + i));
        library_.write(meetings_.back());
    }
    // Removed from the library but left in `meetings_`, so the comparison that follows also asks
    // for passages of a meeting that is no longer indexed.
    library_.remove(meetings_[0].id);
    ASSERT_TRUE(index_->sync());
    expectSameResults("after this connection wrote");
    expectSameSearches("after this connection wrote");
}

TEST_F(IndexDifferentialTest, ResultsStayEqualAfterAnotherConnectionWrites) {
    expectSameResults("before");
    expectSameSearches("before");
    Words words(11);
    for (int i = 0; i < 5; ++i) {
        meetings_.push_back(generatedMeeting(words, 200 + i));
        library_.write(meetings_.back());
    }
    // Stays open during the comparison, as another running program would, and is the only one to
    // synchronise. The answers of `index_` must follow a file it did not write.
    std::unique_ptr<LibraryIndex> other = openIndex();
    ASSERT_TRUE(other->sync());
    expectSameResults("after another connection wrote");
    expectSameSearches("after another connection wrote");
}

// Searches on this connection right after another connection's write, of every kind, with the
// facts of the changed meetings' entries remembered from before: the same meetings, hits and
// scores as the defining SQL, and again once remembered.
class SearchAfterAWriteTest : public IndexDifferentialTest {
protected:
    // Words of every meeting (common and rare), a phrase, and a word only the writes bring.
    const std::vector<std::string> queries_{"budget", "hiring roadmap", "\"budget review\"", "quasar zephyr",
                                            "w3 w5 w7"};

    // Called just before a write, to fill the connection's memory with facts that the write is
    // about to make wrong. The results do not matter here and are dropped.
    void searchEverything() {
        for (const std::string& query : queries_) {
            for (const LibraryIndex::SearchOptions& options : optionSets()) {
                ASSERT_TRUE(index_->search(query, options));
            }
        }
    }

    // The second set reaches far enough down the ranking to bring in weak matches, and adds
    // attachment text, so entries that a short search would pass over are scored as well.
    static std::vector<LibraryIndex::SearchOptions> optionSets() {
        LibraryIndex::SearchOptions plain;
        plain.limit = 20;
        plain.hitsPerMeeting = 3;
        LibraryIndex::SearchOptions many = plain;
        many.limit = 1000;
        many.hitsPerMeeting = 8;
        many.includeAttachmentText = true;
        return {plain, many};
    }

    // Each query's results through this connection against the defining SQL; the number of
    // (query, options) pairs whose defining results differ from `before`, when given.
    using Results = std::vector<std::vector<LibraryIndex::MeetingHit>>;
    // Returns the defining results in the order of queries and option sets, 5 times 2 entries, so
    // that two calls can be compared as a whole to see whether a write changed anything. A search
    // that fails is recorded and leaves its entry out. EXPECT is used throughout, since gtest's
    // ASSERT cannot be used in a function that returns a value.
    Results expectSameAsTheSQL(const std::string& when) {
        Results literalResults;
        for (const std::string& query : queries_) {
            const std::vector<LibraryIndex::SearchOptions> options = optionSets();
            for (std::size_t o = 0; o < options.size(); ++o) {
                const std::string label = when + " '" + query + "' options " + std::to_string(o);
                auto ours = index_->search(query, options[o]);
                EXPECT_TRUE(ours) << label << ": " << ours.error().message();
                if (!ours) {
                    continue;
                }
                const auto reference = literal::search(*literal_, query, options[o]);
                EXPECT_EQ(ours->size(), reference.size()) << label;
                for (std::size_t i = 0; i < std::min(ours->size(), reference.size()); ++i) {
                    EXPECT_EQ((*ours)[i], reference[i]) << label << " meeting " << i;
                    EXPECT_EQ(bits((*ours)[i].score), bits(reference[i].score)) << label << " meeting " << i;
                    for (std::size_t h = 0; h < std::min((*ours)[i].hits.size(), reference[i].hits.size()); ++h) {
                        EXPECT_EQ(bits((*ours)[i].hits[h].score), bits(reference[i].hits[h].score)) << label;
                    }
                }
                literalResults.push_back(reference);
            }
        }
        return literalResults;
    }

    // Meeting `number` again with other passages (other lengths, words gone and "zephyr"
    // added) and more statements, so that its entries keep their row ids but not their token
    // counts or kinds.
    test::TestMeeting rewritten(int number) {
        // Works on a copy; the caller stores it back and writes it. The seed depends only on the
        // number, so a second rewrite of the same meeting gives the same passages again, while the
        // notes grow by two more statements.
        test::TestMeeting meeting = meetings_[static_cast<std::size_t>(number)];
        Words words(900 + static_cast<std::uint64_t>(number));
        meeting.enhancedNotes += "- Decision: " + words.sentence(5) + "\n- Action: " + words.sentence(7) + "\n";
        for (std::size_t p = 0; p < meeting.passages.size(); ++p) {
            // Of 30 passages, the eight at 0, 4, 8 and so on up to 28 get the new word, with 3 to
            // 9 drawn words after it; the others have 2 to 10. The number of passages stays the
            // same.
            meeting.passages[p].text = p % 4 == 0 ? "zephyr budget " + words.sentence(3 + static_cast<int>(p % 7))
                                                  : words.sentence(2 + static_cast<int>(p % 9));
        }
        return meeting;
    }

    std::int64_t lastLogged() {
        // An empty log gives 0 and not NULL, which could not be turned into a number.
        return std::stoll(test::queryRows(indexFile(), "SELECT COALESCE(MAX(seq), 0) FROM entries_changes")[0][0]);
    }
};

TEST_F(SearchAfterAWriteTest, EveryKindOfWriteIsSeenByTheNextSearch) {
    struct Write {
        const char* name;
        std::function<void()> change;
        // Taken in by a rebuild of the other connection rather than its synchronisation.
        bool rebuilt = false;
    };
    // The changes run in this order on one library, each on top of the last. Positions in
    // `meetings_` therefore shift: after the removal at 6, the later entries no longer stand at
    // the number in their title.
    const std::vector<Write> writes{
        {"words and statements changed", [&] { library_.write(meetings_[3] = rewritten(3)); }},
        {"title changed",
         [&] {
             meetings_[4].title = "Quasar zephyr budget";
             library_.write(meetings_[4]);
         }},
        {"tags and folder changed",
         [&] {
             meetings_[5].tags = {"gamma", "zephyr"};
             // Turns the folder round, whatever it was. Meeting 5 starts without one, as 5 is no
             // multiple of 4, so here it gains the folder.
             meetings_[5].folderID = meetings_[5].folderID ? std::nullopt : std::optional<UUID>(kFolder);
             library_.write(meetings_[5]);
         }},
        {"meeting added",
         [&] {
             Words words(77);
             meetings_.push_back(generatedMeeting(words, 500));
             meetings_.back().passages[0].text = "zephyr quasar hiring";
             library_.write(meetings_.back());
         }},
        {"meeting removed",
         [&] {
             library_.remove(meetings_[6].id);
             meetings_.erase(meetings_.begin() + 6);
         }},
        // A meeting removed from the end of the table leaves its key to the next one added:
        // the same row ids, other entries.
        {"last meeting replaced by a new one",
         [&] {
             library_.remove(meetings_.back().id);
             meetings_.pop_back();
             Words words(78);
             meetings_.push_back(generatedMeeting(words, 501));
             library_.write(meetings_.back());
         }},
        {"several meetings changed",
         [&] {
             for (const int number : {1, 8, 9})
                 library_.write(meetings_[static_cast<std::size_t>(number)] = rewritten(number));
         }},
        // Every key given again, in the library's order.
        {"rebuilt after a meeting was removed and one rewritten",
         [&] {
             library_.remove(meetings_[2].id);
             meetings_.erase(meetings_.begin() + 2);
             library_.write(meetings_[7] = rewritten(7));
         },
         true},
    };
    std::unique_ptr<LibraryIndex> other = openIndex();
    Results previous = expectSameAsTheSQL("before any write");
    for (const Write& write : writes) {
        // Before each write and not once at the start, so the memory describes the state just
        // before this change and any fact kept wrongly shows in the next comparison.
        searchEverything();
        write.change();
        auto report = write.rebuilt ? other->rebuild() : other->sync();
        ASSERT_TRUE(report && report->changed()) << write.name;
        const Results now = expectSameAsTheSQL(std::string("right after ") + write.name);
        // Guards the test itself. If the defining results had not moved, a connection that missed
        // the write would still give the right answers and nothing would have been shown.
        EXPECT_NE(now, previous) << write.name << ": the write changes what the searches find";
        expectSameAsTheSQL(std::string("remembered after ") + write.name);
        previous = now;
    }
}

// A change log that cannot vouch for the commits since this connection last read it: every
// remembered fact is dropped, so a rewritten meeting's entries are never scored with the token
// counts or kinds they had before.
TEST_F(SearchAfterAWriteTest, AChangeLogThatCannotVouchForTheCommitsIsNeverTrusted) {
    struct Case {
        const char* name;
        // Run after the rewrite of meeting 3 and a change of meeting 10 are committed, with the
        // log's last row that this connection read.
        std::function<void(std::int64_t seen)> tamper;
    };
    // Looked up when called and not ahead of time: the key is the one the file holds at that
    // moment, found through the id, which does not change.
    const auto key = [&](int number) {
        return test::queryRows(indexFile(), "SELECT mkey FROM meetings WHERE id = '" +
                                                meetings_[static_cast<std::size_t>(number)].id.text() + "'")[0][0];
    };
    const std::vector<Case> cases{
        {"cleared", [&](std::int64_t) { ASSERT_TRUE(literal_->execute("DELETE FROM entries_changes")); }},
        // The rows since, but not the rewritten meeting's, and not the last row read.
        {"trimmed past the last row read",
         [&](std::int64_t seen) {
             // Leaves the row for meeting 10, so the log seems to have news, yet says nothing of
             // meeting 3. The only sign that something is missing is that the last row read has
             // gone.
             ASSERT_TRUE(
                 literal_->run("DELETE FROM entries_changes WHERE seq <= ? OR mkey = ?", {seen, std::stoll(key(3))}));
         }},
        // More changes than the log keeps: its own trimming passes the last row read.
        {"wrapped",
         [&](std::int64_t) {
             // The added rows carry a key that no meeting here has, so even a reader that took
             // them in would learn nothing about the two meetings that did change.
             ASSERT_TRUE(
                 literal_->execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4200) "
                                   "INSERT INTO entries_changes(mkey, stamp) SELECT -1, random() FROM n"));
         }},
        // The entries changed with no logged change, as by a writer that leaves no row.
        {"without the rows of the changed meetings",
         [&](std::int64_t seen) {
             // The last row read is still in place and no later one names the two meetings, so the
             // log alone looks as if nothing had happened. Only the file itself shows that it was
             // written to.
             ASSERT_TRUE(literal_->run("DELETE FROM entries_changes WHERE seq > ? AND mkey IN (?, ?)",
                                       {seen, std::stoll(key(3)), std::stoll(key(10))}));
         }},
        // Made anew, its numbers starting again: the row numbered as the last one read is another.
        {"made anew",
         [&](std::int64_t seen) {
             ASSERT_TRUE(
                 literal_->execute("DROP TABLE entries_changes; CREATE TABLE entries_changes(seq INTEGER "
                                   "PRIMARY KEY AUTOINCREMENT, mkey INTEGER NOT NULL, stamp INTEGER NOT NULL)"));
             // Puts a row back under the number last read, but with a new random stamp, followed
             // by one for meeting 10. The number alone would seem to fit; the stamp gives away
             // that this is another log, and meeting 3 is not mentioned in it.
             ASSERT_TRUE(
                 literal_->run("INSERT INTO entries_changes(seq, mkey, stamp) VALUES (?, 0, random()), (?, ?, "
                               "random())",
                               {seen, seen + 1, std::stoll(key(10))}));
         }},
    };
    std::unique_ptr<LibraryIndex> other = openIndex();
    for (const Case& c : cases) {
        // A logged write that this connection reads: the log vouches for everything so far.
        meetings_[20].title += " again";
        library_.write(meetings_[20]);
        ASSERT_TRUE(other->sync());
        searchEverything();
        // Taken after the searches, which have read the log, and before the next writes add to it.
        // It is therefore the last row that `index_` knows.
        const std::int64_t seen = lastLogged();
        const Results before = expectSameAsTheSQL(std::string("before ") + c.name);
        library_.write(meetings_[3] = rewritten(3));
        meetings_[10].title += " quasar";
        library_.write(meetings_[10]);
        ASSERT_TRUE(other->sync());
        // Has to come before `index_` searches again. Once it had read the honest log it would
        // know of both changes, and the damage would test nothing.
        c.tamper(seen);
        const Results after = expectSameAsTheSQL(std::string("log ") + c.name);
        EXPECT_NE(after, before) << c.name << ": the rewrite changes what the searches find";
    }
}

// A file from when triggers on the meetings table filled the change log loses them on the next
// opening (a statement that fires one made the full-text table write a segment per meeting), and
// its log still names every change.
TEST_F(SearchAfterAWriteTest, AFileWhoseLogWasFilledByTriggersLosesThem) {
    ASSERT_TRUE(
        literal_->execute("CREATE TRIGGER entries_change_on_insert AFTER INSERT ON meetings BEGIN "
                          "INSERT INTO entries_changes(mkey, stamp) VALUES (new.mkey, random()); END;"
                          "CREATE TRIGGER entries_change_on_update AFTER UPDATE ON meetings BEGIN "
                          "INSERT INTO entries_changes(mkey, stamp) VALUES (old.mkey, random()); END;"
                          "CREATE TRIGGER entries_change_on_delete AFTER DELETE ON meetings BEGIN "
                          "INSERT INTO entries_changes(mkey, stamp) VALUES (old.mkey, random()); END;"
                          "CREATE TRIGGER entries_changes_trimmed AFTER INSERT ON entries_changes BEGIN "
                          "DELETE FROM entries_changes WHERE seq <= new.seq - 4096; END;"));
    searchEverything();
    std::unique_ptr<LibraryIndex> other = openIndex();
    ASSERT_TRUE(other->sync());
    // Counts the triggers of the whole file, so none may be left under any name. Opening the
    // second connection is enough to remove them; `index_` had the file open before that and goes
    // on using it.
    EXPECT_EQ(test::queryRows(indexFile(), "SELECT COUNT(*) FROM sqlite_schema WHERE type = 'trigger'"),
              (std::vector<std::vector<std::string>>{{"0"}}));
    library_.write(meetings_[3] = rewritten(3));
    ASSERT_TRUE(other->sync());
    expectSameAsTheSQL("after a write without the triggers");
}

// A file written before the change log existed is kept as it is: the next opening adds the log
// and searches on a connection open all along stay exact.
TEST_F(SearchAfterAWriteTest, AFileWithoutTheChangeLogGainsItWithoutARebuild) {
    ASSERT_TRUE(literal_->execute("DROP TABLE entries_changes"));
    // With the table gone there is nothing to read changes from, and the searches must still
    // succeed.
    searchEverything();
    library_.write(meetings_[3] = rewritten(3));
    std::unique_ptr<LibraryIndex> other = openIndex();
    ASSERT_TRUE(other);
    // No recovery, and all meetings present before any synchronisation: together they show that
    // the file was added to and not built again. Compare the upgrade test further down, where the
    // recovery count is 1 and the index starts empty. The rewrite of meeting 3 does not alter the
    // count.
    EXPECT_EQ(other->recoveries(), 0);
    EXPECT_EQ(*other->meetingCount(), static_cast<std::int64_t>(meetings_.size()));
    // Exactly one object with this beginning: the table itself, with no trigger beside it.
    EXPECT_EQ(test::queryRows(indexFile(), "SELECT COUNT(*) FROM sqlite_schema WHERE name LIKE 'entries_change%'"),
              (std::vector<std::vector<std::string>>{{"1"}}));
    ASSERT_TRUE(other->sync());
    expectSameAsTheSQL("after the log was added");
    for (const int number : {3, 12}) library_.write(meetings_[static_cast<std::size_t>(number)] = rewritten(number));
    ASSERT_TRUE(other->sync());
    EXPECT_GT(lastLogged(), 0);
    expectSameAsTheSQL("after a logged write");
}

TEST_F(IndexDifferentialTest, ResultsStayEqualAfterARebuild) {
    expectSameResults("before");
    expectSameSearches("before");
    auto rebuilt = index_->rebuild();
    ASSERT_TRUE(rebuilt) << rebuilt.error().message();
    expectSameResults("after a rebuild here");
    // Rebuilt through another connection, so `index_` finds the contents replaced under it without
    // having done anything.
    ASSERT_TRUE(openIndex()->rebuild());
    expectSameResults("after a rebuild elsewhere");
    expectSameSearches("after a rebuild elsewhere");
}

// Every answer of `index` and of `reference` to the query table, with every option set,
// compared exactly, scores bit for bit; then every row of the tables behind them.
void expectSameAnswers(LibraryIndex& index, LibraryIndex& reference, const std::vector<test::TestMeeting>& meetings,
                       const std::filesystem::path& indexFile, const std::filesystem::path& referenceFile) {
    // The checks leave only this small function, not the comparison around it. That is why the
    // code below tests `ours` and `theirs` again before it looks into them.
    const auto same = [](const auto& ours, const auto& theirs, const std::string& label) {
        ASSERT_TRUE(ours) << label << ": " << ours.error().message();
        ASSERT_TRUE(theirs) << label << ": " << theirs.error().message();
        EXPECT_EQ(*ours, *theirs) << label;
    };
    const auto sameBits = [](double ours, double theirs, const std::string& label) {
        EXPECT_EQ(bits(ours), bits(theirs)) << label;
    };
    std::vector<LibraryIndex::SearchOptions> searches;
    // 0 is the plain search, 1 the long one with attachment text, 2 dates, 3 a tag, 4 a folder, 5
    // two meetings left out and 6 stop words kept. The failure label carries this number.
    for (int variant = 0; variant < 7; ++variant) {
        LibraryIndex::SearchOptions options;
        options.limit = variant == 1 ? 1000 : 20;
        options.hitsPerMeeting = variant == 1 ? 8 : 3;
        options.includeAttachmentText = variant == 1;
        if (variant == 2) {
            options.from = Timestamp(700'000'000.0 + 4 * 3600.0);
            options.to = Timestamp(700'000'000.0 + 25 * 3600.0);
        }
        if (variant == 3) options.tags = {"Alpha"};
        if (variant == 4) options.folderID = kFolder;
        if (variant == 5) options.excludedMeetingIDs = {meetings[0].id, meetings[3].id};
        options.dropStopWords = variant != 6;
        searches.push_back(options);
    }
    std::vector<std::string> queries = kQueries;
    queries.push_back("tag:beta budget");
    for (const std::string& query : queries) {
        for (std::size_t variant = 0; variant < searches.size(); ++variant) {
            const std::string label = "search '" + query + "' " + std::to_string(variant);
            auto ours = index.search(query, searches[variant]);
            auto theirs = reference.search(query, searches[variant]);
            same(ours, theirs, label);
            if (ours && theirs && ours->size() == theirs->size()) {
                for (std::size_t i = 0; i < ours->size(); ++i) {
                    sameBits((*ours)[i].score, (*theirs)[i].score, label);
                    for (std::size_t h = 0; h < std::min((*ours)[i].hits.size(), (*theirs)[i].hits.size()); ++h) {
                        sameBits((*ours)[i].hits[h].score, (*theirs)[i].hits[h].score, label);
                    }
                }
            }
        }
        same(index.candidateMeetingIDs(query), reference.candidateMeetingIDs(query), "candidates '" + query + "'");
        for (const ClaimKind kind : {ClaimKind::decision, ClaimKind::action, ClaimKind::note}) {
            for (const std::set<State>& states :
                 {std::set<State>{State::confirmed, State::unverified, State::flaggedNotSupported},
                  std::set<State>{State::unverified}}) {
                LibraryIndex::ClaimOptions options{kind, query, std::nullopt, std::nullopt, states, {}, 400};
                const std::string label = "claims '" + query + "'";
                auto ours = index.claims(options);
                auto theirs = reference.claims(options);
                same(ours, theirs, label);
                if (!ours || !theirs || ours->size() != theirs->size()) continue;
                for (std::size_t i = 0; i < ours->size(); ++i) {
                    sameBits((*ours)[i].relevance, (*theirs)[i].relevance, label);
                    // The source is looked up through each index's own statement, so the link from
                    // a statement to its passage is compared and not just the statement.
                    same(index.sourcePassage((*ours)[i]), reference.sourcePassage((*theirs)[i]), label + " source");
                }
            }
        }
        for (const test::TestMeeting& meeting : meetings) {
            const std::string label = "passage '" + query + "'";
            auto ours = index.suggestedPassage(meeting.id, query);
            auto theirs = reference.suggestedPassage(meeting.id, query);
            same(ours, theirs, label);
            if (ours && theirs && *ours && *theirs) sameBits((*ours)->score, (*theirs)->score, label);
        }
    }
    same(index.recentMeetings(1000, std::nullopt, std::nullopt, {}, {}, std::nullopt),
         reference.recentMeetings(1000, std::nullopt, std::nullopt, {}, {}, std::nullopt), "recent");
    same(index.recentMeetings(5, Timestamp(700'000'000.0 + 3 * 3600.0), std::nullopt, {meetings[4].id}, {"beta"},
                              std::nullopt),
         reference.recentMeetings(5, Timestamp(700'000'000.0 + 3 * 3600.0), std::nullopt, {meetings[4].id}, {"beta"},
                                  std::nullopt),
         "recent filtered");
    EXPECT_EQ(index.demoMeetingIDs(), reference.demoMeetingIDs());
    same(index.demoLookalikeIDs(), reference.demoLookalikeIDs(), "demo look-alikes");
    same(index.indexedModificationDates(), reference.indexedModificationDates(), "modification dates");
    same(index.meetingCount(), reference.meetingCount(), "meeting count");
    // Equal answers could still come from differently numbered rows. Here keys and row ids must
    // agree too, so a rebuild has to hand them out in the same order as a first synchronisation.
    // The fixed order of rows makes the two lists comparable.
    for (const char* table : {"SELECT * FROM meetings ORDER BY mkey", "SELECT * FROM tags ORDER BY mkey, tag_key",
                              "SELECT * FROM claims ORDER BY mkey, ord", "SELECT * FROM claim_entries ORDER BY entry",
                              "SELECT * FROM entry_kinds ORDER BY entry",
                              "SELECT rowid, text, kind, ref, state, seconds, source FROM entries ORDER BY rowid"}) {
        EXPECT_EQ(test::queryRows(indexFile, table), test::queryRows(referenceFile, table)) << table;
    }
}

TEST_F(IndexDifferentialTest, ARebuildAnswersEveryQueryExactlyAsAnIndexBuiltBySynchronisation) {
    // The rebuilt index has a history first: meetings added, changed and removed since it was
    // made, so that its keys, rows and free pages differ from a new file's until the rebuild.
    Words words(31);
    for (int i = 0; i < 4; ++i) {
        meetings_.push_back(generatedMeeting(words, 300 + i));
        library_.write(meetings_.back());
    }
    ASSERT_TRUE(index_->sync());
    library_.remove(meetings_[6].id);
    // Kept in step with the library, unlike in some tests above, because the counts below are
    // taken from this list: 40 generated, 4 added and 1 removed make 43.
    meetings_.erase(meetings_.begin() + 6);
    meetings_[1].enhancedNotes += "- Action: rewrite the roadmap\n";
    meetings_[1].tags.push_back("gamma");
    library_.write(meetings_[1]);
    ASSERT_TRUE(index_->sync());
    auto rebuilt = index_->rebuild();
    ASSERT_TRUE(rebuilt) << rebuilt.error().message();
    // A rebuild starts from nothing, so all meetings count as added, also those the index held
    // before.
    EXPECT_EQ(rebuilt->added, static_cast<int>(meetings_.size()));

    // The same library indexed from nothing by an incremental synchronisation, into a file of its own.
    const std::filesystem::path synced = folder_ / "synced.sqlite";
    // Given a path of its own, so it shares neither file nor history with the index it is compared
    // with.
    auto reference = LibraryIndex::open(LibraryReader(library_.root(), 0, 0, test::diskFiles()), synced, false,
                                        std::make_shared<test::NoteLineVerifier>());
    ASSERT_TRUE(reference) << reference.error().message();
    auto report = (*reference)->sync();
    ASSERT_TRUE(report) << report.error().message();
    EXPECT_EQ(report->added, static_cast<int>(meetings_.size()));
    expectSameAnswers(*index_, **reference, meetings_, indexFile(), synced);
}

TEST_F(IndexDifferentialTest, AFileOfTheFormerVersionIsRebuiltOnceAndEveryConnectionAgrees) {
    // The file as the former version left it: no statement links or entry kinds. This connection stays open
    // on it, as another program would.
    ASSERT_TRUE(literal_->execute("UPDATE meta SET value = '2'; DROP TABLE claim_entries; DROP TABLE entry_kinds"));
    std::unique_ptr<LibraryIndex> upgraded = openIndex();
    ASSERT_TRUE(upgraded);
    EXPECT_EQ(upgraded->recoveries(), 1);
    // The former contents are dropped on opening and not converted. The index answers, but is
    // empty until the synchronisation below fills it.
    EXPECT_EQ(*upgraded->meetingCount(), 0);
    auto filled = upgraded->sync();
    ASSERT_TRUE(filled) << filled.error().message();
    EXPECT_EQ(filled->added, static_cast<int>(meetings_.size()));
    EXPECT_EQ(test::queryRows(indexFile(), "SELECT value FROM meta"), (std::vector<std::vector<std::string>>{{"3"}}));
    // Still `index_`, opened before the tables were dropped and before the other connection built
    // them again. It must cope with the change without being opened anew.
    expectSameResults("the connection open during the upgrade");
    index_ = std::move(upgraded);
    expectSameResults("the upgrading connection");
    // The file now carries the new version, so one more opening finds nothing to recover.
    EXPECT_EQ(openIndex()->recoveries(), 0);
}

// The rank function beside the engine's own in one statement: every matching row, all of
// them and one meeting's rows, with its counts remembered, inside a write transaction of the
// same connection and after it, and after another connection's commit.
class RankFunctionTest : public IndexDifferentialTest {
protected:
    // Both scores are read from the same row of the same statement, so no write can come between
    // them. The rows are read once without a bound and once for a single meeting, since remembered
    // counts must hold whichever rows are visited.
    void expectSameRanks(SQLiteDatabase& database, const std::string& when) {
        for (const std::string& query : kQueries) {
            const std::optional<std::string> expression = LibraryIndex::matchQuery(query, true);
            if (!expression) continue;
            for (const std::int64_t block : {std::int64_t(0), std::int64_t(3)}) {
                // A row id is the meeting's key times 1,000,000 plus a place within it, so block 3
                // covers 3,000,000 up to but not including 4,000,000, the entries of the meeting
                // with key 3. Block 0 stands for all rows.
                const std::int64_t low = block == 0 ? 0 : block * 1'000'000;
                const std::int64_t high = block == 0 ? INT64_MAX : (block + 1) * 1'000'000;
                int rows = 0;
                const auto read = database.forEachRow(
                    "SELECT rowid, bm25(entries), nolt_bm25(entries, ?1) FROM entries WHERE entries MATCH ?1 "
                    "AND rowid >= ?2 AND rowid < ?3",
                    {std::string_view(*expression), low, high}, [&](const SQLiteDatabase::Row& row) {
                        ++rows;
                        EXPECT_EQ(bits(*row.real(1)), bits(*row.real(2)))
                            << when << " '" << query << "' row " << *row.int64(0);
                    });
                ASSERT_TRUE(read) << read.error().message();
                // The commonest word has to match in both ranges; otherwise the comparison above
                // could pass without having seen a single row.
                if (query == "budget") {
                    EXPECT_GT(rows, 0) << when;
                }
            }
        }
    }

    // Writes entries that belong to no meeting, in block 900, far above the generated keys. They
    // still count for the ranking: more rows, other average length and more rows with "budget"
    // shift the score of older entries too, so counts remembered from before would show at once.
    void insertEntries(SQLiteDatabase& database, int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(database.run("INSERT INTO entries(rowid, text, kind) VALUES (?, ?, 'passage')",
                                     {std::int64_t(900'000'000 + nextRow_++), std::string_view("budget quasar café")}));
        }
    }

    // Runs on over all calls and connections of a test, so no row id is used twice.
    int nextRow_ = 0;
};

TEST_F(RankFunctionTest, EqualsTheEnginesBM25AcrossWritesAndTransactions) {
    auto memory = IndexMemory::install(*literal_);
    ASSERT_TRUE(memory);
    expectSameRanks(*literal_, "fresh");
    expectSameRanks(*literal_, "remembered");

    // The new rows are visible to this connection before they are committed, so counts remembered
    // from the committed state are wrong from the first insert on.
    ASSERT_TRUE(literal_->execute("BEGIN IMMEDIATE"));
    insertEntries(*literal_, 30);
    expectSameRanks(*literal_, "inside a write transaction");
    ASSERT_TRUE(literal_->execute("COMMIT"));
    expectSameRanks(*literal_, "after the transaction");

    auto other = SQLiteDatabase::open(indexFile());
    ASSERT_TRUE(other);
    insertEntries(*other, 40);
    expectSameRanks(*literal_, "after another connection wrote");

    ASSERT_TRUE(literal_->execute("BEGIN"));
    expectSameRanks(*literal_, "inside a read transaction");
    // The open transaction has already read, so it keeps its snapshot and does not see these five
    // rows. Both scores must go on without them until the commit, and include them right after it.
    insertEntries(*other, 5);
    expectSameRanks(*literal_, "inside a read transaction, another connection wrote");
    ASSERT_TRUE(literal_->execute("COMMIT"));
    expectSameRanks(*literal_, "after the read transaction");
}

TEST_F(RankFunctionTest, AnExpressionWhosePhrasesDoNotLineUpIsCountedAfresh) {
    auto memory = IndexMemory::install(*literal_);
    ASSERT_TRUE(memory);
    // The second argument should be the expression being matched. Here it has one phrase too many,
    // is left out, or is NULL, so counts looked up by it would not belong to the phrases of the
    // statement. The score must still be the engine's own.
    for (const char* sql : {"SELECT bm25(entries), nolt_bm25(entries, '\"budget\" OR \"x\"') FROM entries WHERE "
                            "entries MATCH '\"budget\"'",
                            "SELECT bm25(entries), nolt_bm25(entries) FROM entries WHERE entries MATCH "
                            "'\"budget\" OR \"quasar\"'",
                            "SELECT bm25(entries), nolt_bm25(entries, NULL) FROM entries WHERE entries MATCH "
                            "'\"quasar\"'"}) {
        int rows = 0;
        ASSERT_TRUE(literal_->forEachRow(sql, {}, [&](const SQLiteDatabase::Row& row) {
            ++rows;
            EXPECT_EQ(bits(*row.real(0)), bits(*row.real(1))) << sql;
        }));
        EXPECT_GT(rows, 0) << sql;
    }
}

// The best entries and statement entries found from the memory against every matching row as
// the engine scores it, ordered by value and then row: for every meeting and some of them, in
// each state of the connection's transactions and after other connections' commits.
class BestEntriesTest : public RankFunctionTest {
protected:
    // `order` is the statement's place within its meeting and is only filled for statement
    // entries; for plain entries it stays 0.
    struct Reference {
        std::int64_t rowid = 0;
        double rank = 0;
        std::int64_t order = 0;
    };

    // The defining answer in three steps: keep the rows of the wanted meetings, order them, cut to
    // the limit. The row id divided by 1,000,000 gives the key, so row 3,000,012 belongs to key 3.
    // The keys must be in ascending order, as the binary search relies on it.
    std::vector<Reference> sorted(std::vector<Reference> rows, const std::vector<std::int64_t>& keys,
                                  std::size_t limit) {
        std::erase_if(rows,
                      [&](const Reference& row) { return !std::ranges::binary_search(keys, row.rowid / 1'000'000); });
        // bm25 gives smaller values to better matches, so ascending order puts the best first.
        // Equal values are settled by the row id, which makes the order complete and the cut at
        // the limit unambiguous.
        std::ranges::sort(rows, [](const Reference& a, const Reference& b) {
            return a.rank != b.rank ? a.rank < b.rank : a.rowid < b.rowid;
        });
        rows.resize(std::min(rows.size(), limit));
        return rows;
    }

    std::vector<std::int64_t> keys(SQLiteDatabase& database, bool some) {
        std::vector<std::int64_t> found;
        EXPECT_TRUE(
            database.forEachRow("SELECT mkey FROM meetings ORDER BY mkey", {}, [&](const SQLiteDatabase::Row& row) {
                // With `some`, an odd key is passed over when the number kept so far leaves 1 on
                // division by 3. Keys 1 to 10 give 1, 2, 3, 4, 6, 7, 8 and 10: runs broken by
                // gaps, still ascending.
                if (!some || found.size() % 3 != 1 || *row.int64(0) % 2 == 0) found.push_back(*row.int64(0));
            }));
        // The block of the entries written without a meeting.
        if (!some) found.push_back(900);
        return found;
    }

    // `early`: the memory is taken once, before anything is read on the open transaction.
    void expectSameBest(SQLiteDatabase& database, IndexMemory& memory, const std::string& when, bool early = false) {
        // With `early` the memory is asked for before this transaction has read anything, and that
        // one answer serves the whole comparison. Otherwise it is asked for again before every
        // lookup.
        IndexMemory* taken = nullptr;
        if (early) {
            auto current = memory.current();
            ASSERT_TRUE(current);
            taken = *current;
        }
        const auto now = [&]() -> IndexMemory* {
            if (taken != nullptr) return taken;
            auto current = memory.current();
            EXPECT_TRUE(current);
            return current ? *current : nullptr;
        };
        for (const std::string& query : kQueries) {
            const std::optional<std::string> expression = LibraryIndex::matchQuery(query, true);
            if (!expression) continue;
            // Read once for a query and over all meetings; sorted() then cuts it down for each set
            // of keys and each limit.
            std::vector<Reference> all;
            ASSERT_TRUE(database.forEachRow("SELECT rowid, bm25(entries) FROM entries WHERE entries MATCH ?",
                                            {std::string_view(*expression)}, [&](const SQLiteDatabase::Row& row) {
                                                all.push_back({*row.int64(0), *row.real(1), 0});
                                            }));
            std::vector<Reference> statements;
            // A statement entry finds its statement through the key in its row id and the place
            // stored as text in `ref`, hence the cast. Only decisions are kept, as the lookup
            // below asks for them by name.
            ASSERT_TRUE(database.forEachRow(
                "SELECT entries.rowid, bm25(entries), c.ord FROM entries JOIN claims c ON c.mkey = entries.rowid / "
                "1000000 AND c.ord = CAST(entries.ref AS INTEGER) WHERE entries MATCH ? AND entries.kind = 'claim' "
                "AND c.kind = 'decision'",
                {std::string_view(*expression)}, [&](const SQLiteDatabase::Row& row) {
                    statements.push_back({*row.int64(0), *row.real(1), *row.int64(2)});
                }));
            for (const bool some : {false, true}) {
                const std::vector<std::int64_t> wanted = keys(database, some);
                // 1 and 7 cut the list, often among equal values; 100,000 is more than there are
                // rows, so the whole order is compared, including the weakest matches.
                for (const std::size_t limit : {std::size_t(1), std::size_t(7), std::size_t(100000)}) {
                    const std::string label =
                        when + " '" + query + "'" + (some ? " some" : " all") + " limit " + std::to_string(limit);
                    IndexMemory* current = now();
                    ASSERT_NE(current, nullptr);
                    auto found = BestEntries::find(database, *current, *expression, wanted, limit);
                    ASSERT_TRUE(found) << found.error().message();
                    const std::vector<Reference> reference = sorted(all, wanted, limit);
                    ASSERT_EQ(found->size(), reference.size()) << label;
                    for (std::size_t i = 0; i < reference.size(); ++i) {
                        EXPECT_EQ((*found)[i].rowid, reference[i].rowid) << label << " row " << i;
                        EXPECT_EQ(bits((*found)[i].rank), bits(reference[i].rank)) << label << " row " << i;
                    }
                    // Asked for afresh, since the lookup just made has read from the database in
                    // between.
                    current = now();
                    ASSERT_NE(current, nullptr);
                    auto kept = BestEntries::statements(database, *current, *expression, wanted, "decision", limit);
                    ASSERT_TRUE(kept) << kept.error().message();
                    const std::vector<Reference> referenceStatements = sorted(statements, wanted, limit);
                    ASSERT_EQ(kept->size(), referenceStatements.size()) << label << " statements";
                    for (std::size_t i = 0; i < referenceStatements.size(); ++i) {
                        EXPECT_EQ((*kept)[i].rowid, referenceStatements[i].rowid) << label << " statement " << i;
                        EXPECT_EQ((*kept)[i].order, referenceStatements[i].order) << label << " statement " << i;
                        EXPECT_EQ(bits((*kept)[i].rank), bits(referenceStatements[i].rank))
                            << label << " statement " << i;
                    }
                }
            }
        }
    }
};

TEST_F(BestEntriesTest, EqualTheEnginesOrderAcrossWritesAndTransactions) {
    auto memory = IndexMemory::install(*literal_);
    ASSERT_TRUE(memory);
    expectSameBest(*literal_, **memory, "fresh");
    expectSameBest(*literal_, **memory, "remembered");

    ASSERT_TRUE(literal_->execute("BEGIN IMMEDIATE"));
    // These rows have no statement behind them, so they belong in the list of entries but must not
    // turn up among the statements.
    insertEntries(*literal_, 30);
    expectSameBest(*literal_, **memory, "inside a write transaction");
    ASSERT_TRUE(literal_->execute("COMMIT"));
    expectSameBest(*literal_, **memory, "after the transaction");

    auto other = SQLiteDatabase::open(indexFile());
    ASSERT_TRUE(other);
    insertEntries(*other, 40);
    expectSameBest(*literal_, **memory, "after another connection wrote");

    // A plain BEGIN takes no snapshot yet; that happens with the first read after it.
    ASSERT_TRUE(literal_->execute("BEGIN"));
    // Nothing read yet on this transaction: the snapshot is taken by the first search.
    insertEntries(*other, 3);
    // The three rows were committed after BEGIN but before the first read, so they belong to the
    // snapshot. The memory is asked for at just this point and must not answer from the state
    // before them.
    expectSameBest(*literal_, **memory, "at the start of a read transaction", true);
    // These come after the first read, so the snapshot leaves them out until the commit.
    insertEntries(*other, 5);
    expectSameBest(*literal_, **memory, "inside a read transaction, another connection wrote");
    ASSERT_TRUE(literal_->execute("COMMIT"));
    expectSameBest(*literal_, **memory, "after the read transaction");
    // Up to here 30, 40, 3 and 5 rows were written, 78 in all, numbered from 900,000,000. Taking
    // the even ones leaves 39. Deletion is the case where a remembered entry must disappear from
    // the results and the counts must go down again.
    ASSERT_TRUE(other->execute("DELETE FROM entries WHERE rowid >= 900000000 AND rowid % 2 = 0"));
    expectSameBest(*literal_, **memory, "after another connection deleted");
}

}  // namespace
}  // namespace nolt
