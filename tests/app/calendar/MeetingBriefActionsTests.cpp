// Briefs from a start notification, the summary writer, and opening in-app meeting links.
#include "app/calendar/MeetingBriefActions.h"

#include "app/pipeline/PipelineStore.h"
#include "core/diagnostics/NoltLink.h"
#include "support/AsyncTesting.h"
#include "support/app/FakeAIService.h"
#include "support/app/FixedSavedAudio.h"
#include "support/app/FakeWindowRaiser.h"

namespace nolt {
namespace {

// Drives `MeetingBriefActions` over the pipeline fixture's store, with a fake writer and a fake
// window raiser. `SetUp` adds one meeting with a single passage, which the link tests aim at.
// Tests steer the outcome through `calendarEvent`, the writer chosen in the settings and the
// queued answers, then read the observable values, the alerts and the requests that reached the
// fake writer.
class MeetingBriefActionsTest : public test::PipelineStore {
protected:
    void SetUp() override {
        PipelineStore::SetUp();
        // The lookup ignores its key and fallback and reads `calendarEvent` at the time of the
        // call, so a test can change what the calendar knows between two calls.
        actions = std::make_unique<MeetingBriefActions>(MeetingBriefActions::Services{
            .store = *store,
            .savedAudio = noSavedAudio,
            .nudgedEvent = [this](std::string_view, const std::optional<CalendarEvent>&) { return calendarEvent; },
            .window = raiser,
            .ai = ai,
            .alert = alert()});
        Meeting meeting(Timestamp(0));
        // The passage is kept in `first` before it goes into the meeting, so a test can name its
        // id. It ends at 10 seconds, which the link times 11.5 and 40 are measured against.
        first = {.startSeconds = 0, .endSeconds = 10};
        meeting.transcriptSegments = {first};
        id = add(std::move(meeting));
    }
    void chooseWriter(AIProvider provider) {
        AppSettings settings = store->settings().get();
        settings.device.writing = ModelChoice(provider, "model");
        store->setSettings(settings);
    }
    // Runs the writer to its end on the loop. `value()` throws if the task is still waiting when
    // the loop goes idle, so queue the answers a summary needs before calling this.
    std::expected<std::string, AIError> summary(MeetingBrief brief) {
        std::optional<std::expected<std::string, AIError>> result;
        TaskScope scope(loop);
        scope.spawn(test::storeResult(actions->writeSummary(std::move(brief)), result));
        loop.runUntilIdle();
        return result.value();
    }
    static MeetingBrief briefWithBullet() {
        MeetingBrief brief;
        brief.decisions = {MeetingBrief::Bullet{.text = "Ship on Friday."}};
        return brief;
    }

    // What the calendar lookup returns; empty means the calendar no longer has the event.
    std::optional<CalendarEvent> calendarEvent;
    test::FakeAIService ai;
    FakeWindowRaiser raiser;
    FixedSavedAudio noSavedAudio{false};
    // Declared after the fakes it is given, so it is destroyed before them.
    std::unique_ptr<MeetingBriefActions> actions;
    TranscriptSegment first;
    UUID id;
};

TEST_F(MeetingBriefActionsTest, SeeBriefShowsTheCalendarsEventElseThePayloadsElseSaysItIsGone) {
    const CalendarEvent ended{.id = "ended", .title = "Retro"};
    // The calendar has nothing yet, so the event carried by the notification is shown.
    actions->showBrief("key", ended);
    EXPECT_EQ(actions->preparationEvent.get(), ended);
    calendarEvent = CalendarEvent{.id = "current"};
    actions->showBrief("key", ended);
    EXPECT_EQ(actions->preparationEvent.get()->id, "current");
    // Counted before the third call: the two briefs that were shown each raised the window once.
    EXPECT_EQ(raiser.activations, 2);
    calendarEvent.reset();
    actions->showBrief("key", std::nullopt);
    EXPECT_EQ(alerts, std::vector<std::string>{std::string(MeetingBriefActions::eventGone)});
}

TEST_F(MeetingBriefActionsTest, OnlyAWriterOnThisMachineSummarisesABriefAndBlankAnswersFail) {
    chooseWriter(AIProvider::openAI);
    EXPECT_FALSE(actions->briefWriter());
    EXPECT_EQ(summary(briefWithBullet()).error().message(), MeetingBriefActions::noLocalWriter);
    // The refusal comes before a request is made, so the brief never reaches the writer.
    EXPECT_TRUE(ai.writings.empty());

    chooseWriter(AIProvider::embeddedLlama);
    // Answers are used up in order, and the empty brief below takes none. The first answer
    // therefore goes to the first real brief, losing its outer blanks but keeping its inner line
    // breaks; the second is blank once trimmed and counts as an invalid response.
    ai.writingAnswers = {AIResult{.text = "  Decided.\nOpen.\nWatch.\n "}, AIResult{.text = " \n"}};
    EXPECT_EQ(summary(MeetingBrief()).error().message(), MeetingBriefActions::nothingToBrief);
    EXPECT_EQ(summary(briefWithBullet()), "Decided.\nOpen.\nWatch.");
    ASSERT_EQ(ai.writings.size(), 1U);
    EXPECT_EQ(ai.writings[0].instructions, MeetingBriefActions::summaryInstructions);
    EXPECT_EQ(ai.writings[0].user, *briefWithBullet().markdown());
    EXPECT_EQ(ai.writings[0].choice, ModelChoice(AIProvider::embeddedLlama, "model"));
    EXPECT_EQ(summary(briefWithBullet()).error().kind, AIError::Kind::invalidResponse);

    chooseWriter(AIProvider::systemLanguageModel);  // no on-device model on this platform
    EXPECT_FALSE(summary(briefWithBullet()).has_value());
    // Still the two requests from the embedded writer, so this failure also came before a request.
    EXPECT_EQ(ai.writings.size(), 2U);
}

TEST_F(MeetingBriefActionsTest, ALinkSelectsItsMeetingAndFocusesThePassageAtItsTime) {
    EXPECT_TRUE(actions->open(NoltLink::meeting(id, 11.5)));
    EXPECT_EQ(store->selectedID().get(), id);
    // 11.5 is 1.5 seconds past the passage's end and still finds it, while 40 is too far off: the
    // focus then names no passage but keeps its last flag true.
    EXPECT_EQ(actions->passageFocus.get(), (PassageFocus{id, first.id, true}));
    EXPECT_TRUE(actions->open(NoltLink::meeting(id, 40)));
    EXPECT_EQ(actions->passageFocus.get(), (PassageFocus{id, std::nullopt, true}));
    // A time that is negative, not finite or not a number still opens the meeting, but the focus
    // is left without a passage and with its flag false. It is cleared on each round so that the
    // value from the round before can't satisfy the check.
    for (const std::string_view badTime : {"-1", "inf", "nan", "soon"}) {
        actions->passageFocus.set(std::nullopt);
        EXPECT_TRUE(actions->open("nolt://meeting/" + id.text() + "?t=" + std::string(badTime)));
        EXPECT_EQ(actions->passageFocus.get(), (PassageFocus{id, std::nullopt, false}));
    }
}

TEST_F(MeetingBriefActionsTest, ALinkToNoMeetingOfTheLibraryChangesNothing) {
    EXPECT_FALSE(actions->open(NoltLink::meeting(UUID::random(), 3)));
    // The id is a meeting in the library, so it is the link's scheme and host that get this one
    // refused.
    EXPECT_FALSE(actions->open("https://example.com/meeting/" + id.text()));
    EXPECT_FALSE(store->selectedID().get());
}

}  // namespace
}  // namespace nolt
