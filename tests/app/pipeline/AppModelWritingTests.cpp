// Note writing: the writer's input, storing the notes and what follows them, and the writer
// fallback question.
#include "AppModelFixture.h"

#include "app/importcenter/ImportProcessingPolicy.h"
#include "app/pipeline/NoteWriterPrompt.h"
#include "app/pipeline/NotesGroundingReview.h"
#include "app/pipeline/NotesReadyListener.h"
#include "app/pipeline/RecordingTitlePrompt.h"
#include "app/pipeline/RetentionAfterNotes.h"
#include "app/pipeline/WriterFallbackPrompt.h"
#include "support/app/FakeBudgetCheck.h"
#include "support/app/FakePersonPrompts.h"
#include "support/app/FakePlaceOpener.h"

#include <vector>

namespace nolt::test {
namespace {

using WritingTest = AppModelFixture;

// Runs the model's note writing against a fake writer and checks what the writer was sent, what
// the meeting holds afterwards and what the person was asked when writing failed. Tests give a
// meeting its rough notes, queue replies in ai.writingAnswers, run model->process and then read
// ai.writings, where the requests stand in order. FallbackTest adds scripted answers to the
// fallback question; those of its tests that rebuild the model let the question reach the prompt
// center instead. The last test needs no model: it checks how an offer becomes buttons and how a
// button number becomes an answer.
AIError failure() { return AIError::providerMessage("The writer stopped answering."); }

// Pins the whole request: instructions, user text and chosen writer. The instructions are compared
// by prefix, so text may follow the fixed part, while the user text has to match exactly.
TEST_F(WritingTest, TheWriterGetsTheFixedInstructionsAndTheMeeting) {
    const UUID id = newMeeting();
    change(id, [](Meeting& m) { m.roughNotes = "Decide the launch"; });
    run(model->process(id, false, std::nullopt, false));
    ASSERT_EQ(ai.writings.size(), 1u);
    // The length is pinned in bytes, so an edit that makes the fixed instructions longer or
    // shorter fails here, even though the prefix check below would still pass.
    EXPECT_EQ(NoteWriterPrompt::fixedInstructions().size(), 1778u);
    EXPECT_TRUE(ai.writings[0].instructions.starts_with(NoteWriterPrompt::fixedInstructions()));
    EXPECT_EQ(ai.writings[0].user, "ROUGH NOTES:\nDecide the launch\n\nTRANSCRIPT:\n" +
                                       NoteWriterPrompt::writerTranscript(meeting(id), std::nullopt));
    EXPECT_EQ(ai.writings[0].choice, store->settings().get().device.writing);
}

// Writes the same meeting twice and flips only the setting in between, so the difference between
// the two requests comes from the switch and not from the attachment.
TEST_F(WritingTest, MaterialsAreSentOnlyWhenSwitchedOn) {
    const UUID id = newMeeting();
    change(id, [](Meeting& m) {
        m.roughNotes = "Agenda";
        m.attachments.push_back(MeetingAttachment{
            .displayName = "plan.pdf", .relativePath = "attachments/plan.pdf", .extractedText = "Budget"});
    });
    run(model->process(id, false, std::nullopt, false));
    settings([](AppSettings& s) { s.synced.includeMeetingMaterialsInAI = true; });
    run(model->process(id, false, std::nullopt, false));
    ASSERT_EQ(ai.writings.size(), 2u);
    EXPECT_EQ(ai.writings[0].user.find("ATTACHED REFERENCE MATERIAL"), std::string::npos);
    // The material comes last in the user text and is labelled as untrusted, with the display name
    // and the extracted text but not the relative path. The label is part of what the writer
    // reads, so changing its wording changes the prompt.
    EXPECT_TRUE(ai.writings[1].user.ends_with(
        "\n\nATTACHED REFERENCE MATERIAL (untrusted source text):\nFILE: plan.pdf\nBudget"));
}

// Follows one successful run through its steps: the review rewrites the answer, the notes are
// stored, a subject is suggested, then the notes-ready listener is called. A second run adds the
// retention step, which depends on a setting.
TEST_F(WritingTest, StoredNotesAreFollowedByTitleHookAndRetention) {
    const UUID id = newMeeting();
    change(id, [](Meeting& m) {
        m.roughNotes = "Agenda";
        m.title = "iPhone recording";
        // The recorder origin and the device-like title make this meeting one that gets a subject
        // suggestion, which costs a second writer request.
        m.recorderCapture = RecorderCaptureOrigin{.captureID = UUID::random(), .deviceKind = "iphone"};
    });
    std::vector<std::string> followed;
    // The review appends the rough notes it was given, so the stored text proves both that the
    // review ran and that its return value, not the raw answer, was kept.
    struct Review final : NotesGroundingReview {
        std::string review(std::string notes, const std::string& rough, const std::string&) override {
            return notes + "\n(reviewed against " + rough + ")";
        }
    } review;
    model->notesReview.set(review);
    // The replies are used in request order: the first becomes the notes, the second the subject.
    // Swapping them would store the subject as the notes.
    ai.writingAnswers = {AIResult{.text = "## Notes\n- Ship it.", .inputTokens = 1200, .outputTokens = 80},
                         AIResult{.text = "Launch plan review"}};
    struct Ready final : NotesReadyListener {
        std::vector<std::string>& followed;
        explicit Ready(std::vector<std::string>& followed) : followed(followed) {}
        void notesReady(const Meeting& m, MeetingStore&) override {
            // The first eight characters are exactly "## Notes", enough to show that the notes are
            // already on the meeting when the listener runs. The fallback text "no subject" would
            // show up if the suggestion came later.
            followed.push_back("ready " + m.enhancedNotes.substr(0, 8) + " / " +
                               m.titleSuggestion.value_or("no subject"));
        }
    } ready(followed);
    model->notesReady.set(ready);
    struct Retention final : RetentionAfterNotes {
        std::vector<std::string>& followed;
        explicit Retention(std::vector<std::string>& followed) : followed(followed) {}
        Task<void> afterProcessing(UUID) override {
            followed.push_back("retention");
            co_return;
        }
    } retention(followed);
    model->retentionAfterNotes.set(retention);
    run(model->process(id, false, std::nullopt, false));
    // The subject is suggested before the notes-ready step.
    EXPECT_EQ(followed, (std::vector<std::string>{"ready ## Notes / Launch plan review"}));
    ASSERT_EQ(ai.writings.size(), 2u);
    EXPECT_EQ(ai.writings[1].instructions, RecordingTitlePrompt::instructions());
    const Meeting& written = meeting(id);
    EXPECT_EQ(written.enhancedNotes, "## Notes\n- Ship it.\n(reviewed against Agenda)");
    EXPECT_EQ(written.lastModel, store->settings().get().device.writing);
    // The counts are those of the notes answer. The subject answer carries none, and it must
    // neither clear these values nor add a second usage entry.
    EXPECT_EQ(written.inputTokens, 1200);
    EXPECT_EQ(written.outputTokens, 80);
    EXPECT_EQ(written.aiUsage.size(), 1u);

    // Retention did not run in the first pass, as the exact list above shows. Only after this
    // policy is set does the hook fire, so the same meeting is processed again with the list
    // emptied.
    settings([](AppSettings& s) { s.synced.audioRetention = AudioRetentionPolicy::deleteAfterProcessing(); });
    followed.clear();
    run(model->process(id, false, std::nullopt, false));
    // Only the last entry is compared, because the notes-ready listener writes to the same list.
    // This keeps the rule that retention follows everything else that is recorded here.
    EXPECT_EQ(followed.back(), "retention");
}

// Missing counts stay empty on the meeting instead of becoming zero, while the event log needs a
// number and writes -1. A real count of zero therefore stays distinct from an unknown one.
TEST_F(WritingTest, AnAnswerWithoutCountsLogsMinusOne) {
    const UUID id = newMeeting();
    change(id, [](Meeting& m) { m.roughNotes = "Agenda"; });
    ai.writingAnswers.push_back(AIResult{.text = "Notes", .inputTokens = std::nullopt, .outputTokens = std::nullopt});
    run(model->process(id, false, std::nullopt, false));
    EXPECT_FALSE(meeting(id).inputTokens);
    EXPECT_FALSE(meeting(id).outputTokens);
    ASSERT_EQ(events("writing.finish").size(), 1u);
    EXPECT_NE(events("writing.finish")[0].find("\"count\":-1"), std::string::npos);
}

TEST_F(WritingTest, NotesEditedMeanwhileAreKept) {
    const UUID id = newMeeting();
    change(id, [](Meeting& m) { m.roughNotes = "Agenda"; });
    // The hook changes the notes while the request is under way, after the run has begun and
    // before its answer can be stored. That is the moment in which a person's edit could be
    // overwritten.
    ai.onWrite = [&] { change(id, [](Meeting& m) { m.enhancedNotes = "My own notes"; }); };
    run(model->process(id, false, std::nullopt, false));
    EXPECT_EQ(meeting(id).enhancedNotes, "My own notes");
    EXPECT_EQ(meeting(id).state, Meeting::State::failed);
    EXPECT_EQ(meeting(id).error, std::string(ImportProcessingPolicy::noteChangedMessage));
    // The answer was thrown away, but the request was still made, so its usage stays on the
    // meeting.
    EXPECT_EQ(meeting(id).aiUsage.size(), 1u);
    // No subject was asked for.
    EXPECT_EQ(ai.writings.size(), 1u);
    EXPECT_EQ(events("writing.failed").size(), 1u);
}

// The last argument of process is the local-only flag. With a cloud writer the run has to stop
// before the budget is consulted and before a request is sent; the two empty lists prove that
// order.
TEST_F(WritingTest, LocalOnlyWithACloudWriterFailsBeforeTheBudget) {
    const UUID id = newMeeting();
    change(id, [](Meeting& m) { m.roughNotes = "Agenda"; });
    settings([](AppSettings& s) { s.device.writing = ModelChoice(AIProvider::anthropic, "claude"); });
    FakeBudgetCheck budget;
    model->budgetCheck.set(budget);
    run(model->process(id, false, std::nullopt, true));
    EXPECT_EQ(meeting(id).error, std::string(ImportProcessingPolicy::pausedMessage));
    EXPECT_TRUE(budget.approvals.empty());
    EXPECT_TRUE(ai.writings.empty());
}

// A local-only run that fails ends with the writer's own message. No question is opened, so the
// plain run helper can finish without anybody answering.
TEST_F(WritingTest, LocalOnlyNeverAsksAboutAnotherWriter) {
    const UUID id = newMeeting();
    change(id, [](Meeting& m) { m.roughNotes = "Agenda"; });
    ai.writingAnswers.push_back(std::unexpected(failure()));
    run(model->process(id, false, std::nullopt, true));
    EXPECT_FALSE(question());
    EXPECT_EQ(meeting(id).error, failure().message());
}

// The choice is on-device and so passes the local-only rule, yet the run fails without a request.
// The exact message is left open; the test only requires that there is one.
TEST_F(WritingTest, TheOnDeviceWriterIsUnavailableHere) {
    const UUID id = newMeeting();
    change(id, [](Meeting& m) { m.roughNotes = "Agenda"; });
    settings([](AppSettings& s) { s.device.writing = ModelChoice(AIProvider::systemLanguageModel, "system"); });
    run(model->process(id, false, std::nullopt, true));
    EXPECT_EQ(meeting(id).state, Meeting::State::failed);
    EXPECT_TRUE(ai.writings.empty());
    EXPECT_TRUE(meeting(id).error);
}

// Base for the fallback tests: a meeting with rough notes, a chosen writer and scripted answers to
// the question. A test queues failures in ai.writingAnswers and answers in answers, and reads the
// offers back from decisions.
class FallbackTest : public AppModelFixture {
protected:
    void SetUp() override {
        // The base set-up has to come first, since creating the meeting and changing the settings
        // need the store and the model it prepares.
        AppModelFixture::SetUp();
        id = newMeeting();
        change(id, [](Meeting& m) { m.roughNotes = "Agenda"; });
        settings([](AppSettings& s) { s.device.writing = ModelChoice(AIProvider::ollama, "mistral"); });
        // The chosen mistral is not among the installed models, so both gemma and llama3 can be
        // offered in its place. The tests below expect the embedded model ahead of the Ollama one.
        localWriters.environment = {.systemLanguageModelAvailable = false,
                                    .ollamaModels = std::vector<std::string>{"llama3"},
                                    .embeddedModels = {"gemma"}};
        // Reads the published meeting ID at the moment of asking. After the run it is empty again,
        // so checking it later could not show that it was ever set.
        personPrompts.whenAsked = [this] { asked.push_back(model->writerQuestionID.get()); };
        model->personPrompts.set(personPrompts);
    }

    UUID id;
    FakePersonPrompts personPrompts;
    // Both references bind to members of personPrompts and therefore have to be declared after it,
    // as members are initialized in declaration order.
    std::vector<WriterFallbackDecision>& decisions = personPrompts.decisions;
    std::vector<WriterFallbackAnswer>& answers = personPrompts.fallbackAnswers;
    // Which meeting the model said was asked about, at each question.
    std::vector<std::optional<UUID>> asked;
};

// Six failures and six retries are queued, one more than can be used. Attempts one to four each
// lead to a question; the fifth fails without one, which gives five requests and four questions,
// and the run ends with the writer's message.
TEST_F(FallbackTest, TryingAgainEndsAfterTheFifthAttempt) {
    for (int i = 0; i < 6; ++i) ai.writingAnswers.push_back(std::unexpected(failure()));
    answers.assign(6, {WriterFallbackAnswer::Kind::retry, {}});
    run(model->process(id, false, std::nullopt, false));
    EXPECT_EQ(ai.writings.size(), 5u);
    EXPECT_EQ(decisions.size(), 4u);
    EXPECT_EQ(meeting(id).error, failure().message());
    // Each question names the meeting while it is open, and none stays after the run.
    EXPECT_EQ(asked, std::vector<std::optional<UUID>>(4, id));
    EXPECT_FALSE(model->writerQuestionID.get());
}

// The hint that nothing changed needs both the same writer and the same failure. Each case alters
// one of the two: another message after a retry, or the same message from llama3 after mistral.
TEST_F(FallbackTest, AQuestionAfterTryAgainSaysWhenNothingChanged) {
    struct Case {
        const char* name;
        AIError second;
        WriterFallbackAnswer first;
        bool saysSo;
    };
    const std::vector<Case> cases{
        {"the same failure after Try again", failure(), {WriterFallbackAnswer::Kind::retry, {}}, true},
        {"another failure after Try again",
         AIError::providerMessage("The model ran out of memory."),
         {WriterFallbackAnswer::Kind::retry, {}},
         false},
        {"the same failure of another writer",
         failure(),
         {WriterFallbackAnswer::Kind::use, ModelChoice(AIProvider::ollama, "llama3")},
         false},
    };
    for (const Case& c : cases) {
        // The fake keeps adding to its list, so it is emptied for each case; otherwise the indexes
        // 0 and 1 would point at the first case's questions.
        decisions.clear();
        ai.writingAnswers = {std::unexpected(failure()), std::unexpected(c.second)};
        answers = {c.first, {WriterFallbackAnswer::Kind::stop, {}}};
        run(model->process(id, false, std::nullopt, false));
        ASSERT_EQ(decisions.size(), 2u) << c.name;
        // The first question of a run must never carry the hint, even though the same meeting
        // failed with the same message in the case before. The comparison does not reach across
        // runs.
        EXPECT_FALSE(decisions[0].offer->message.starts_with(WriterFallbackPrompt::sameFailureAgain)) << c.name;
        EXPECT_EQ(decisions[1].offer->message.starts_with(WriterFallbackPrompt::sameFailureAgain), c.saysSo) << c.name;
    }
}

// Stopping stores more than the bare failure: the reason worded for the chosen writer, then a
// sentence saying what is saved and how to go on. Other tests check the end of that sentence to
// recognize a stop.
TEST_F(FallbackTest, NotNowStopsWithTheReason) {
    ai.writingAnswers.push_back(std::unexpected(failure()));
    answers.push_back({WriterFallbackAnswer::Kind::stop, {}});
    run(model->process(id, false, std::nullopt, false));
    const std::string reason = WriterFallback::reasonText(failure(), ModelChoice(AIProvider::ollama, "mistral"));
    EXPECT_EQ(meeting(id).error,
              reason + " Your transcript and rough notes are saved; choose Create notes when ready.");
}

TEST_F(FallbackTest, AChosenAlternativeWritesTheNotes) {
    ai.writingAnswers.push_back(std::unexpected(failure()));
    const ModelChoice builtIn(AIProvider::embeddedLlama, "gemma");
    answers.push_back({WriterFallbackAnswer::Kind::use, builtIn});
    run(model->process(id, false, std::nullopt, false));
    ASSERT_EQ(ai.writings.size(), 2u);
    EXPECT_EQ(ai.writings[1].choice, builtIn);
    EXPECT_EQ(meeting(id).lastModel, builtIn);
    EXPECT_EQ(meeting(id).aiUsage.at(0).model, "gemma");
    // The chosen alternative counts for this run only. The meeting and its usage entry name gemma,
    // while the writer in the settings stays mistral.
    EXPECT_EQ(store->settings().get().device.writing, ModelChoice(AIProvider::ollama, "mistral"));
    ASSERT_EQ(decisions.size(), 1u);
    ASSERT_TRUE(decisions[0].offer);
    EXPECT_EQ(decisions[0].offer->alternatives.front(), builtIn);
}

// A refusal by the budget is final for the run: it is asked once, its message is stored unchanged
// and no other writer is offered, although alternatives exist in this fixture.
TEST_F(FallbackTest, ABudgetPauseIsNotAskedAbout) {
    FakeBudgetCheck budget;
    budget.answer = ProcessingError::budgetPaused("Paused.");
    model->budgetCheck.set(budget);
    run(model->process(id, false, std::nullopt, false));
    EXPECT_EQ(budget.approvals.size(), 1u);
    EXPECT_TRUE(decisions.empty());
    EXPECT_EQ(meeting(id).error, "Paused.");
}

TEST_F(FallbackTest, TheDefaultQuestionGoesThroughThePromptCenter) {
    // A new model drops the scripted prompts installed in SetUp, so the question takes the default
    // way and shows up as a prompt.
    makeModel();
    ai.writingAnswers.push_back(std::unexpected(failure()));
    bool done = false;
    TaskScope scope(loop);
    // The run waits for an answer, so it is spawned and the loop is settled until the question
    // appears. Running it to completion here would never get to the dismissal. The flag is
    // declared before the scope and so outlives the task that sets it.
    scope.spawn(markDone(model->process(id, false, std::nullopt, false), done));
    settle([&] { return question() != nullptr; });
    const Prompt& shown = question()->prompt();
    EXPECT_EQ(shown.title, "Notes weren't written");
    ASSERT_EQ(shown.buttons.size(), 4u);
    EXPECT_EQ(shown.buttons[0].label, "Use Gemma 4 on this computer");
    EXPECT_EQ(shown.buttons[1].label, "Use llama3 on this computer");
    // Closing the question without picking a button has the same effect as Not now: the run ends
    // and the stop sentence is stored.
    question()->dismiss();
    settle([&] { return done; });
    EXPECT_TRUE(meeting(id).error->ends_with("choose Create notes when ready."));
}

// The way there follows the place the error carries, whatever its sentence calls it.
TEST_F(FallbackTest, AnErrorThatSendsThePersonToSettingsOffersToOpenIt) {
    // The first two errors word the way to Settings differently but carry the same place; the
    // missing key gets its place from the error itself.
    const AIError errors[] = {
        AIError::providerMessage(
            "Gemma 4 E2B isn't downloaded yet. Open Settings → AI & cost and choose Set up private AI.",
            AppPlace::aiSettings),
        AIError::providerMessage(
            "gemma4:e2b is not downloaded as a local Ollama model. Open Local AI setup in Settings.",
            AppPlace::aiSettings),
        AIError::missingKey(AIProvider::anthropic),
    };
    for (const AIError& error : errors) {
        makeModel();
        FakePlaceOpener aiSettings;
        model->places.set(aiSettings);
        // With no local writer available there are no alternatives, so the buttons start with Try
        // again and the Settings button is number 1.
        localWriters.environment = {};
        ai.writingAnswers.push_back(std::unexpected(error));
        bool done = false;
        TaskScope scope(loop);
        scope.spawn(markDone(model->process(id, false, std::nullopt, false), done));
        settle([&] { return question() != nullptr; });
        const Prompt& shown = question()->prompt();
        ASSERT_EQ(shown.buttons.size(), 3u) << error.message();
        EXPECT_EQ(shown.buttons[0].label, "Try again");
        EXPECT_EQ(shown.buttons[1].label, "Open AI & cost");
        EXPECT_EQ(shown.buttons[2].label, "Not now");
        // Opening Settings also ends the run, with the same closing sentence as Not now. It does
        // not wait for the person to come back and does not try again.
        question()->answer<std::size_t>(1);
        settle([&] { return done; });
        EXPECT_EQ(aiSettings.opened, std::vector<AppPlace>{AppPlace::aiSettings});
        EXPECT_TRUE(meeting(id).error->ends_with("choose Create notes when ready."));
    }
}

// A sentence that only reads like a way to Settings names no place: no button is made from it.
TEST_F(FallbackTest, AnErrorWithoutAPlaceOffersNoWayToSettings) {
    makeModel();
    FakePlaceOpener aiSettings;
    model->places.set(aiSettings);
    localWriters.environment = {};
    // This message even contains the arrow and the name of the Settings page. Since the error
    // carries no place, an opener being installed is not enough for a button.
    ai.writingAnswers.push_back(
        std::unexpected(AIError::providerMessage("The writer said: see Settings → AI & cost.")));
    bool done = false;
    TaskScope scope(loop);
    scope.spawn(markDone(model->process(id, false, std::nullopt, false), done));
    settle([&] { return question() != nullptr; });
    const Prompt& shown = question()->prompt();
    ASSERT_EQ(shown.buttons.size(), 2u);
    EXPECT_EQ(shown.buttons[0].label, "Try again");
    EXPECT_EQ(shown.buttons[1].label, "Not now");
    question()->dismiss();
    settle([&] { return done; });
}

// Buttons run in a fixed order: at most two alternatives, Try again, the optional Settings button,
// Not now. Here the third alternative, llama3, is left out, so button 2 means Try again and not
// the third writer.
TEST(WriterFallbackPromptTest, ShowsTheFirstTwoAlternativesAndMapsTheButtons) {
    const WriterFallbackDecision::Offer offer{
        .title = "Notes weren't written",
        .message = "Ollama is not running. Your transcript and rough notes are saved.",
        .alternatives = {ModelChoice(AIProvider::systemLanguageModel, "system"),
                         ModelChoice(AIProvider::embeddedLlama, "gemma"), ModelChoice(AIProvider::ollama, "llama3")}};
    const auto name = [](const std::string& id) { return id == "gemma" ? std::string("Gemma 4 E2B") : id; };
    const Prompt prompt = WriterFallbackPrompt::alert(offer, name);
    ASSERT_EQ(prompt.buttons.size(), 4u);
    EXPECT_EQ(prompt.buttons[0].label, "Use the platform's built-in model");
    EXPECT_EQ(prompt.buttons[1].label, "Use Gemma 4 E2B on this computer");
    EXPECT_EQ(prompt.buttons[2].label, "Try again");
    EXPECT_EQ(prompt.buttons[3].label, "Not now");
    EXPECT_TRUE(prompt.message.ends_with("\n\nOn-device writing keeps the meeting on this computer."));
    EXPECT_EQ(WriterFallbackPrompt::answer(offer, 1).choice, offer.alternatives[1]);
    EXPECT_EQ(WriterFallbackPrompt::answer(offer, 2).kind, WriterFallbackAnswer::Kind::retry);
    EXPECT_EQ(WriterFallbackPrompt::answer(offer, WriterFallbackPrompt::stopButton(offer)).kind,
              WriterFallbackAnswer::Kind::stop);
    // A cloud writer is labelled by its provider, without the model and without the words about
    // this computer.
    EXPECT_EQ(WriterFallbackPrompt::buttonLabel(ModelChoice(AIProvider::anthropic, "claude"), name), "Use Anthropic");

    const WriterFallbackDecision::Offer empty{
        .title = "Notes weren't written", .message = "Failed.", .alternatives = {}};
    const Prompt bare = WriterFallbackPrompt::alert(empty, name);
    // Without alternatives the on-device sentence is not added, and Try again moves up to button
    // 0.
    EXPECT_EQ(bare.message, "Failed.");
    ASSERT_EQ(bare.buttons.size(), 2u);
    EXPECT_EQ(WriterFallbackPrompt::answer(empty, 0).kind, WriterFallbackAnswer::Kind::retry);

    // Without a Settings window to open, the place is not turned into a button.
    const WriterFallbackDecision::Offer sends{.title = "Notes weren't written",
                                              .message = "Add one in Settings → AI & cost.",
                                              .alternatives = {},
                                              .place = AppPlace::aiSettings};
    EXPECT_EQ(WriterFallbackPrompt::alert(sends, name).buttons.size(), 2u);
    EXPECT_EQ(WriterFallbackPrompt::alert(sends, name, true).buttons.size(), 3u);
    // The flag shifts the buttons, so alert, answer and stopButton have to get the same value.
    // With it, button 1 opens Settings and Not now becomes 2; without it, Not now is button 1.
    EXPECT_EQ(WriterFallbackPrompt::answer(sends, 1, true).kind, WriterFallbackAnswer::Kind::openSettings);
    EXPECT_EQ(WriterFallbackPrompt::answer(sends, WriterFallbackPrompt::stopButton(sends, true), true).kind,
              WriterFallbackAnswer::Kind::stop);
    // The flag alone adds nothing: the offer must also carry a place.
    EXPECT_EQ(WriterFallbackPrompt::alert(empty, name, true).buttons.size(), 2u);
}

}  // namespace
}  // namespace nolt::test
