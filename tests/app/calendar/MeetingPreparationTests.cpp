// The preparation sheet of a calendar meeting: its cards and limits, the brief's texts, the
// actions that leave it, follow-ups written at once, copying and writing the summary.
#include "app/calendar/MeetingPreparation.h"

#include "app/pipeline/PipelineStore.h"
#include "support/app/FakeAIService.h"
#include "support/app/FakeClipboard.h"
#include "support/app/FakeMeetingOpener.h"
#include "support/app/FakePassagePlayer.h"
#include "support/app/FakeWindowRaiser.h"
#include "core/model/MeetingCalendarLink.h"
#include "core/notes/NotesTestMeetings.h"

namespace nolt {
namespace {

using test::link;
using test::passage;
using test::recording;

// Answers with the draft the test planned.
struct PlannedDraft final : EventDrafts {
    // Has to be set before openDraft() can reach prepareNotes, which dereferences it without a
    // check. Tests plan it through the fixture's `drafted`.
    std::optional<UUID> id;
    UUID prepareNotes(const CalendarEvent&) override { return *id; }
};

// Joins the real MeetingBriefActions and MeetingPreparation to the pipeline's store and a set of
// fakes. A test saves meetings, calls show() to put the event on the briefs, then reads
// sheet->content() or calls one of the sheet's actions.
class MeetingPreparationTest : public test::PipelineStore {
protected:
    void SetUp() override {
        PipelineStore::SetUp();
        briefs = std::make_unique<MeetingBriefActions>(MeetingBriefActions::Services{
            .store = *store,
            .savedAudio = audio,
            .nudgedEvent = [](std::string_view, const std::optional<CalendarEvent>& event) { return event; },
            .window = raiser,
            .ai = ai,
            .alert = alert()});
        sheet = std::make_unique<MeetingPreparation>(MeetingPreparation::Services{.loop = loop,
                                                                                  .store = *store,
                                                                                  .briefs = *briefs,
                                                                                  .audio = audio,
                                                                                  .opener = opener,
                                                                                  .drafts = drafts,
                                                                                  .clipboard = clipboard});
        // Every passage has saved audio unless its id is in `lost`. The set is read at each call,
        // so a test can take audio away or give it back while the sheet is open.
        audio.saved = [this](const TranscriptSegment& passage, const Meeting&) { return !lost.contains(passage.id); };
        // The start lies after the meetings the tests create around 1000, which makes those the
        // earlier ones. The title equals relatedMeeting's default, and the tests rely on that
        // match to relate them.
        event = CalendarEvent{.id = "launch",
                              .provider = CalendarProviderKind::google,
                              .title = "Launch review",
                              .start = Timestamp(2'000'000)};
    }

    // A related earlier meeting with `decisions` and `actions`, each confirmed by a passage, and
    // `pins` pinned passages.
    UUID relatedMeeting(double createdAt, int decisions, int actions, int pins, std::string title = "Launch review") {
        Meeting meeting{Timestamp(createdAt)};
        meeting.title = std::move(title);
        meeting.audio.push_back(recording());
        std::string notes = "## Decisions\n";
        const auto confirm = [&](const std::string& kind, const std::string& text) {
            // Key and passage are made from the same text, so the link ties a note line to the
            // words that confirm it. The key has the form kind|normalized text|0.
            std::string key = kind + "|" + MeetingBrief::normalized(text) + "|0";
            // The position comes from the count before the push, so passages land at 0, 10, 20 and
            // so on.
            meeting.transcriptSegments.push_back(
                passage(meeting.audio[0], 10.0 * meeting.transcriptSegments.size(), text));
            // Must follow the push, because back() is the passage just added.
            meeting.evidenceLinks.push_back(link(key, meeting.transcriptSegments.back()));
        };
        for (int index = 0; index < decisions; ++index) {
            // One string feeds both the note line and confirm(). If the two differed, the evidence
            // key would no longer belong to the bullet.
            const std::string text = "We ship feature " + std::to_string(index) + ".";
            notes += "- " + text + "\n";
            confirm("decision", text);
        }
        notes += "## Action items\n";
        for (int index = 0; index < actions; ++index) {
            const std::string text = "Ana sends report " + std::to_string(index) + ".";
            notes += "- " + text + "\n";
            confirm("action", text);
        }
        meeting.enhancedNotes = notes;
        for (int index = 0; index < pins; ++index) {
            // Pins start at 500, behind the confirmed passages: 4 decisions and 7 actions make 11
            // of them, the last at 100. More than 50 confirmed items would run into the pins.
            meeting.transcriptSegments.push_back(
                passage(meeting.audio[0], 500.0 + index * 10, "Pinned " + std::to_string(index)));
            meeting.pinnedSegmentIDs.push_back(meeting.transcriptSegments.back().id);
        }
        return add(std::move(meeting));
    }
    // Sets a copy of `event` as it is now and drains the loop, so the content is ready to read on
    // return. After changing `event`, or after an action that left the sheet, call it again.
    void show() {
        briefs->preparationEvent.set(event);
        loop.runUntilIdle();
    }
    // Changes only the writing model and saves the rest of the settings as they were read.
    void chooseWriter(AIProvider provider) {
        AppSettings settings = store->settings().get();
        settings.device.writing = ModelChoice(provider, "model");
        store->setSettings(settings);
    }

    std::set<UUID> lost;
    FakeWindowRaiser raiser;
    std::unique_ptr<MeetingBriefActions> briefs;
    std::unique_ptr<MeetingPreparation> sheet;
    CalendarEvent event;
    FakePassagePlayer audio;
    FakeClipboard clipboard;
    // Refers into `clipboard`, so it must stay declared after it. Clearing it clears what the fake
    // has recorded.
    std::string& copiedText = clipboard.copied;
    FakeMeetingOpener opener;
    PlannedDraft drafts;
    // Another name for the planned draft's id, declared after `drafts` for the same reason.
    std::optional<UUID>& drafted = drafts.id;
    test::FakeAIService ai;
};

TEST_F(MeetingPreparationTest, ACardShowsAtMostThreeDecisionsFiveFollowUpsAndTwoPinnedPassagesWithSavedAudio) {
    // Each number is above its limit (4 over 3, 7 over 5, 3 over 2), so the sizes below show the
    // cut and not merely the supply.
    const UUID id = relatedMeeting(1000, 4, 7, 3);
    show();
    ASSERT_EQ(sheet->content().cards.size(), 1U);
    const MeetingPreparation::Card& card = sheet->content().cards[0];
    EXPECT_EQ(card.meetingID, id);
    EXPECT_EQ(card.decisions.size(), 3U);
    EXPECT_EQ(card.followUps.size(), 5U);
    ASSERT_EQ(card.pinned.size(), 2U);
    EXPECT_EQ(card.pinned[0].text, "Pinned 0");

    // Without the audio of its passages nothing is confirmed, and a lost pin is skipped.
    for (const TranscriptSegment& passage : stored(id).transcriptSegments) lost.insert(passage.id);
    // Only the third pin keeps its audio. The limit of two had left it out before; now that the
    // first two are skipped it moves up, so the limit applies to the pins that can be played.
    lost.erase(stored(id).pinnedSegmentIDs[2]);
    // Nothing tells the sheet that `lost` changed. This edit to the rough notes changes the stored
    // meeting, and the card is checked once the loop has run.
    store->modify(
        id, [](Meeting& meeting) { meeting.roughNotes += "."; }, MeetingStore::SaveTiming::immediate);
    loop.runUntilIdle();
    // Fetched again because `card` refers to content that the rebuild may have replaced.
    const MeetingPreparation::Card& bare = sheet->content().cards[0];
    EXPECT_TRUE(bare.decisions.empty());
    EXPECT_TRUE(bare.followUps.empty());
    ASSERT_EQ(bare.pinned.size(), 1U);
    EXPECT_EQ(bare.pinned[0].text, "Pinned 2");
    lost.insert(stored(id).pinnedSegmentIDs[2]);
    store->modify(
        id, [](Meeting& meeting) { meeting.roughNotes += "."; }, MeetingStore::SaveTiming::immediate);
    loop.runUntilIdle();
    // With its last pin gone too, the meeting still has a card, but an empty one.
    EXPECT_TRUE(sheet->content().cards[0].isEmpty());
}

TEST_F(MeetingPreparationTest, AtMostThreeCardsWhileTheBriefCountsEveryRelatedMeeting) {
    for (int index = 0; index < 5; ++index) relatedMeeting(1000 + index, 1, 0, 0);
    // The newest of the six has another title and is not related, so the caption says 5 and not 6.
    relatedMeeting(1500, 1, 0, 0, "Other meeting");
    show();
    EXPECT_EQ(sheet->content().cards.size(), 3U);
    EXPECT_EQ(MeetingPreparation::caption(sheet->content().brief),
              "From 5 earlier meetings on this computer. Open jumps to the cited moment.");
    EXPECT_FALSE(sheet->content().linked);
}

TEST_F(MeetingPreparationTest, TheBriefsTextsFollowTheirCounts) {
    MeetingBrief brief;
    brief.relatedMeetings.emplace_back(Timestamp(0));
    EXPECT_EQ(MeetingPreparation::caption(brief),
              "From 1 earlier meeting on this computer. Open jumps to the cited moment.");
    const std::vector<std::pair<int, std::string>> notes{
        {0, ""},
        {1, "1 item was mentioned again in a later meeting; kept open until marked completed."},
        {3, "3 items were mentioned again in a later meeting; kept open until marked completed."}};
    for (const auto& [count, note] : notes) EXPECT_EQ(MeetingPreparation::revisitedNote(count), note) << count;

    MeetingBrief::Bullet bullet{.meetingTitle = "Kickoff", .meetingDate = Timestamp(1000)};
    // Taken from the code's own formatter, so the expected texts do not fix a date format.
    const std::string date = MeetingBrief::dateText(Timestamp(1000));
    EXPECT_EQ(MeetingPreparation::citation(bullet), "Kickoff, " + date);
    // U+2068 and U+2069 isolate the title's text direction, so a right-to-left title cannot
    // reorder the words around it.
    EXPECT_EQ(MeetingPreparation::openHelp(bullet), "Show \u2068Kickoff\u2069");
    // 75 seconds read as 1:15. Without this value, as above, both texts leave the time out.
    bullet.meetingSeconds = 75;
    EXPECT_EQ(MeetingPreparation::citation(bullet), "Kickoff, " + date + " at 1:15");
    EXPECT_EQ(MeetingPreparation::openHelp(bullet), "Show \u2068Kickoff\u2069 at 1:15");
}

TEST_F(MeetingPreparationTest, OpeningABulletACardOrTheDraftLeavesTheSheet) {
    const UUID earlier = relatedMeeting(1000, 1, 0, 0);
    show();
    // A copy, since bullets[0] is still compared after openBullet has cleared the event and left
    // the sheet.
    const std::vector<MeetingBrief::Bullet> bullets = sheet->content().brief.bullets();
    ASSERT_FALSE(bullets.empty());
    sheet->openBullet(bullets[0]);
    EXPECT_EQ(opener.meetingIDs(), std::vector<UUID>{earlier});
    EXPECT_EQ(briefs->passageFocus.get(), (PassageFocus{earlier, bullets[0].segmentID, true}));
    EXPECT_FALSE(briefs->preparationEvent.get());

    show();
    sheet->openCard(earlier);
    EXPECT_EQ(opener.meetingIDs().back(), earlier);
    EXPECT_FALSE(sheet->event());

    // No meeting is linked: the draft is made; once one is linked, it is opened.
    show();
    // Created after the event's start and under another title, so it does not become a related
    // meeting.
    drafted = relatedMeeting(3'000'000, 0, 0, 0, "Draft");
    sheet->openDraft();
    EXPECT_EQ(opener.meetingIDs().back(), *drafted);
    EXPECT_FALSE(sheet->event());
    const Timestamp now = loop.clock().now();
    // Gives the draft the event's calendar link, which is what fills content().linked at the next
    // show().
    store->modify(
        *drafted, [&](Meeting& meeting) { MeetingCalendarLink::apply(event, meeting, now); },
        MeetingStore::SaveTiming::immediate);
    // A different id on purpose: if openDraft asked for a draft again, the opener would get this
    // one and not `linked`.
    drafted = UUID::random();
    show();
    ASSERT_TRUE(sheet->content().linked);
    // Read before openDraft, which leaves the sheet and may change its content.
    const UUID linked = *sheet->content().linked;
    sheet->openDraft();
    EXPECT_EQ(opener.meetingIDs().back(), linked);
}

TEST_F(MeetingPreparationTest, TickingAFollowUpWritesTheMeetingAndUntickingRemovesEveryCopy) {
    const UUID id = relatedMeeting(1000, 0, 1, 0);
    show();
    const std::string key = sheet->content().cards[0].followUps[0].key;
    store->modify(
        id,
        [&](Meeting& meeting) {
            // The key stands on both sides of another one. Unticking must remove both copies and
            // keep "other"; ticking again then adds a single copy at the end.
            meeting.completedFollowUpKeys = {key, "other", key};
        },
        MeetingStore::SaveTiming::immediate);
    EXPECT_TRUE(sheet->followUpDone(id, key));
    sheet->setFollowUpDone(id, key, false);
    EXPECT_EQ(stored(id).completedFollowUpKeys, std::vector<std::string>{"other"});
    sheet->setFollowUpDone(id, key, true);
    EXPECT_EQ(stored(id).completedFollowUpKeys, (std::vector<std::string>{"other", key}));
    // A meeting gone from the library reads as off and is left alone.
    const UUID gone = UUID::random();
    EXPECT_FALSE(sheet->followUpDone(gone, key));
    // No expectation follows: the call passes by returning normally for an id the store does not
    // know.
    sheet->setFollowUpDone(gone, key, true);
}

TEST_F(MeetingPreparationTest, PlayingAPinnedPassagePlaysOnlyOneTheCardLists) {
    const UUID id = relatedMeeting(1000, 0, 0, 1);
    show();
    sheet->play(id, sheet->content().cards[0].pinned[0].id);
    // A random id is not among the card's pins, so "Pinned 0" stays the only text played.
    sheet->play(id, UUID::random());
    EXPECT_EQ(audio.playedTexts(), std::vector<std::string>{"Pinned 0"});
    // Playing keeps the event, unlike the open actions, which clear it.
    EXPECT_TRUE(sheet->event());
}

TEST_F(MeetingPreparationTest, CopiedLastsUntilTheBriefChangesOrTheSheetOpensAgain) {
    const UUID id = relatedMeeting(1000, 1, 0, 0);
    show();
    sheet->copyBrief();
    EXPECT_EQ(copiedText, *sheet->content().brief.markdown());
    EXPECT_TRUE(sheet->copied());
    // An edit that leaves the brief as it was keeps it.
    store->modify(
        id, [](Meeting& meeting) { meeting.roughNotes = "edited"; }, MeetingStore::SaveTiming::immediate);
    EXPECT_TRUE(sheet->copied());
    // A second related meeting adds its own decision, so the brief is no longer the text that was
    // copied.
    relatedMeeting(1100, 1, 0, 0);
    EXPECT_FALSE(sheet->copied());
    sheet->copyBrief();
    // The same event comes back with the same brief, so it is the closing, not a change of text,
    // that resets copied().
    briefs->preparationEvent.set(std::nullopt);
    show();
    EXPECT_FALSE(sheet->copied());

    // A brief without bullets copies nothing.
    copiedText.clear();
    // No stored meeting has this title, so the brief has no bullets to copy.
    event.title = "Nothing related";
    show();
    sheet->copyBrief();
    EXPECT_TRUE(copiedText.empty());
    EXPECT_FALSE(sheet->copied());
}

TEST_F(MeetingPreparationTest, TheSummaryIsWrittenOnThisComputerAndAFailureKeepsTheEarlierOne) {
    relatedMeeting(1000, 1, 0, 0);
    // A cloud provider: canWrite() is false and writeSummary() returns without reaching the AI
    // service.
    chooseWriter(AIProvider::openAI);
    show();
    EXPECT_FALSE(sheet->canWrite());
    sheet->writeSummary();
    EXPECT_TRUE(ai.writings.empty());

    chooseWriter(AIProvider::embeddedLlama);
    // Answers are used in order: the first write succeeds and the second fails.
    ai.writingAnswers = {AIResult{.text = "Decided.\nOpen.\nWatch."},
                         std::unexpected(AIError::providerMessage("The writer stopped."))};
    EXPECT_TRUE(sheet->canWrite());
    sheet->writeSummary();
    EXPECT_TRUE(sheet->writing());
    // Called while the first write is still waiting for the loop, so it is ignored and only one
    // writing is recorded.
    sheet->writeSummary();
    loop.runUntilIdle();
    EXPECT_EQ(ai.writings.size(), 1U);
    EXPECT_FALSE(sheet->writing());
    EXPECT_EQ(sheet->summary(), "Decided.\nOpen.\nWatch.");

    sheet->writeSummary();
    loop.runUntilIdle();
    // The failed write leaves the earlier summary in place and reports its error next to it.
    EXPECT_EQ(sheet->summary(), "Decided.\nOpen.\nWatch.");
    EXPECT_EQ(sheet->summaryError(), "Could not write the brief: The writer stopped.");

    // A write that ends after its sheet closed lands nowhere.
    sheet->writeSummary();
    // The event is cleared before the loop can deliver the answer. Reopening the same event then
    // shows neither a late result nor the summary written before.
    briefs->preparationEvent.set(std::nullopt);
    show();
    loop.runUntilIdle();
    EXPECT_FALSE(sheet->summary());
    EXPECT_FALSE(sheet->summaryError());
}

}  // namespace
}  // namespace nolt
