// The term note sheet over a real store in a scratch library, on virtual time: what an opening
// starts from, which notes a save stores (trimmed, at once, into the meeting as the store holds
// it) and which it refuses with its one message, leaving the meeting and the typed values as
// they were.
#include "app/review/MeetingTermNoteSheet.h"

#include <cmath>
#include <limits>

#include "app/pipeline/PipelineStore.h"

namespace nolt::test {
namespace {

class MeetingTermNoteSheetTest : public PipelineStore {
protected:
    void SetUp() override {
        PipelineStore::SetUp();
        loop.advance(1000);
        Meeting meeting(loop.clock().now());
        meeting.title = "Weekly sync";
        id = add(std::move(meeting));
        store->select(id);
        sheet = std::make_unique<MeetingTermNoteSheet>(
            MeetingTermNoteSheet::Services{.store = *store, .clock = loop.clock(), .showTermNote = shown});
    }

    void open() { shown.set(true); }
    void type(std::string heardAs, std::string canonical, double seconds) {
        sheet->setHeardAs(std::move(heardAs));
        sheet->setCanonical(std::move(canonical));
        sheet->setMeetingSeconds(seconds);
    }
    const MeetingTermNoteSheet::Form& form() const { return sheet->form.get(); }
    const std::vector<MeetingTermNote>& notes() const { return stored(id).termNotes; }

    Published<bool> shown{false};
    UUID id;
    std::unique_ptr<MeetingTermNoteSheet> sheet;
};

TEST_F(MeetingTermNoteSheetTest, ANoteIsStoredTrimmedAtOnceAndTheSheetCloses) {
    open();
    type("  Jo Anna\n", " Joanna ", 30);
    loop.advance(5);
    EXPECT_TRUE(sheet->save());
    ASSERT_EQ(notes().size(), 1u);
    EXPECT_EQ(notes()[0].heardAs, "Jo Anna");
    EXPECT_EQ(notes()[0].canonical, "Joanna");
    EXPECT_EQ(notes()[0].effectiveAfterSeconds, 30);
    EXPECT_EQ(notes()[0].createdAt, loop.clock().now());
    EXPECT_FALSE(shown.get());
    EXPECT_FALSE(sheet->open());

    // Saved at once, without waiting for the store's coalescing delay: only its writer is waited for.
    store->finishWrites();
    const std::string file = readFile(scratch / "library" / "meetings" / id.text() / "meeting.json");
    EXPECT_NE(file.find("\"termNotes\""), std::string::npos);
    EXPECT_NE(file.find("\"Jo Anna\""), std::string::npos);
}

TEST_F(MeetingTermNoteSheetTest, EveryRefusalShowsOneMessageAndKeepsTheMeetingAndTheTypedValues) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct Case {
        const char* heardAs;
        const char* canonical;
        double seconds;
    } cases[] = {
        {"J", "Joanna", 0},                        // one character
        {"one two three four five", "Joanna", 0},  // five words
        {"Jo, Anna", "Joanna", 0},                 // a comma
        {"Jo Anna.", "Joanna", 0},                 // a full stop
        {"jo@example.com", "Joanna", 0},           // an address
        {"https://example.com", "Joanna", 0},      // a link
        {"Joanna", "Joanna", 0},                   // the same phrase twice
        {"Jo Anna", "Joanna", -1},                 // a negative second
        {"Jo Anna", "Joanna", nan},                // seconds that are no number
        {"Jo Anna", "Joanna", std::numeric_limits<double>::infinity()},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heardAs);
        type(c.heardAs, c.canonical, c.seconds);
        EXPECT_FALSE(sheet->save());
        EXPECT_EQ(form().error, std::string(MeetingTermNoteSheet::refused));
        EXPECT_EQ(form().heardAs, c.heardAs);
        EXPECT_EQ(form().canonical, c.canonical);
        EXPECT_TRUE(shown.get());
        EXPECT_TRUE(notes().empty());
    }
}

TEST_F(MeetingTermNoteSheetTest, PhrasesDifferingInCaseAreAcceptedAndTheSamePairAtTheSameSecondIsNot) {
    open();
    type("nolt", "Nolt", 12.5);
    EXPECT_TRUE(sheet->save());
    open();
    type("NOLT", "nolt", 12.5);  // the same pair, letter case aside
    EXPECT_FALSE(sheet->save());
    EXPECT_EQ(form().error, std::string(MeetingTermNoteSheet::refused));
    sheet->setMeetingSeconds(40);
    EXPECT_TRUE(sheet->save());
    ASSERT_EQ(notes().size(), 2u);
    EXPECT_EQ(notes()[1].effectiveAfterSeconds, 40);
}

TEST_F(MeetingTermNoteSheetTest, CancelAfterARefusalStoresNothingAndTheNextOpeningStartsFresh) {
    open();
    type("J", "Joanna", 3);
    EXPECT_FALSE(sheet->save());
    sheet->cancel();
    EXPECT_FALSE(shown.get());
    EXPECT_TRUE(notes().empty());
    open();
    EXPECT_EQ(form(), (MeetingTermNoteSheet::Form{.meetingID = id}));
}

TEST_F(MeetingTermNoteSheetTest, AMeetingBeingRecordedStartsAtTheTimeSinceItsStart) {
    ASSERT_TRUE(store->modify(
        id,
        [&](Meeting& meeting) {
            meeting.state = Meeting::State::recording;
            meeting.startedAt = Timestamp(loop.clock().now().secondsSinceReferenceDate() - 75);
        },
        MeetingStore::SaveTiming::immediate));
    open();
    EXPECT_EQ(form().meetingSeconds, 75);
    sheet->cancel();

    // A start after now (a clock set back) starts at 0, as a meeting that is not recording does.
    ASSERT_TRUE(store->modify(
        id,
        [&](Meeting& meeting) { meeting.startedAt = Timestamp(loop.clock().now().secondsSinceReferenceDate() + 9); },
        MeetingStore::SaveTiming::immediate));
    open();
    EXPECT_EQ(form().meetingSeconds, 0);
    sheet->cancel();
    ASSERT_TRUE(store->modify(
        id, [](Meeting& meeting) { meeting.state = Meeting::State::ready; }, MeetingStore::SaveTiming::immediate));
    open();
    EXPECT_EQ(form().meetingSeconds, 0);
}

TEST_F(MeetingTermNoteSheetTest, AMeetingGoneFromTheLibraryIsRefusedWithTheMessage) {
    open();
    type("Jo Anna", "Joanna", 0);
    ASSERT_TRUE(store->remove(id));
    EXPECT_FALSE(sheet->save());
    EXPECT_EQ(form().error, std::string(MeetingTermNoteSheet::refused));
    EXPECT_TRUE(shown.get());
}

}  // namespace
}  // namespace nolt::test
