/*
 * Exercises the LibraryAsk engine against meeting files in a temporary directory, covering instant
 * answers, ranked sources for a question and recent sources. A test builds AskTestMeeting values,
 * writes them through the library helper and queries through the fixture, which creates the engine
 * on first use and invalidates it before handing it out. Speakers are derived from passage text of
 * the form "Name: words", so editing a passage also changes who speaks. The engine and the meeting
 * dates share one fixed instant, which keeps ages and ranking repeatable. Files must be written
 * before the query that should see them.
 */
#include "core/ask/LibraryAsk.h"
#include "core/ask/StatementVerifier.h"
#include "core/base/ManualClock.h"
#include "core/notes/NoteDocument.h"
#include "core/storage/StorageDefaults.h"
#include "core/text/CaseMapping.h"
#include "AskTestLibrary.h"
#include "support/DiskFiles.h"
#include "support/TestSupport.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <thread>

namespace nolt {
namespace {

using test::AskTestLibrary;
using test::AskTestMeeting;

constexpr double kSecondsPerDay = 86'400;

// Finds a claim's key by its position in the enhanced notes, so call it only once the notes have
// their final text. Claims count across headings: in pricingMeeting, index 0 is the decision.
std::string key(const AskTestMeeting& meeting, std::size_t index) {
    return NoteDocument(meeting.enhancedNotes).claims().at(index).key;
}

// Flattens the groups in order and loses the meeting boundaries, so comparing the result checks
// order and content but not which meeting a text came from.
std::vector<std::string> texts(const std::vector<AskMeetingGroup>& groups) {
    std::vector<std::string> result;
    for (const AskMeetingGroup& group : groups) {
        for (const AskEvidence& item : group.items) {
            result.push_back(item.text);
        }
    }
    return result;
}

std::vector<std::string> texts(const std::vector<AskEvidence>& items) {
    std::vector<std::string> result;
    for (const AskEvidence& item : items) {
        result.push_back(item.text);
    }
    return result;
}

// Speakers as a roster would name them: every passage whose text starts with "<Name>:" is
// spoken by that named speaker.
LibraryAsk::SpeakerNames namesFromPassages(const LibraryMeeting& meeting, const std::optional<std::string>&) {
    LibraryAsk::SpeakerNames names;
    for (const LibraryMeeting::Passage& passage : meeting.passages) {
        // Only the first colon counts, and a passage without one gets no speaker at all.
        if (const std::size_t colon = passage.text.find(':'); colon != std::string::npos) {
            const std::string name = passage.text.substr(0, colon);
            names.passageSpeakers.emplace(passage.id, name);
            // The set holds lower-case names while passageSpeakers keeps the spelling: "Ana: we
            // keep pricing flat" gives "ana" here for matching and "Ana" there for display.
            names.namedSpeakers.insert(CaseMapping::lowercased(name));
        }
    }
    return names;
}

// Holds one library directory, one frozen time and one engine per test. Member order matters: the
// directory must exist before the library helper takes its path, and the engine comes last so that
// it is destroyed first, while the directory and the time it uses are still alive.
class LibraryAskTest : public ::testing::Test {
protected:
    // Keeps the engine for the whole test, so later queries meet an index that already has
    // content. Since each call invalidates, going through here picks up files written since the
    // last query; using engine_ directly skips that. The lazy creation takes no lock, so the first
    // call must not race with another.
    LibraryAsk& engine() {
        if (!engine_) {
            // The handle's clock stands still: it synchronises only when invalidated.
            auto handle =
                std::make_shared<LibraryIndexHandle>(LibraryReader(directory_.path(), 3, 0.02, test::diskFiles()), 1.0,
                                                     clock_, std::make_shared<StatementVerifier>());
            // The engine gets a reader of its own beside the one inside the index handle, and both
            // must point at the same directory.
            LibraryReader reader(directory_.path(), StorageDefaults::LibraryReader::retries,
                                 StorageDefaults::LibraryReader::retryDelay, test::diskFiles());
            // The lambda reads now_ through the fixture at each call instead of storing a copy,
            // which relies on the engine not outliving the fixture.
            engine_ = std::make_unique<LibraryAsk>(
                std::move(reader), std::move(handle), [this] { return now_; }, namesFromPassages);
        }
        // The ask model writes pending edits and invalidates before every query.
        engine_->invalidate();
        return *engine_;
    }

    // Unwraps the result for tests that expect success. A failed query is recorded with its
    // message and yields an empty answer, so the test runs on; the ASSERT macros cannot be used
    // here because the function returns a value.
    InstantAnswer instant(std::string_view question, const AskFilters& filters = {}) {
        LibraryAsk::Result<InstantAnswer> answer = engine().instant(question, filters, LibraryAsk::InstantLimits());
        EXPECT_TRUE(answer) << (answer ? "" : answer.error().message());
        return answer.value_or(InstantAnswer{});
    }

    // The default limits mean ten sources overall and four from one meeting. Tests that look for a
    // particular kind of evidence raise the second number so that the cap does not hide it.
    std::vector<AskEvidence> sources(std::string_view question, const AskFilters& filters = {}, bool attachments = true,
                                     LibraryAsk::RetrievalLimits limits = {10, 4}) {
        LibraryAsk::Result<std::vector<AskEvidence>> found = engine().sources(question, filters, attachments, limits);
        EXPECT_TRUE(found) << (found ? "" : found.error().message());
        return found.value_or(std::vector<AskEvidence>{});
    }

    // A meeting with a decision, an action and a note about pricing, a passage and rough notes.
    AskTestMeeting pricingMeeting(std::string title, double daysAgo) const {
        AskTestMeeting meeting;
        meeting.title = std::move(title);
        // A meeting one day old gets 800,000,000 - 86,400 = 799,913,600. Fractions and zero work
        // too; zero puts the meeting at the current instant.
        meeting.createdAt = Timestamp(now_.secondsSinceReferenceDate() - daysAgo * kSecondsPerDay);
        // The word "pricing" stands in each section, in the rough notes and in the passage, so
        // that one query can reach all kinds of evidence. Tests compare these sentences literally.
        meeting.enhancedNotes =
            "## Decisions\n- Keep pricing flat for the beta.\n\n## Action items\n- Ana sends the pricing deck.\n\n"
            "## Notes\n- Pricing came up twice.\n";
        meeting.roughNotes = "pricing: ask legal";
        // Shares "pricing flat" with the decision, which lets the passage be suggested for it, and
        // sits at 12 seconds, a value the speaker test reads back.
        meeting.addPassage("Ana: we keep pricing flat", 12);
        return meeting;
    }

    test::TemporaryDirectory directory_;
    AskTestLibrary library_{directory_.path()};
    Timestamp now_{800'000'000};
    // Initialised from now_, which therefore has to be declared above it.
    std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>(now_);
    std::unique_ptr<LibraryAsk> engine_;
};

TEST_F(LibraryAskTest, InstantAnswerListsStatementsAndMentions) {
    AskTestMeeting meeting = pricingMeeting("Pricing review", 1);
    meeting.templateKey = "projectSync";
    library_.write(meeting);

    const InstantAnswer answer = instant("What did we decide about pricing?");
    // The topic is what is left once the question words are gone. With a topic present, asking
    // about decisions does not suppress the action; compare the test with an empty topic below.
    EXPECT_EQ(answer.query.topic, "pricing");
    EXPECT_EQ(texts(answer.decisions), (std::vector<std::string>{"Keep pricing flat for the beta."}));
    EXPECT_EQ(texts(answer.actions), (std::vector<std::string>{"Ana sends the pricing deck."}));
    ASSERT_EQ(answer.mentions.size(), 1u);
    const AskMeetingGroup& group = answer.mentions[0];
    EXPECT_EQ(group.meetingID, meeting.id);
    EXPECT_EQ(group.title, "Pricing review");
    EXPECT_EQ(group.templateKey, "projectSync");
    // Collects kinds in a set because their order and number are not the point, only which kinds
    // may appear as mentions.
    std::set<std::string> kinds;
    for (const AskEvidence& item : group.items) {
        kinds.insert(std::string(item.kind.rawValue()));
        EXPECT_TRUE(item.id.starts_with(meeting.id.text() + "|")) << item.id;
    }
    EXPECT_TRUE(kinds.contains("passage"));
    EXPECT_TRUE(kinds.contains("rough_note"));
    // The decision matches the topic as well, but it is already listed as a statement and must not
    // come back as a mention.
    EXPECT_FALSE(kinds.contains("decision"));

    // Indexing is possible here because the text comparison above expects exactly one decision;
    // the second field of its id is empty, whereas recent sources put "action" there.
    const AskEvidence& decision = answer.decisions[0].items[0];
    EXPECT_EQ(decision.id, meeting.id.text() + "||claim|0");
    EXPECT_EQ(decision.state, VerificationState::unverified);
    // An unconfirmed statement gets a suggested passage after filtering.
    ASSERT_TRUE(decision.passage);
    EXPECT_FALSE(decision.passage->confirmsItem);
    EXPECT_EQ(decision.passage->speaker, "Ana");
}

// Sets age against confirmation: the confirmed decision is 300 days old and the unconfirmed one is
// new, yet the old one has to lead.
TEST_F(LibraryAskTest, ConfirmedStatementsComeFirstWithTheirPassage) {
    AskTestMeeting old = pricingMeeting("Old", 300);
    // Ties the decision's key to the passage id. This must happen after the notes are set and
    // before the meeting is written, or the file would lack a matching link.
    old.link(key(old, 0), old.passages[0].id);
    library_.write(old);
    library_.write(pricingMeeting("New", 0));

    const InstantAnswer answer = instant("pricing decisions");
    ASSERT_EQ(answer.decisions.size(), 2u);
    EXPECT_EQ(answer.decisions[0].title, "Old");
    const AskEvidence& confirmed = answer.decisions[0].items[0];
    EXPECT_EQ(confirmed.state, VerificationState::confirmed);
    ASSERT_TRUE(confirmed.passage);
    EXPECT_TRUE(confirmed.passage->confirmsItem);
    // A confirmed statement has to show the very passage it was linked to, not merely one that
    // resembles it.
    EXPECT_EQ(confirmed.passage->id, old.passages[0].id);
    EXPECT_EQ(answer.decisions[1].title, "New");
}

// A statement an assistant confirmed stays unverified, carries the assistant's mark into the
// instant answer and the written answer's sources, and is hidden by "confirmed only".
TEST_F(LibraryAskTest, AnAssistantsConfirmationStaysUnverifiedAndIsMarked) {
    AskTestMeeting meeting = pricingMeeting("Pricing", 1);
    // Filled in by hand because the last field names the assistant that made the link. That name
    // is what separates this case from a link made with link(), which counts as confirmed.
    meeting.links.push_back({key(meeting, 0), meeting.passages[0].id, std::nullopt, "Claude"});
    library_.write(meeting);

    const InstantAnswer answer = instant("pricing decisions");
    ASSERT_EQ(answer.decisions.size(), 1u);
    const AskEvidence& decision = answer.decisions[0].items[0];
    EXPECT_EQ(decision.state, VerificationState::unverified);
    EXPECT_TRUE(decision.confirmedByAssistant);
    ASSERT_EQ(texts(answer.actions), (std::vector<std::string>{"Ana sends the pricing deck."}));
    // The mark belongs to the linked statement alone; the action of the same meeting stays
    // unmarked.
    EXPECT_FALSE(answer.actions[0].items[0].confirmedByAssistant);
    EXPECT_TRUE(instant("pricing decisions", AskFilters{.confirmedOnly = true}).decisions.empty());

    // Allows ten sources from one meeting, so the decision cannot be lost to the usual cap of
    // four.
    const std::vector<AskEvidence> found = sources("What did we decide about pricing?", {}, true, {10, 10});
    const auto kept = std::ranges::find(found, std::string("Keep pricing flat for the beta."), &AskEvidence::text);
    // Stops the test before the iterator is dereferenced when the decision is not among the
    // sources.
    ASSERT_NE(kept, found.end()) << ::testing::PrintToString(texts(found));
    EXPECT_TRUE(kept->confirmedByAssistant);
    EXPECT_FALSE(kept->isConfirmed());
}

TEST_F(LibraryAskTest, ConfirmedOnlyHidesAndCountsUnconfirmedStatements) {
    AskTestMeeting meeting = pricingMeeting("Pricing", 1);
    meeting.enhancedNotes =
        "## Decisions\n- Pricing one.\n- Pricing two.\n- Pricing three.\n\n## Action items\n- Pricing task one.\n"
        "- Pricing task two.\n\n## Notes\n- Pricing note.\n";
    library_.write(meeting);

    const InstantAnswer answer = instant("pricing", AskFilters{.confirmedOnly = true});
    EXPECT_TRUE(answer.decisions.empty());
    EXPECT_TRUE(answer.actions.empty());
    // Three decisions and two tasks make five. The plain note is hidden as well, as the loop below
    // checks, but it does not add to the count.
    EXPECT_EQ(answer.hiddenUnverified, 5);
    // Mentions may be empty here, so the loop falls back to an empty list rather than indexing the
    // first group.
    for (const AskEvidence& item : answer.mentions.empty() ? std::vector<AskEvidence>() : answer.mentions[0].items) {
        EXPECT_NE(item.kind, AskEvidence::Kind::note) << item.text;
    }
}

// Without a topic there is nothing to search for, so the kind named in the question alone decides
// what is listed.
TEST_F(LibraryAskTest, EmptyTopicListsOnlyTheKindAskedFor) {
    library_.write(pricingMeeting("A", 1));
    const InstantAnswer decisions = instant("What did we decide?");
    EXPECT_EQ(texts(decisions.decisions), (std::vector<std::string>{"Keep pricing flat for the beta."}));
    EXPECT_TRUE(decisions.actions.empty());
    EXPECT_TRUE(decisions.mentions.empty());

    // This question has neither a topic nor a kind, so the answer is empty, and nothing is
    // reported as hidden either, since no filter removed anything.
    const InstantAnswer nothing = instant("What did we do?");
    EXPECT_TRUE(nothing.isEmpty());
    EXPECT_EQ(nothing.hiddenUnverified, 0);
}

TEST_F(LibraryAskTest, MentionsSkipTextsListedAsStatementsOfTheSameMeeting) {
    AskTestMeeting first = pricingMeeting("First", 1);
    // Repeats the decision word for word in the same meeting, so it should be dropped from the
    // mentions. The second meeting has the same passage but no such statement, so there it must
    // stay.
    first.addPassage("Keep pricing flat for the beta.");
    AskTestMeeting second;
    second.title = "Second";
    second.addPassage("Keep pricing flat for the beta.");
    library_.write(first);
    library_.write(second);

    const InstantAnswer answer = instant("pricing flat beta");
    for (const AskMeetingGroup& group : answer.mentions) {
        for (const AskEvidence& item : group.items) {
            if (item.text == "Keep pricing flat for the beta.") {
                EXPECT_EQ(group.title, "Second");
            }
        }
    }
    // The loop above would also pass if the text appeared nowhere, so its presence has to be
    // checked separately.
    const std::vector<std::string> mentioned = texts(answer.mentions);
    EXPECT_NE(std::ranges::find(mentioned, "Keep pricing flat for the beta."), mentioned.end());
}

// Ten passages match equally well, and the default InstantLimits let only four of them through for
// one meeting.
TEST_F(LibraryAskTest, AMeetingGivesAtMostFourMentions) {
    AskTestMeeting meeting;
    for (int index = 0; index < 10; ++index) {
        meeting.addPassage(fmt::format("roadmap detail {}", index), index);
    }
    library_.write(meeting);
    const InstantAnswer answer = instant("roadmap");
    ASSERT_EQ(answer.mentions.size(), 1u);
    EXPECT_EQ(answer.mentions[0].items.size(), 4u);
}

TEST_F(LibraryAskTest, TemplateFilterCountsMissingTemplatesAsGeneral) {
    AskTestMeeting general = pricingMeeting("No template", 1);
    AskTestMeeting interview = pricingMeeting("Interview", 2);
    interview.templateKey = "interview";
    AskTestMeeting deleted = pricingMeeting("Deleted file", 3);
    deleted.templateKey = "interview";
    library_.write(general);
    library_.write(interview);
    library_.write(deleted);
    instant("pricing");  // indexes all three
    // Removed only after the query above has indexed it; removed earlier, it would never reach the
    // index and the case would not arise.
    library_.remove(deleted.id);

    // The deleted meeting is still in the index until the next synchronisation; without its
    // file it has no facts and counts as "general".
    LibraryAsk::Result<InstantAnswer> answer =
        engine_->instant("pricing", AskFilters{.templates = {"general"}}, LibraryAsk::InstantLimits());
    // Uses the stored engine in the query above because engine() would invalidate and let the
    // index notice the deletion.
    ASSERT_TRUE(answer);
    std::set<std::string> titles;
    for (const AskMeetingGroup& group : answer->decisions) {
        titles.insert(group.title);
    }
    // "Interview" is left out because its file still names a template, while "Deleted file" had
    // the same template but can no longer show it.
    EXPECT_EQ(titles, (std::set<std::string>{"No template", "Deleted file"}));

    // Goes through engine() again, so the index synchronises first.
    const InstantAnswer interviews = instant("pricing", AskFilters{.templates = {"interview"}});
    ASSERT_EQ(interviews.decisions.size(), 1u);
    EXPECT_EQ(interviews.decisions[0].title, "Interview");
}

// The filter works on two levels: passages must be spoken by the person, while statements, which
// have no speaker of their own, are kept when the person is named in their meeting.
TEST_F(LibraryAskTest, SpeakerFilterMatchesPassagesAndNamedSpeakers) {
    AskTestMeeting withAna = pricingMeeting("With Ana", 1);
    // Puts a second speaker in Ana's meeting, so that letting the whole meeting through would show
    // up as a mention by Bo.
    withAna.addPassage("Bo: pricing is fine");
    AskTestMeeting withoutAna;
    withoutAna.title = "Without Ana";
    withoutAna.enhancedNotes = "## Decisions\n- Pricing goes up.\n";
    withoutAna.addPassage("Bo: pricing goes up");
    library_.write(withAna);
    library_.write(withoutAna);

    // Surrounding white space and letter case are ignored, so this matches "Ana".
    const InstantAnswer answer = instant("pricing", AskFilters{.speaker = " ANA\t"});
    // "Pricing goes up." matches the topic but drops out, because nobody called Ana speaks in its
    // meeting.
    EXPECT_EQ(texts(answer.decisions), (std::vector<std::string>{"Keep pricing flat for the beta."}));
    for (const AskMeetingGroup& group : answer.mentions) {
        for (const AskEvidence& item : group.items) {
            if (item.kind == AskEvidence::Kind::passage) {
                EXPECT_EQ(item.passage->speaker, "Ana") << item.text;
            }
        }
    }
    // A speaker of only spaces lets everyone through.
    EXPECT_EQ(instant("pricing", AskFilters{.speaker = "  "}).decisions.size(), 2u);
}

// Guards against speaker facts being kept from an earlier read: the same engine serves all three
// queries while the file changes between them.
TEST_F(LibraryAskTest, FactsFollowTheMeetingFile) {
    AskTestMeeting meeting = pricingMeeting("Pricing", 1);
    library_.write(meeting);
    EXPECT_EQ(instant("pricing", AskFilters{.speaker = "ana"}).decisions.size(), 1u);
    // The only passage changes hands from Ana to Cy, so after the rewrite nobody named Ana is left
    // in the meeting.
    meeting.passages[0].text = "Cy: we keep pricing flat";
    library_.write(meeting);
    EXPECT_TRUE(instant("pricing", AskFilters{.speaker = "ana"}).decisions.empty());
    EXPECT_EQ(instant("pricing", AskFilters{.speaker = "cy"}).decisions.size(), 1u);
}

// Folder names are case-sensitive on Linux: a meeting whose folder spells its identifier in lower
// case keeps its template and speakers, which the engine reads from the meeting file.
TEST_F(LibraryAskTest, AMeetingInALowerCaseFolderKeepsItsFacts) {
    AskTestMeeting meeting = pricingMeeting("Pricing review", 1);
    meeting.templateKey = "projectSync";
    library_.write(meeting);
    const std::filesystem::path meetings = directory_.path() / "meetings";
    // Where the file system ignores case both spellings name one folder, so the test can only
    // catch a mistake where case counts.
    std::filesystem::rename(meetings / meeting.id.text(), meetings / CaseMapping::lowercased(meeting.id.text()));

    const InstantAnswer answer = instant("What did we decide about pricing?");
    ASSERT_EQ(answer.mentions.size(), 1u);
    EXPECT_EQ(answer.mentions[0].templateKey, "projectSync");
    ASSERT_EQ(answer.decisions.size(), 1u);
    ASSERT_TRUE(answer.decisions[0].items[0].passage);
    EXPECT_EQ(answer.decisions[0].items[0].passage->speaker, "Ana");
}

// Demo meetings may appear in an instant answer, where they are marked, but they give nothing to
// the sources, even when they are the only match.
TEST_F(LibraryAskTest, DemoMeetingsAreMarkedInInstantAnswersAndNeverSources) {
    AskTestMeeting demo = pricingMeeting("Demo", 0);
    library_.write(demo);
    library_.listDemoMeetings({demo.id});
    const InstantAnswer answer = instant("pricing");
    ASSERT_FALSE(answer.decisions.empty());
    EXPECT_TRUE(answer.decisions[0].isDemo);
    EXPECT_TRUE(sources("pricing").empty());
}

TEST_F(LibraryAskTest, SourcesRankAndCapCandidates) {
    AskTestMeeting meeting = pricingMeeting("Pricing", 1);
    meeting.link(key(meeting, 0), meeting.passages[0].id);
    // The attachment's text carries the topic; its file name does not, so a hit must come from the
    // text.
    meeting.attachments.push_back({"Deck.pdf", "pricing tiers for the beta"});
    library_.write(meeting);

    const std::vector<AskEvidence> found = sources("pricing", {}, true, {10, 10});
    ASSERT_FALSE(found.empty());
    // The confirmed decision leads; its confirming passage does not come back on its own.
    EXPECT_EQ(found[0].text, "Keep pricing flat for the beta.");
    EXPECT_TRUE(found[0].isConfirmed());
    bool sawNote = false;
    bool sawAttachment = false;
    for (const AskEvidence& item : found) {
        // Evidence of other kinds may carry this passage too, as the confirmed decision does, so
        // the kind is checked before the id.
        EXPECT_FALSE(item.kind == AskEvidence::Kind::passage && item.passage &&
                     item.passage->id == meeting.passages[0].id);
        if (item.kind == AskEvidence::Kind::note) {
            EXPECT_TRUE(item.id.ends_with("|note")) << item.id;
            sawNote = true;
        }
        if (item.kind == AskEvidence::Kind::attachment) {
            EXPECT_EQ(item.attachmentName, "Deck.pdf");
            sawAttachment = true;
        }
    }
    EXPECT_TRUE(sawNote);
    EXPECT_TRUE(sawAttachment);
    EXPECT_EQ(sources("pricing").size(), 4u);  // at most four of one meeting

    // The third argument switches attachments off altogether.
    for (const AskEvidence& item : sources("pricing", {}, false)) {
        EXPECT_NE(item.kind, AskEvidence::Kind::attachment);
    }
    // Here the overall limit of two is reached before the limit per meeting.
    const std::vector<AskEvidence> two = sources("pricing", {}, true, {2, 4});
    EXPECT_EQ(two.size(), 2u);
}

TEST_F(LibraryAskTest, SourcesSpreadOverMeetingsAndDropRepeatedTexts) {
    AskTestMeeting crowded;
    crowded.title = "Crowded";
    for (int index = 0; index < 6; ++index) {
        crowded.addPassage(fmt::format("budget line {}", index), index);
    }
    // Differs from the first passage only in case, so it counts as a repeat and both must not be
    // returned.
    crowded.addPassage("BUDGET LINE 0", 10);
    AskTestMeeting other;
    other.title = "Other";
    other.addPassage("budget line 0");
    library_.write(crowded);
    library_.write(other);

    const std::vector<AskEvidence> found = sources("budget");
    std::map<std::string, int> perMeeting;
    std::set<std::string> seen;
    for (const AskEvidence& item : found) {
        ++perMeeting[item.meetingTitle];
        // The key joins the meeting title and the lower-case text: a repeat is an error within one
        // meeting, while two meetings may each give the same line.
        EXPECT_TRUE(seen.insert(item.meetingTitle + "|" + CaseMapping::lowercased(item.text)).second) << item.text;
    }
    // Six different lines match in this meeting, but only four may come from it, which leaves room
    // for the other one.
    EXPECT_EQ(perMeeting["Crowded"], 4);
    EXPECT_EQ(perMeeting["Other"], 1);
}

TEST_F(LibraryAskTest, SourcesWithoutTopic) {
    library_.write(pricingMeeting("A", 1));
    // Neither a topic nor a kind can be read from this question, so there is nothing to retrieve;
    // "tasks" in the next one names the actions, which are then listed without a topic.
    EXPECT_TRUE(sources("what did we do?").empty());
    EXPECT_EQ(texts(sources("which tasks?")), (std::vector<std::string>{"Ana sends the pricing deck."}));
}

TEST_F(LibraryAskTest, ConfirmedOnlySourcesKeepPassagesAndRoughNotes) {
    library_.write(pricingMeeting("A", 1));
    const std::vector<AskEvidence> found = sources("pricing", AskFilters{.confirmedOnly = true});
    ASSERT_FALSE(found.empty());
    for (const AskEvidence& item : found) {
        // Statements are dropped here because this meeting has no confirmed ones; the passage and
        // the rough notes are what people said or typed, so the filter leaves them in.
        EXPECT_FALSE(item.isStatement()) << item.text;
    }
}

TEST_F(LibraryAskTest, QueriesMayOverlapOnSeveralThreads) {
    for (int index = 0; index < 5; ++index) {
        library_.write(pricingMeeting(fmt::format("Meeting {}", index), index));
    }
    // Called once, before any thread starts, because the lazy creation inside is not synchronised.
    // The threads then use only the engine itself.
    LibraryAsk& shared = engine();
    std::vector<std::thread> threads;
    std::atomic<int> failures = 0;
    for (int index = 0; index < 4; ++index) {
        // The index is captured by value since the loop goes on changing it while the threads run;
        // the rest is shared by reference and outlives them because of the join below.
        threads.emplace_back([&, index] {
            for (int round = 0; round < 5; ++round) {
                // Invalidating in each round makes synchronisation overlap with queries of the
                // other threads, instead of happening once at the start.
                shared.invalidate();
                // Even threads ask for instant answers and odd ones for sources, giving ten
                // queries of each sort.
                const bool ok = index % 2 == 0 ? shared.instant("pricing", {}, LibraryAsk::InstantLimits()).has_value()
                                               : shared.sources("pricing", {}, true, {10, 4}).has_value();
                failures += ok ? 0 : 1;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures.load(), 0);
}

TEST_F(LibraryAskTest, RecentSourcesInterleaveTheNewestMeetings) {
    for (int index = 0; index < 3; ++index) {
        AskTestMeeting meeting = pricingMeeting(fmt::format("Meeting {}", index), index);
        library_.write(meeting);
    }
    // Two per meeting from three meetings gives six, below the limit of ten. They come in rounds:
    // the rough notes of meetings 0, 1, 2, then their AI notes in the same order.
    const std::vector<AskEvidence> found = engine().recentSources({}, {10, 2});
    ASSERT_EQ(found.size(), 6u);
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(found[index].kind, AskEvidence::Kind::roughNote);
        EXPECT_EQ(found[index].meetingTitle, fmt::format("Meeting {}", index));
        EXPECT_EQ(found[index + 3].kind, AskEvidence::Kind::note);
        EXPECT_EQ(found[index + 3].state, VerificationState::unverified);
        EXPECT_TRUE(found[index + 3].id.ends_with("|action|note"));
    }

    for (int index = 3; index < 12; ++index) {
        library_.write(pricingMeeting(fmt::format("Meeting {}", index), index));
    }
    // With twelve meetings the first round alone fills the limit of ten, so each of the ten newest
    // gives one source and no second round begins.
    const std::vector<AskEvidence> ten = engine().recentSources({}, {10, 2});
    ASSERT_EQ(ten.size(), 10u);
    for (int index = 0; index < 10; ++index) {
        EXPECT_EQ(ten[index].meetingTitle, fmt::format("Meeting {}", index));
    }
    // A zero in either limit means no sources, not an unlimited number.
    EXPECT_TRUE(engine().recentSources({}, {0, 2}).empty());
    EXPECT_TRUE(engine().recentSources({}, {10, 0}).empty());
}

TEST_F(LibraryAskTest, RecentSourcesFallBackToTheTranscript) {
    AskTestMeeting blank = pricingMeeting("Blank notes", 1);
    // White space alone counts as no notes, which sends this meeting to its transcript.
    blank.roughNotes = " \n ";
    blank.enhancedNotes = "\t";
    blank.transcript = "the whole transcript";
    AskTestMeeting empty = pricingMeeting("Nothing", 2);
    // With nothing in any of the three texts, the meeting gives no source instead of an empty one.
    empty.roughNotes = empty.enhancedNotes = empty.transcript = "";
    AskTestMeeting rough = pricingMeeting("Rough only", 3);
    rough.roughNotes = "";
    rough.transcript = "said aloud";
    library_.write(blank);
    library_.write(empty);
    library_.write(rough);

    const std::vector<AskEvidence> found = engine().recentSources({}, {10, 2});
    // "Rough only" still has AI notes, so its transcript stays unused here; it appears below once
    // those notes are ruled out.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].text, "the whole transcript");
    EXPECT_TRUE(found[0].id.ends_with("|action|transcript"));
    EXPECT_EQ(found[1].kind, AskEvidence::Kind::note);

    // Confirmed-only never sends AI notes: a meeting without rough notes gives its transcript.
    const std::vector<AskEvidence> confirmed = engine().recentSources(AskFilters{.confirmedOnly = true}, {10, 2});
    ASSERT_EQ(confirmed.size(), 2u);
    EXPECT_EQ(confirmed[1].text, "said aloud");
}

// A transcript source is read by a person: its line heads name the sides as the detail does.
TEST_F(LibraryAskTest, RecentTranscriptSourcesNameTheSides) {
    AskTestMeeting meeting = pricingMeeting("Call", 1);
    // Clears both kinds of notes to force the fallback to the transcript.
    meeting.roughNotes = meeting.enhancedNotes = "";
    // Only the label inside a bracketed line head is replaced. The "Mic" in the last line is
    // ordinary text and must come through unchanged.
    meeting.transcript = "[00:00 Mic] Welcome.\n[00:10 System audio] The price is high.\n(Mic muted)";
    library_.write(meeting);
    const std::vector<AskEvidence> found = engine().recentSources({}, {10, 2});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text, "[00:00 You] Welcome.\n[00:10 Them] The price is high.\n(Mic muted)");
}

TEST_F(LibraryAskTest, RecentSourcesFilterTemplatesDatesAndDemo) {
    AskTestMeeting none = pricingMeeting("No template", 1);
    AskTestMeeting general = pricingMeeting("General", 2);
    general.templateKey = "general";
    AskTestMeeting demo = pricingMeeting("Demo", 0);
    library_.write(none);
    library_.write(general);
    library_.write(demo);
    library_.listDemoMeetings({demo.id});

    // Only a meeting that names "general" itself passes. A missing template does not count as
    // general here, unlike in instant answers.
    const std::vector<AskEvidence> found = engine().recentSources(AskFilters{.templates = {"general"}}, {10, 1});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].meetingTitle, "General");
    EXPECT_EQ(engine().recentSources({}, {10, 1}).size(), 2u);
    // The cutoff is 800,000,000 - 129,600 = 799,870,400. "No template" at 799,913,600 is later and
    // drops out; "General" at 799,827,200 stays.
    const AskFilters older{.to = Timestamp(now_.secondsSinceReferenceDate() - 1.5 * kSecondsPerDay)};
    const std::vector<AskEvidence> dated = engine().recentSources(older, {10, 1});
    ASSERT_EQ(dated.size(), 1u);
    EXPECT_EQ(dated[0].meetingTitle, "General");
}

TEST_F(LibraryAskTest, RecentSourcesOfASpeaker) {
    AskTestMeeting meeting = pricingMeeting("Pricing", 1);
    meeting.addPassage("Bo: not me", 20);
    // Five characters of "ana: " and 9,000 of filler make 9,005, long enough to exceed the cap on
    // a source's text. The lower-case name also checks that matching ignores case.
    meeting.addPassage("ana: " + std::string(9000, 'x'), 40);
    library_.write(meeting);

    const std::vector<AskEvidence> found = engine().recentSources(AskFilters{.speaker = "ANA"}, {10, 2});
    // With a speaker given, the sources are that person's passages instead of notes, in spoken
    // order, and Bo's passage at 20 seconds is skipped.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].kind, AskEvidence::Kind::passage);
    EXPECT_EQ(found[0].passage->seconds, 12.0);
    EXPECT_EQ(found[0].id, meeting.id.text() + "|action|" + meeting.passages[0].id.text());
    // The source text is cut at 8,000 characters, while the attached passage keeps its full
    // length.
    EXPECT_EQ(found[1].text.size(), 8000u);
    EXPECT_EQ(found[1].passage->text.size(), 9005u);
    // The name is not trimmed here, so the leading space prevents a match, although instant
    // answers accept such a filter.
    EXPECT_TRUE(engine().recentSources(AskFilters{.speaker = " ana"}, {10, 2}).empty());
}

}  // namespace
}  // namespace nolt
