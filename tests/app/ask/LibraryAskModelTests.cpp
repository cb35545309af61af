// The ask model: the debounced instant search over the real engine, the written-answer flow
// with its consent step, its limits and sentences, saved questions and saved actions, and a
// written request that a saved question overtakes.
#include "app/ask/LibraryAskModelFixture.h"

#include "core/async/Awaitables.h"
#include "core/text/Graphemes.h"

namespace nolt::test {
namespace {

// Drives the ask model through its public calls and reads back what it publishes, on a loop whose
// virtual time the tests advance. An edit leads to the delayed instant search; request() takes the
// written path, which gathers sources, stops for consent where the writer needs it, then calls the
// writer and publishes an end state. Both paths work from the same question and filters. A test
// that depends on the answer's text queues it in the fake AI before the request. Calling make()
// again builds a new model over the same files, which shows what was really saved.
class LibraryAskModelTest : public LibraryAskModelFixture {};

TEST_F(LibraryAskModelTest, TypingSearchesOnce0_22SecondsAfterTheLastEdit) {
    ask->editQuestion("laun");
    loop.advance(0.1);
    ask->editQuestion("launch");
    loop.advance(0.21);
    loop.runUntilIdle();
    EXPECT_FALSE(ask->searching.get());
    EXPECT_FALSE(ask->instant.get());
    loop.advance(0.02);
    settleSearch();
    ASSERT_TRUE(ask->instant.get());
    ASSERT_FALSE(ask->instant.get()->decisions.empty());
    EXPECT_EQ(ask->instant.get()->decisions[0].meetingID, launch);
    EXPECT_EQ(ask->instant.get()->decisions[0].items[0].text, "The launch moves to Friday.");
}

TEST_F(LibraryAskModelTest, AQuestionFindsTheDecisionItAsksAbout) {
    ask->editQuestion("When is the launch?");
    loop.advance(0.22);
    settleSearch();
    ASSERT_TRUE(ask->instant.get());
    ASSERT_FALSE(ask->instant.get()->decisions.empty());
    EXPECT_EQ(ask->instant.get()->decisions[0].items[0].text, "The launch moves to Friday.");
}

// The first search has to settle so that there is a result to clear. The second text is blank once
// trimmed, so it leaves no result, no error and no search under way.
TEST_F(LibraryAskModelTest, AnEmptiedQuestionClearsTheResultsWithoutSearching) {
    ask->editQuestion("launch");
    loop.advance(0.22);
    settleSearch();
    ask->editQuestion(" \n ");
    loop.advance(0.22);
    loop.runUntilIdle();
    EXPECT_FALSE(ask->instant.get());
    EXPECT_FALSE(ask->instantError.get());
    EXPECT_FALSE(ask->searching.get());
}

// The pricing meeting had no decision before this change, so finding it among the decisions proves
// that the search read the new notes. No drainWorkers() comes between the change and the question:
// the model itself must bring the index up to date.
TEST_F(LibraryAskModelTest, AnEditJustMadeIsFoundByTheNextSearch) {
    change(pricing, [](Meeting& m) { m.enhancedNotes = "## Decisions\n- The launch budget is fixed.\n"; });
    ask->editQuestion("launch budget");
    loop.advance(0.22);
    settleSearch();
    bool found = false;
    for (const AskMeetingGroup& group : ask->instant.get()->decisions) found |= group.meetingID == pricing;
    EXPECT_TRUE(found);
}

// Citation numbers start at 1, so [1] means sources[0], and the usage is booked on that source's
// meeting. The two small meetings give fewer than seven sources, so [7] points at nothing and is
// reported as invalid, while the answer as a whole still counts as answered.
TEST_F(LibraryAskModelTest, ALocalWriterAnswersWithCitationsAndBooksTheFirstCitedMeeting) {
    ai.writingAnswers.push_back(AIResult{.text = "Friday [1]. Also [7].", .inputTokens = 90, .outputTokens = 9});
    ask->editQuestion("When is the launch?");
    request();
    ASSERT_EQ(kind(), Kind::answered);
    const LibraryAskModel::Written& written = *ask->written.get().written;
    EXPECT_EQ(written.question, "When is the launch?");
    EXPECT_EQ(written.answer.cited, std::vector<std::int64_t>{1});
    EXPECT_EQ(written.answer.invalidCitations, std::vector<std::string>{"[7]"});
    ASSERT_EQ(ai.writings.size(), 1u);
    EXPECT_EQ(ai.writings[0].instructions, written.built.system);
    EXPECT_NE(ai.writings[0].user.find("When is the launch?"), std::string::npos);
    const UUID booked = written.built.sources[0].meetingID;
    ASSERT_EQ(meeting(booked).aiUsage.size(), 1u);
    EXPECT_EQ(meeting(booked).aiUsage[0].kind, AIUsageRecord::Kind::question);
    EXPECT_FALSE(ask->working());
}

// The limit is 500 characters as a reader sees them, after trimming. "launch " is 7 characters,
// and 493 rockets make 500 although they take 1,979 bytes; one more rocket makes 501. A count of
// bytes would refuse both cases.
TEST_F(LibraryAskModelTest, TheQuestionsLengthIsCountedInCharacters) {
    std::string rockets;
    for (int i = 0; i < 494; ++i) rockets += "\U0001F680";
    struct Case {
        std::string question;
        bool tooLong;
    };
    // A rocket is 4 bytes in UTF-8, so cutting 4 bytes off the end removes exactly one and leaves
    // valid text. The space and line break after it must not count, or the first case would come
    // to 502.
    const Case cases[] = {
        {"launch " + rockets.substr(0, rockets.size() - 4) + " \n", false},  // 500 characters
        {"launch " + rockets, true},                                         // 501
    };
    for (const Case& c : cases) {
        // The state outlives a request, so it is reset here; otherwise the result of one case
        // could be taken for that of the next.
        ask->clearWrittenAnswer();
        ask->editQuestion(c.question);
        request();
        EXPECT_EQ(kind() == Kind::failed, c.tooLong) << Graphemes::count(c.question);
        EXPECT_EQ(ask->written.get().message == LibraryAskModel::questionTooLong(), c.tooLong);
    }
    // A question that is blank after trimming is no failure: the request returns without a message
    // and the state stays idle.
    ask->clearWrittenAnswer();
    ask->editQuestion("   \n");
    request();
    EXPECT_EQ(kind(), Kind::idle);
}

TEST_F(LibraryAskModelTest, NoMatchingSourceSendsNothing) {
    ask->editQuestion("zeppelin");
    request();
    EXPECT_EQ(kind(), Kind::nothingToSend);
    EXPECT_EQ(ask->written.get().message, LibraryAskModel::nothingMatches);
    EXPECT_TRUE(ai.writings.empty());
}

// The writer's error becomes the failed state's message, behind a prefix that the model adds. No
// usage is booked on the launch meeting, since no answer came back to charge for.
TEST_F(LibraryAskModelTest, AWriterFailureIsShownWithItsPrefix) {
    ai.writingAnswers.push_back(std::unexpected(AIError::providerMessage("The model is busy.")));
    ask->editQuestion("When is the launch?");
    request();
    ASSERT_EQ(kind(), Kind::failed);
    EXPECT_EQ(ask->written.get().message, "Could not write an answer: The model is busy.");
    EXPECT_TRUE(meeting(launch).aiUsage.empty());
}

// For this writer the request ends at confirming, with the built request held in pending and
// nothing sent. Cancelling goes back to idle, and a new request asks again, since a cancel is not
// remembered. Approving with true sends the request and stores the provider's name, so that later
// requests go straight to the answer.
TEST_F(LibraryAskModelTest, AnOffDeviceWriterAsksFirstUntilThePersonSaysNotAgain) {
    writeWith(ModelChoice(AIProvider::openAI, "gpt-4o"));
    ask->editQuestion("When is the launch?");
    request();
    ASSERT_EQ(kind(), Kind::confirming);
    const LibraryAskModel::Pending pending = *ask->written.get().pending;
    ASSERT_TRUE(pending.notice);
    EXPECT_TRUE(pending.notice->starts_with("Sends your question and "));
    EXPECT_TRUE(ai.writings.empty());

    ask->cancelConfirmation();
    EXPECT_EQ(kind(), Kind::idle);
    request();
    ASSERT_EQ(kind(), Kind::confirming);
    run(ask->approve(*ask->written.get().pending, true));
    EXPECT_EQ(kind(), Kind::answered);
    EXPECT_EQ(ai.writings.size(), 1u);
    EXPECT_EQ(ask->preferences.get().offDeviceNoticeDismissed, std::vector<std::string>{"OpenAI"});

    make();  // read back from local/ask.json
    EXPECT_EQ(ask->preferences.get().offDeviceNoticeDismissed, std::vector<std::string>{"OpenAI"});
    ask->editQuestion("When is the launch?");
    request();
    EXPECT_EQ(kind(), Kind::answered);
    EXPECT_EQ(ai.writings.size(), 2u);
}

// The consent step must follow from what the provider says about itself, not from a list kept in
// the model. The state and the notice are checked separately, so a confirming state without a
// notice to show would fail here too.
TEST_F(LibraryAskModelTest, OnlyProvidersThatSendDataOffThisComputerAskFirst) {
    for (AIProvider provider : AIProvider::all()) {
        if (!provider.supportsWriting()) continue;
        writeWith(ModelChoice(provider, "model"));
        ask->clearWrittenAnswer();
        ask->editQuestion("When is the launch?");
        request();
        const bool asked = kind() == Kind::confirming;
        EXPECT_EQ(asked, provider.sendsDataOffDevice()) << provider.id();
        EXPECT_EQ(asked, ask->written.get().pending && ask->written.get().pending->notice.has_value()) << provider.id();
    }
}

TEST_F(LibraryAskModelTest, ADismissedNameCountsOnlyWithItsExactLetterCase) {
    writeWith(ModelChoice(AIProvider::openAI, "gpt-4o"));
    LibraryAskPreferences preferences;
    preferences.offDeviceNoticeDismissed = {"openai"};
    // The file has to be on disk before make(), because the new model takes its preferences from
    // it; the model built in SetUp() would not see the change. "openai" is not "OpenAI", so the
    // person is still asked.
    ASSERT_TRUE(LibraryAskPreferencesFile(services.files, root).save(preferences));
    make();
    ask->editQuestion("When is the launch?");
    request();
    EXPECT_EQ(kind(), Kind::confirming);
}

// A writer that answers only after five virtual seconds.
class SlowWriter final : public LibraryAnswerWriter {
public:
    // The call is counted before the wait, so calls includes a write whose answer is later
    // dropped. The built request is taken by value, which keeps its sources alive in the coroutine
    // until they are parsed five seconds later.
    Task<std::expected<LibraryAskAnswer, std::string>> write(LibraryAskPrompt::Built built, ModelChoice) override {
        ++calls;
        co_await sleepFor(5);
        co_return LibraryAskAnswer::parse("Friday [1].", built.sources);
    }

    int calls = 0;
};

// The order matters: the first request must be waiting inside the writer when the saved question
// takes over. The model then shows idle while working() is still true, because the old call has
// not ended. That call's answer is dropped when it arrives, and only then can a request for the
// new question start.
TEST_F(LibraryAskModelTest, ASavedQuestionRunWhileWritingIsNotOverwrittenAndNoSecondCallStarts) {
    SlowWriter slow;
    make(&slow);
    ask->editQuestion("When is the launch?");
    ask->pinCurrentQuestion();
    const SavedLibraryQuestion saved = ask->preferences.get().savedQuestions.front();
    ask->editQuestion("pricing page");
    TaskScope scope(loop);
    // Spawned instead of going through request(), which would wait for an end state, while this
    // test has to act in the middle of the write.
    scope.spawn(ask->requestWrittenAnswer());
    settle([&] { return kind() == Kind::writing; });

    ask->run(saved);
    EXPECT_EQ(kind(), Kind::idle);
    EXPECT_EQ(ask->question.get(), "When is the launch?");
    // The first request is still in flight: a second one is refused, not sent.
    scope.spawn(ask->requestWrittenAnswer());
    loop.runUntilIdle();
    EXPECT_EQ(kind(), Kind::idle);
    EXPECT_TRUE(ask->working());

    // Ends the first write. The count of 1 below shows that the refused request was not queued for
    // later either; the next request makes it 2.
    loop.advance(5);
    settle([&] { return !ask->working(); });
    EXPECT_EQ(kind(), Kind::idle) << "the old answer must not appear on the new question";
    EXPECT_EQ(slow.calls, 1);

    scope.spawn(ask->requestWrittenAnswer());
    settle([&] { return kind() == Kind::writing; });
    loop.advance(5);
    settle([&] { return kind() == Kind::answered; });
    EXPECT_EQ(ask->written.get().written->question, "When is the launch?");
    EXPECT_EQ(slow.calls, 2);
}

// Running this action fills in the question, the filters and their dates, and starts the written
// answer by itself. Setting the question this way must not count as typing: one second later, well
// past the 0.22 of the search delay, there is still no instant result. Each meeting gives at most
// two excerpts, so one long meeting cannot crowd out the rest.
TEST_F(LibraryAskModelTest, ARecentMeetingsActionAnswersFromRecentMeetingsWithoutAnInstantSearch) {
    const SavedAction& recap = SavedAction::starters()[0];
    loop.advance(60);  // the range ends now, exclusive: the meetings were made a minute ago
    ask->run(recap);
    EXPECT_EQ(ask->question.get(), recap.instructions);
    ASSERT_TRUE(ask->activeAction.get());
    ASSERT_TRUE(ask->filters.get().from && ask->filters.get().to);
    settle([&] { return kind() != Kind::idle && kind() != Kind::gathering && kind() != Kind::writing; });
    ASSERT_EQ(kind(), Kind::answered) << ask->written.get().message;
    loop.advance(1);
    loop.runUntilIdle();
    EXPECT_FALSE(ask->instant.get());
    const LibraryAskModel::Written& written = *ask->written.get().written;
    EXPECT_EQ(written.question, recap.instructions);
    std::map<UUID, int> perMeeting;
    for (const AskEvidence& source : written.built.sources) ++perMeeting[source.meetingID];
    for (const auto& [id, count] : perMeeting) EXPECT_LE(count, 2);
    EXPECT_FALSE(perMeeting.empty());
}

// Unlike a saved question, an action does not take over from a write under way. The question and
// the active action stay as they were, and the first answer still arrives.
TEST_F(LibraryAskModelTest, AnActionIsIgnoredWhileAnAnswerIsWritten) {
    SlowWriter slow;
    make(&slow);
    ask->editQuestion("When is the launch?");
    TaskScope scope(loop);
    scope.spawn(ask->requestWrittenAnswer());
    settle([&] { return kind() == Kind::writing; });
    ask->run(SavedAction::starters()[0]);
    EXPECT_EQ(ask->question.get(), "When is the launch?");
    EXPECT_FALSE(ask->activeAction.get());
    loop.advance(5);
    settle([&] { return kind() == Kind::answered; });
}

// Setting the filters to the ones the action already uses is no edit, so the action stays active.
// A real difference, here confirmedOnly, ends it, returns the written state to idle and starts a
// search; there is no loop.advance() because a filter change does not wait as typing does.
TEST_F(LibraryAskModelTest, EditingAwayFromAnActionEndsItAndAFilterChangeSearchesAtOnce) {
    ask->run(SavedAction::starters()[2]);  // a search action
    settle([&] { return kind() != Kind::gathering && kind() != Kind::writing; });
    ask->editFilters(*ask->activeActionFilters());
    EXPECT_TRUE(ask->activeAction.get());
    AskFilters confirmed = ask->filters.get();
    confirmed.confirmedOnly = true;
    ask->editFilters(confirmed);
    EXPECT_FALSE(ask->activeAction.get());
    EXPECT_EQ(kind(), Kind::idle);
    settleSearch();
}

TEST_F(LibraryAskModelTest, PinsAreSavedAndAFailedSaveIsShown) {
    ask->editQuestion("  When is the launch?  ");
    EXPECT_FALSE(ask->isPinned());
    ask->pinCurrentQuestion();
    EXPECT_TRUE(ask->isPinned());
    make();
    ASSERT_EQ(ask->preferences.get().savedQuestions.size(), 1u);
    EXPECT_EQ(ask->preferences.get().savedQuestions[0].text, "When is the launch?");

    // A folder where the file goes fails the save; the rest of "local" stays, since the
    // store's own writers keep using it meanwhile.
    std::filesystem::remove(root / "local" / "ask.json");
    // The file is removed first because a folder cannot be made over it. "taken" keeps the new
    // folder from being empty, so it cannot simply be replaced by the saved file.
    std::filesystem::create_directories(root / "local" / "ask.json" / "taken");
    // The question leaves the list in memory even though the save fails. The failure is published
    // through instantError, the same value that reports a failed search.
    ask->unpin(ask->preferences.get().savedQuestions[0].id);
    EXPECT_TRUE(ask->preferences.get().savedQuestions.empty());
    ASSERT_TRUE(ask->instantError.get());
    EXPECT_TRUE(ask->instantError.get()->starts_with("Could not save: "));
}

// A decision with a passage focuses that passage, with the last field true. An attachment without
// one focuses its meeting alone: no passage, and false.
TEST_F(LibraryAskModelTest, OpeningASourceFocusesItsMeetingAndPassage) {
    AskEvidence statement;
    statement.kind = AskEvidence::Kind::decision;
    statement.meetingID = launch;
    statement.passage = AskPassage{.id = UUID::random()};
    ask->open(statement);
    EXPECT_EQ(focus.get(), (PassageFocus{launch, statement.passage->id, true}));
    AskEvidence material;
    material.kind = AskEvidence::Kind::attachment;
    material.meetingID = pricing;
    ask->open(material);
    EXPECT_EQ(focus.get(), (PassageFocus{pricing, std::nullopt, false}));
}

}  // namespace
}  // namespace nolt::test
