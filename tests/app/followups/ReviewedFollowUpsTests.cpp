// Reviewed follow-ups over a real meeting store holding the demo meeting (two confirmed
// statements: a decision and Priya's action): which actions count, their order and search, the
// completion written through the store, the copy text, the plan sheet's refusals and saves, and
// the follow-up draft.
#include "app/followups/ReviewedFollowUps.h"

#include <gtest/gtest.h>

#include "app/followups/FollowUpDetailsSheet.h"
#include "app/followups/FollowUpDraft.h"
#include "app/onboarding/DemoMeeting.h"
#include "core/notes/EvidenceReview.h"
#include "support/app/FakePassagePlayer.h"
#include "support/app/StoreServices.h"

namespace nolt::test {
namespace {

// The demo notes must hold this sentence and the next one character for character. The tests find
// them by equality or by substring, so a changed demo text makes keyOf return an empty key and
// makes the replace calls below throw, since find then gives npos.
constexpr std::string_view priya = "Priya Raman will send the final announcement draft by Tuesday, October 6.";
constexpr std::string_view daniel = "Daniel Brooks will check the keyboard flow and share the result on Wednesday.";

// Says yes for every passage, so whatever a list still leaves out was left out for a reason in the
// meeting itself, such as a recording marked removed.
const ReviewedFollowUps::HasAudio anyAudio = [](const TranscriptSegment&, const Meeting&) { return true; };

// Keeps the list's order, so comparing the result checks which statements are listed and how they
// are sorted in one step.
std::vector<std::string> texts(const std::vector<ReviewedFollowUps::Item>& items) {
    std::vector<std::string> out;
    for (const ReviewedFollowUps::Item& item : items) out.push_back(item.claim.text);
    return out;
}

// A demo meeting whose Daniel action is confirmed too, made at `seconds` since 2001.
Meeting meetingAt(double seconds, std::string title = "Launch review") {
    // The seconds become the creation time, which the list sorts by. The title is replaced
    // afterwards so that tests can tell otherwise equal meetings apart.
    Meeting meeting = DemoMeeting::make(Timestamp(seconds));
    meeting.title = std::move(title);
    // The claims are parsed from the notes instead of being written out here, so the new link
    // carries the same key the list will later work out for the same sentence.
    for (const EvidenceClaim& claim : EvidenceReview::claims(meeting.enhancedNotes)) {
        if (claim.text == daniel) {
            // The seventh segment is Daniel's passage; its start is the 00:37 that the copy text
            // test expects as his source. Without this link his action would be unconfirmed and
            // the list would hold only Priya's.
            meeting.evidenceLinks.push_back(EvidenceLink::make(claim.key, meeting.transcriptSegments[6].id,
                                                               Timestamp(seconds), claim.text, "action"));
        }
    }
    return meeting;
}

// Gives the key under which plans and completions are stored for a statement. An unmatched text
// gives an empty string and no failure, so a mistyped sentence shows up only later, as a plan that
// belongs to no action.
std::string keyOf(const Meeting& meeting, std::string_view text) {
    for (const EvidenceClaim& claim : EvidenceReview::claims(meeting.enhancedNotes)) {
        if (claim.text == text) return claim.key;
    }
    return {};
}

TEST(ReviewedFollowUpsList, ListsConfirmedActionsNewestMeetingFirstAndLeavesOutWhatDoesNotCount) {
    Meeting older = meetingAt(1000, "Older");
    Meeting newer = meetingAt(2000, "Newer");
    // Handed over oldest first, the reverse of the expected result, so the order below can only
    // come from sorting.
    const std::vector<Meeting> meetings{older, newer};
    const std::vector<ReviewedFollowUps::Item> items = ReviewedFollowUps::items(meetings, false, "", anyAudio);
    // Two meetings with two actions each give four items. The demo's decision is confirmed as
    // well, so it is its kind and not a missing link that keeps it out. Inside one meeting Priya's
    // action comes before Daniel's.
    ASSERT_EQ(texts(items), (std::vector<std::string>{std::string(priya), std::string(daniel), std::string(priya),
                                                      std::string(daniel)}))
        << "no decision is listed; only actions";
    EXPECT_EQ(items[0].meeting->title, "Newer");
    // The meeting's identifier is part of the item's, because the same sentence can stand in
    // several meetings and each needs an identity of its own.
    EXPECT_EQ(items[0].id(), newer.id.text() + ":" + keyOf(newer, priya));
    // The fraction is cut and not rounded: 6.72 s reads 00:06, where rounding would give 00:07.
    EXPECT_EQ(items[0].passageTime(), "00:06") << "the second passage starts at 6.72 s";

    // The same creation time orders by identifier text.
    Meeting twin = meetingAt(1000, "Twin");
    const std::vector<Meeting> twins{older, twin};
    // The identifiers are not fixed in the test, so the smaller text is worked out here and not
    // written down.
    const std::string first = std::min(older.id.text(), twin.id.text());
    EXPECT_EQ(ReviewedFollowUps::items(twins, false, "", anyAudio).front().meeting->id.text(), first);

    // A removed recording, a recording the caller cannot play, and a flagged action are left out.
    Meeting removed = older;
    // The caller's answer is still yes here, so the mark on the recording must be enough by itself
    // to drop both actions.
    removed.audio.front().removedAt = Timestamp(1500);
    EXPECT_TRUE(ReviewedFollowUps::items(std::vector<Meeting>{removed}, false, "", anyAudio).empty());
    const ReviewedFollowUps::HasAudio missing = [](const TranscriptSegment&, const Meeting&) { return false; };
    EXPECT_TRUE(ReviewedFollowUps::items(std::vector<Meeting>{older}, false, "", missing).empty());
    Meeting flagged = older;
    const std::string flaggedText = "(Not supported by the recording) " + std::string(priya);
    // Writes the marker in front of Priya's sentence and leaves the evidence links alone. Daniel's
    // action must stay, which shows that a flag affects its own statement and not the whole
    // meeting.
    flagged.enhancedNotes.replace(flagged.enhancedNotes.find(priya), priya.size(), flaggedText);
    EXPECT_EQ(texts(ReviewedFollowUps::items(std::vector<Meeting>{flagged}, false, "", anyAudio)),
              std::vector<std::string>{std::string(daniel)});

    // A statement standing twice is listed once.
    Meeting twice = older;
    twice.enhancedNotes += "\n- " + std::string(daniel);
    // The added bullet repeats Daniel's sentence, so the notes hold three action lines but the
    // list stays at two.
    EXPECT_EQ(ReviewedFollowUps::items(std::vector<Meeting>{twice}, false, "", anyAudio).size(), 2u);
    // So is a meeting handed in twice.
    EXPECT_EQ(texts(ReviewedFollowUps::items(std::vector<Meeting>{older, older}, false, "", anyAudio)),
              (std::vector<std::string>{std::string(priya), std::string(daniel)}));
}

TEST(ReviewedFollowUpsList, TheWindowsCacheFollowsEachNewVersionOfAMeeting) {
    // Held by shared pointer, as the cache test needs to swap one meeting for a new object and to
    // compare which object an item points at.
    std::vector<std::shared_ptr<const Meeting>> meetings{std::make_shared<const Meeting>(meetingAt(1000, "A")),
                                                         std::make_shared<const Meeting>(meetingAt(2000, "B"))};
    ReviewedFollowUps::ActionCache cache;
    // Computed without a cache, as the reference for both cached calls.
    const auto uncached = ReviewedFollowUps::items(meetings, false, "", anyAudio);
    // The first call has an empty cache to fill, the second finds it filled; neither may change
    // the result.
    EXPECT_EQ(ReviewedFollowUps::items(meetings, false, "", anyAudio, {}, &cache), uncached);
    EXPECT_EQ(ReviewedFollowUps::items(meetings, false, "", anyAudio, {}, &cache), uncached) << "from the cache";
    // Compares pointers, not contents. Meeting B, made at 2000, is the newer one and therefore
    // stands first.
    EXPECT_EQ(uncached.front().meeting, meetings[1]) << "the store's shared meeting, not a copy";

    // The edit is made on a copy because the shared meeting is const; a new version is always a
    // new object in the vector, with the same identifier as before.
    Meeting flagged = *meetings[1];
    const std::string marked = "(Not supported by the recording) " + std::string(priya);
    flagged.enhancedNotes.replace(flagged.enhancedNotes.find(priya), priya.size(), marked);
    meetings[1] = std::make_shared<const Meeting>(std::move(flagged));
    // Meeting A still gives two actions and B now only Daniel's, so three in all. A cache that
    // answered for B by its identifier alone would still give four.
    EXPECT_EQ(ReviewedFollowUps::items(meetings, false, "", anyAudio, {}, &cache).size(), 3u)
        << "a new version of the meeting is parsed again";
}

TEST(ReviewedFollowUpsList, SearchesStatementsTitlesOwnersAndWaitingOnButNotTheDueDay) {
    Meeting meeting = meetingAt(1000, "Launch review");
    // Only Priya's action gets a plan, so a query that matches the owner or the waiting-on text
    // must find one item and not two.
    meeting.followUpDetails.push_back(
        FollowUpDetails::make(keyOf(meeting, priya), "Jordan Lee", "2026-10-06", "Legal sign-off", Timestamp(1000)));
    const std::vector<Meeting> meetings{meeting};
    struct Case {
        std::string_view query;
        std::size_t found;
    };
    // A query of blanks counts as no search and finds both. Case is ignored, and so are accents:
    // "Priyá" finds Priya. The title belongs to both actions, so "launch REVIEW" finds two, while
    // the stored due day finds none.
    for (const Case& c : {Case{"", 2}, Case{"   ", 2}, Case{"JORDAN", 1}, Case{"legal", 1}, Case{"keyboard", 1},
                          Case{"launch REVIEW", 2}, Case{"2026-10-06", 0}, Case{"Priyá", 1}, Case{"nothing", 0}}) {
        EXPECT_EQ(ReviewedFollowUps::items(meetings, false, c.query, anyAudio).size(), c.found) << c.query;
    }
}

TEST(ReviewedFollowUpsList, CopiesBulletsPlansAndSources) {
    Meeting meeting = meetingAt(1000, "Launch review");
    // The owner is absent here, not empty, so the copied plan line has to start at "Due:" with no
    // owner label.
    meeting.followUpDetails.push_back(
        FollowUpDetails::make(keyOf(meeting, priya), std::nullopt, "2026-10-06", "Legal", Timestamp(1000)));
    const std::vector<ReviewedFollowUps::Item> items =
        ReviewedFollowUps::items(std::vector<Meeting>{meeting}, false, "", anyAudio);
    // The caller formats the meeting's day. A fixed answer keeps the expected text free of the
    // machine's locale and time zone.
    const auto day = [](Timestamp) { return std::string("Oct 1, 2026"); };
    // An entry is a bullet, a plan line if there is a plan, and a source line, with a blank line
    // between entries. Daniel has no plan, so his source follows the bullet directly without an
    // empty line.
    EXPECT_EQ(
        ReviewedFollowUps::text(items, day),
        "\u2022 " + std::string(priya) +
            "\n  Due: 2026-10-06 \u00B7 Waiting on: Legal\n  Source: Launch review \u00B7 Oct 1, 2026 \u00B7 00:06"
            "\n\n\u2022 " +
            std::string(daniel) + "\n  Source: Launch review \u00B7 Oct 1, 2026 \u00B7 00:37");
    EXPECT_EQ(ReviewedFollowUps::text({}, day), "");
    EXPECT_EQ(ReviewedFollowUps::detailsText(std::nullopt), "");
    // The empty owner is a value and the two others are absent, so one label is printed and no
    // separator.
    EXPECT_EQ(ReviewedFollowUps::detailsText(FollowUpDetails::make("k", "", std::nullopt, std::nullopt, Timestamp(0))),
              "Owner: ")
        << "a present but empty value keeps its label";
}

class FollowUpStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use the
        // store without checking it again.
        store = services.open(scratch / "library");
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->insertImported(meetingAt(1000), false));
        // The library was empty before, so the first meeting is the one just inserted. Its
        // identifier is kept because the meeting itself is replaced by each update.
        meetingID = store->meetings().get().front().id;
    }
    // Asks the store on every call, so an expectation made after a save sees what the store holds
    // now.
    const Meeting& meeting() const { return *store->meeting(meetingID); }
    // The items come from the stored meeting at this moment. An item kept from an earlier call
    // still describes the earlier state, which the refusal tests below depend on.
    std::vector<ReviewedFollowUps::Item> listed(bool completed) const {
        return ReviewedFollowUps::items(std::vector<Meeting>{meeting()}, completed, "", anyAudio);
    }
    std::unique_ptr<FollowUpDetailsSheet> planSheet(const ReviewedFollowUps::Item& item) {
        // The clock and the day are fixed: a saved plan is stamped 5000, and a sheet without a day
        // starts at 2026-10-01. Closing the sheet only raises the fixture's counter.
        return std::make_unique<FollowUpDetailsSheet>(
            item, FollowUpDetailsSheet::Services{.store = *store,
                                                 .audio = audio,
                                                 .now = [] { return Timestamp(5000); },
                                                 .today = [] { return std::string("2026-10-01"); },
                                                 .dismiss = [this] { ++dismissed; }});
    }

    // Members are destroyed in reverse order, so the store goes before the services it was opened
    // with, and the folder on disk goes last.
    TemporaryDirectory scratch;
    StoreServices services{scratch / "Trash", StoreServices::Files::plain};
    std::unique_ptr<MeetingStore> store;
    // Every passage counts as saved, as anyAudio.
    FakePassagePlayer audio;
    UUID meetingID;
    int dismissed = 0;
};

TEST_F(FollowUpStoreTest, CompletingAppendsTheKeyAndReopeningRemovesEveryCopy) {
    const ReviewedFollowUps::Item item = listed(false).front();
    Meeting withOther = meeting();
    // The key stands on both sides of a foreign one, so reopening must remove two entries and
    // leave "other" in place; removing just the first match would fail.
    withOther.completedFollowUpKeys = {item.claim.key, "other", item.claim.key};
    store->update(withOther, MeetingStore::SaveTiming::immediate);
    ReviewedFollowUps::setCompleted(false, item, *store, anyAudio);
    EXPECT_EQ(meeting().completedFollowUpKeys, std::vector<std::string>{"other"});
    ReviewedFollowUps::setCompleted(true, item, *store, anyAudio);
    EXPECT_EQ(meeting().completedFollowUpKeys, (std::vector<std::string>{"other", item.claim.key}));
    EXPECT_EQ(texts(listed(true)), std::vector<std::string>{std::string(priya)});

    // Refused once the recording is marked removed: the key stays as it was.
    Meeting removed = meeting();
    // The item was listed before this change, so the refusal can only come from looking at the
    // meeting as the store holds it now.
    removed.audio.front().removedAt = Timestamp(2000);
    store->update(removed, MeetingStore::SaveTiming::immediate);
    ReviewedFollowUps::setCompleted(false, item, *store, anyAudio);
    EXPECT_EQ(meeting().completedFollowUpKeys, (std::vector<std::string>{"other", item.claim.key}));
}

TEST_F(FollowUpStoreTest, ThePlanSheetSavesClearsAndRefusesAsItsTextsSay) {
    const ReviewedFollowUps::Item item = listed(false).front();
    std::unique_ptr<FollowUpDetailsSheet> sheet = planSheet(item);
    EXPECT_EQ(sheet->dueDay(), "2026-10-01") << "no plan: today in the picker";
    // Blanks and a line break count as nothing typed; otherwise this save would leave a plan with
    // an invisible owner.
    sheet->owner = "  \n ";
    sheet->save();
    EXPECT_EQ(dismissed, 1) << "nothing typed closes without a record";
    EXPECT_TRUE(meeting().followUpDetails.empty());

    // An empty day means the due switch is left alone, and `saved` tells whether the sheet must
    // accept the values.
    struct Refusal {
        std::string owner;
        std::string waitingOn;
        std::string day;
        bool saved;
    };
    // The limits are 120 characters for the owner and 500 for waiting on: exactly that many are
    // saved, one more is refused. The day 2025-02-30 has the right form but is not in the
    // calendar. The accepted case comes last, so a record left by a refused one would not go
    // unnoticed below.
    for (const Refusal& c :
         {Refusal{std::string(121, 'a'), "", "", false}, Refusal{"", std::string(501, 'w'), "", false},
          Refusal{"", "", "2025-02-30", false}, Refusal{std::string(120, 'a'), std::string(500, 'w'), "", true}}) {
        // A new sheet for each case, so no error or typed text carries over from the one before.
        sheet = planSheet(listed(false).front());
        sheet->owner = c.owner;
        sheet->waitingOn = c.waitingOn;
        if (!c.day.empty()) {
            sheet->hasDueDay = true;
            sheet->setDueDay(c.day);
        }
        sheet->save();
        EXPECT_EQ(sheet->error().has_value(), !c.saved) << c.owner.size() << " " << c.waitingOn.size() << " " << c.day;
        if (!c.saved) {
            EXPECT_EQ(*sheet->error(), FollowUpReminderFailure::text(FollowUpReminderError::invalidDetails));
        }
    }
    ASSERT_EQ(meeting().followUpDetails.size(), 1u);

    sheet = planSheet(listed(false).front());
    sheet->owner = "Priya Raman";
    sheet->waitingOn = "";
    sheet->hasDueDay = true;
    sheet->setDueDay("2026-10-06");
    // Opened before the first sheet saves, so it starts from the old plan. Opened after the save
    // it would know the new plan and have nothing to refuse.
    std::unique_ptr<FollowUpDetailsSheet> rival = planSheet(listed(false).front());
    sheet->save();
    EXPECT_FALSE(sheet->error());
    EXPECT_EQ(meeting().followUpDetails.front().owner, "Priya Raman");
    EXPECT_EQ(meeting().followUpDetails.front().dueDay, "2026-10-06");
    EXPECT_EQ(meeting().followUpDetails.front().modifiedAt, Timestamp(5000));
    rival->owner = "Someone else";
    rival->save();
    EXPECT_EQ(rival->error(), std::string(FollowUpDetailsSheet::changedRefusal)) << "the stored plan changed since";

    // Clearing every field removes the plan.
    sheet = planSheet(listed(false).front());
    // Waiting on was saved empty above, so the owner and the day are all that is left to clear.
    sheet->owner = "";
    sheet->hasDueDay = false;
    sheet->save();
    EXPECT_TRUE(meeting().followUpDetails.empty());
}

TEST_F(FollowUpStoreTest, AStoredDayThatDoesNotReadMustBeReplacedFirst) {
    Meeting changed = meeting();
    // Written straight into the store, because the sheet refuses this day and could not bring it
    // there.
    changed.followUpDetails.push_back(
        FollowUpDetails::make(keyOf(changed, priya), "Priya", "2025-02-30", std::nullopt, Timestamp(100)));
    store->update(changed, MeetingStore::SaveTiming::immediate);
    std::unique_ptr<FollowUpDetailsSheet> sheet = planSheet(listed(false).front());
    EXPECT_TRUE(sheet->hasDueDay);
    EXPECT_TRUE(sheet->showsUnreadableWarning());
    // The switch is still on and no new day was picked, so saving is refused instead of quietly
    // dropping or keeping the stored day.
    sheet->save();
    EXPECT_EQ(sheet->error(), std::string(FollowUpDetailsSheet::unreadableRefusal));
    sheet->hasDueDay = false;
    sheet->save();
    // The owner remains, so the record itself stays and front() has something to read.
    EXPECT_FALSE(meeting().followUpDetails.front().dueDay) << "turning the switch off removes the day";
}

TEST_F(FollowUpStoreTest, TheDraftHasConfirmedDecisionsAndOpenActionsOnly) {
    // A draft covers a single meeting, so this question takes the passage alone, unlike the list's
    // HasAudio.
    const EvidenceReview::AudioTest saved = [](const TranscriptSegment&) { return true; };
    const std::string draft = FollowUpDraft::text(meeting(), saved);
    EXPECT_EQ(draft,
              "Subject: Follow-up: Launch review\n\nHi,\n\nHere is my recap of what we agreed:\n\nDecisions\n"
              "\u2022 A failed payment must show a clear recovery message.\n\nNext steps\n\u2022 " +
                  std::string(priya) + "\n\u2022 " + std::string(daniel) +
                  "\n\nPlease correct anything I missed.\n\nThanks,");
    Meeting ticked = meeting();
    // With both actions done no next step is left, so the heading must go with them. The change is
    // made on a copy; the stored meeting keeps its open actions for the last check.
    ticked.completedFollowUpKeys = {keyOf(ticked, priya), keyOf(ticked, daniel)};
    ticked.title = "";
    const std::string decisionsOnly = FollowUpDraft::text(ticked, saved);
    // An empty title gets no substitute: the subject ends after the colon and its space.
    EXPECT_TRUE(decisionsOnly.starts_with("Subject: Follow-up: \n\n"));
    EXPECT_EQ(decisionsOnly.find("Next steps"), std::string::npos);
    // The closing sentence follows the last decision after one blank line, so the dropped section
    // leaves no gap.
    EXPECT_NE(decisionsOnly.find("message.\n\nPlease correct anything I missed."), std::string::npos);
    const EvidenceReview::AudioTest deleted = [](const TranscriptSegment&) { return false; };
    EXPECT_EQ(FollowUpDraft::text(meeting(), deleted), "") << "nothing confirmed against saved audio";
}

}  // namespace
}  // namespace nolt::test
