/*
 * Checks the onboarding record as plain values, with no files, store or event loop. The first two
 * tests cover its JSON form: how damaged input is read and what is written back. The last one
 * covers OnboardingFlow::reduce, which takes a record, an event and a time and returns the next
 * record. Because reduce leaves its input as it was, the test branches several times from one
 * record, such as fromWelcome or toured, to try different events on it.
 */
#include <gtest/gtest.h>

#include "app/onboarding/OnboardingFlow.h"

namespace nolt::test {
namespace {

using Stage = OnboardingState::Stage;
using Kind = OnboardingFlow::Event::Kind;

TEST(OnboardingStateTest, ReadingIsTolerantKeyByKeyAndADamagedStageNeverMeansWelcome) {
    const UUID id = UUID::random();
    struct Case {
        std::string text;
        Stage stage;
        SetupStep step;
        std::size_t demos;
        std::optional<std::int64_t> tour;
    };
    // A value of the wrong type or an unknown name costs only its own key, which falls back to its
    // default: in the third case a number, an array and a string all give way while reading
    // succeeds. The id list stands or falls as a whole, so one valid id beside "not an id" gives 0
    // demos, while the same id twice gives 1.
    const Case cases[] = {
        {"{}", Stage::done, SetupStep::microphone, 0, std::nullopt},
        {R"({"stage":"later","setupStep":"camera"})", Stage::done, SetupStep::microphone, 0, std::nullopt},
        {R"({"stage":7,"setupStep":["audioCheck"],"tourStep":"two"})", Stage::done, SetupStep::microphone, 0,
         std::nullopt},
        {R"({"stage":"setup","setupStep":"audioCheck","tourStep":2})", Stage::setup, SetupStep::audioCheck, 0, 2},
        {R"({"stage":"welcome","demoMeetingIDs":[")" + id.text() + R"(","not an id"]})", Stage::welcome,
         SetupStep::microphone, 0, std::nullopt},
        {R"({"demoMeetingIDs":[")" + id.text() + R"(",")" + id.text() + R"("]})", Stage::done, SetupStep::microphone, 1,
         std::nullopt},
    };
    for (const Case& c : cases) {
        const std::expected<OnboardingState, JSONError> state = OnboardingState::decoded(c.text);
        ASSERT_TRUE(state) << c.text;
        EXPECT_EQ(state->stage, c.stage) << c.text;
        EXPECT_EQ(state->setupStep, c.step) << c.text;
        EXPECT_EQ(state->demoMeetingIDs.size(), c.demos) << c.text;
        EXPECT_EQ(state->tourStep, c.tour) << c.text;
        EXPECT_FALSE(state->setupStartedFromWelcome);
        EXPECT_FALSE(state->requestedSystemAudio);
    }
    // This is valid JSON but not an object. Reading fails only when there is no object to take
    // keys from.
    EXPECT_FALSE(OnboardingState::decoded("[]"));
    EXPECT_FALSE(OnboardingState::decoded("not json"));
}

TEST(OnboardingStateTest, WritingKeepsUnknownKeysBehindItsOwnAndLeavesOutAbsentValues) {
    OnboardingState state = *OnboardingState::decoded(R"({"stage":"welcome","futureKey":{"a":1},"tourStep":1})");
    // The step was present in the text that was read, so this shows that a value cleared later is
    // left out and not carried along from the old text.
    state.tourStep.reset();
    const std::string written = state.encoded();
    EXPECT_NE(written.find(R"("futureKey":{"a":1})"), std::string::npos) << written;
    EXPECT_NE(written.find(R"("schemaVersion":2)"), std::string::npos) << written;
    // Unlike the absent optional values below, an empty list is still written.
    EXPECT_NE(written.find(R"("demoMeetingIDs":[])"), std::string::npos) << written;
    for (const char* absent : {"tourStep", "setupCompletedAt", "skippedAt"}) {
        EXPECT_EQ(written.find(absent), std::string::npos) << absent << " in " << written;
    }
    EXPECT_EQ(*OnboardingState::decoded(written), state);
    // An unknown key spelled like an own one loses to the record's value.
    state.unknownFields["stage"] = JSONValue(std::string("setup"));
    // The record itself is still at welcome, so reading setup here would mean that the unknown
    // field had won.
    EXPECT_EQ(OnboardingState::decoded(state.encoded())->stage, Stage::welcome);
}

TEST(OnboardingFlowTest, EventsMoveTheRecordAsTheFirstRunGoes) {
    const Timestamp now(1000);
    const UUID demo = UUID::random();
    const OnboardingState welcome;
    OnboardingState fromWelcome = OnboardingFlow::reduce(welcome, {Kind::setUpRecording}, now);
    EXPECT_EQ(fromWelcome.stage, Stage::setup);
    EXPECT_TRUE(fromWelcome.setupStartedFromWelcome);
    // Back on the first step returns to the welcome screen only when setup began there.
    EXPECT_EQ(OnboardingFlow::reduce(fromWelcome, {Kind::back}, now).stage, Stage::welcome);
    OnboardingState fromDone =
        OnboardingFlow::reduce(OnboardingState{.stage = Stage::done}, {Kind::setUpRecording}, now);
    // Whole records are compared, so the event must leave every field alone, not just the stage.
    EXPECT_EQ(OnboardingFlow::reduce(fromDone, {Kind::back}, now), fromDone);

    OnboardingState last = fromWelcome;
    for (SetupStep step : {SetupStep::systemAudio, SetupStep::audioCheck, SetupStep::transcription}) {
        last = OnboardingFlow::reduce(last, {Kind::next}, now);
        EXPECT_EQ(last.setupStep, step);
    }
    EXPECT_EQ(OnboardingFlow::reduce(last, {Kind::back}, now).setupStep, SetupStep::audioCheck);
    const OnboardingState finished = OnboardingFlow::reduce(last, {Kind::next}, now);
    // Next on the last step and finishSetup must give the same record, including the completion
    // time.
    EXPECT_EQ(finished, OnboardingFlow::reduce(last, {Kind::finishSetup}, now));
    EXPECT_EQ(finished.stage, Stage::done);
    EXPECT_EQ(finished.setupCompletedAt, now);

    const OnboardingState skipped = OnboardingFlow::reduce(welcome, {Kind::skip}, now);
    EXPECT_EQ(skipped.stage, Stage::done);
    EXPECT_EQ(skipped.skippedAt, now);
    // The second skip comes at 2000 but the record keeps 1000: once done, skipping again does not
    // move the time.
    EXPECT_EQ(OnboardingFlow::reduce(skipped, {Kind::skip}, Timestamp(2000)), skipped);

    // A demo ends the welcome screen and starts the tour, once per meeting in the list.
    OnboardingState toured = OnboardingFlow::reduce(welcome, OnboardingFlow::Event::demoCreated(demo), now);
    toured = OnboardingFlow::reduce(toured, {Kind::tourNext}, now);
    // The tour goes from 0 to 1 and then back to 0 with the repeated event, while the list keeps a
    // single entry.
    toured = OnboardingFlow::reduce(toured, OnboardingFlow::Event::demoCreated(demo), now);
    EXPECT_EQ(toured.stage, Stage::done);
    EXPECT_EQ(toured.demoMeetingIDs, std::vector<UUID>{demo});
    EXPECT_EQ(toured.tourStep, 0);
    // Only the welcome stage gives way to a demo. Somebody in the middle of setup stays there.
    EXPECT_EQ(OnboardingFlow::reduce(fromWelcome, OnboardingFlow::Event::demoCreated(demo), now).stage, Stage::setup);
    for (int card = 1; card <= 3; ++card) toured = OnboardingFlow::reduce(toured, {Kind::tourNext}, now);
    EXPECT_EQ(toured.tourStep, 3);
    // The cards are 0 to 3, so three steps from 0 reach the last one and a fourth ends the tour.
    EXPECT_EQ(OnboardingFlow::reduce(toured, {Kind::tourNext}, now).tourStep, std::nullopt);
    // Back does not reopen a tour that has ended.
    EXPECT_EQ(
        OnboardingFlow::reduce(OnboardingFlow::reduce(toured, {Kind::endTour}, now), {Kind::tourBack}, now).tourStep,
        std::nullopt);

    const OnboardingState forgotten = OnboardingFlow::reduce(toured, OnboardingFlow::Event::meetingDeleted(demo), now);
    EXPECT_TRUE(forgotten.demoMeetingIDs.empty());
    // Deleting the meeting takes out its id but leaves the tour where it was; this event alone
    // does not end it.
    EXPECT_EQ(forgotten.tourStep, 3);
    EXPECT_EQ(OnboardingFlow::reduce(forgotten, OnboardingFlow::Event::meetingDeleted(demo), now), forgotten);

    const OnboardingState restarted = OnboardingFlow::reduce(toured, {Kind::restart}, now);
    EXPECT_EQ(restarted.stage, Stage::welcome);
    EXPECT_EQ(restarted.tourStep, std::nullopt);
    // The demo ids survive a restart, so the existing sample meeting can be found again.
    EXPECT_EQ(restarted.demoMeetingIDs, toured.demoMeetingIDs);
}

}  // namespace
}  // namespace nolt::test
