// Ask a meeting: the checks before the writer is asked, the stored question with its sources,
// and every failure published for the meeting it belongs to.
#include "app/review/MeetingQuestions.h"

#include <optional>

#include "app/pipeline/AppModelFixture.h"
#include "core/notes/MeetingQuestionEvidence.h"
#include "support/app/FakeBudgetCheck.h"

namespace nolt::test {
namespace {

// Each case begins with one meeting holding a rough note and an attached plan, asks a question on
// the test's loop, and compares what the store, the model and the scripted `ai` hold afterwards.
// An ask that succeeds leaves a stored question and a usage record. One that fails returns false,
// and the cases tell apart failures published in `questionError` with the meeting's id from
// refusals that leave the earlier message untouched. `askingID` has to be empty again once an ask
// ends, whether it was answered, failed or lost its meeting.
class MeetingQuestionsTest : public AppModelFixture {
protected:
    void SetUp() override {
        AppModelFixture::SetUp();
        makeQuestions();
        id = newMeeting();
        // The note and the attachment both speak of the launch, so a launch question finds the
        // note even while attachments are left out. Changing these words changes which questions
        // in the cases below find a source.
        change(id, [](Meeting& m) {
            m.roughNotes = "The launch moves to Friday.";
            MeetingAttachment plan;
            plan.displayName = "plan.pdf";
            plan.relativePath = "attachments/plan.pdf";
            plan.extractedText = "The launch budget is fixed.";
            m.attachments.push_back(plan);
        });
    }
    // Runs the coroutine to its end from ordinary test code: the scope starts it and `settle`
    // drives the loop until a result arrives. `answered` is declared before the scope because the
    // task writes into it and it must be destroyed later. A task that never finishes reads as
    // false, the same as a refusal.
    bool ask(const std::string& question, const UUID& meetingID) {
        std::optional<bool> answered;
        TaskScope scope(loop);
        scope.spawn(storeResult(questions->askMeeting(meetingID, question), answered));
        settle([&] { return answered.has_value(); });
        return answered.value_or(false);
    }
    bool ask(const std::string& question) { return ask(question, id); }
    // Questions over the current model (again after makeModel()).
    void makeQuestions() {
        questions.reset();
        questions.emplace(MeetingQuestions::Services{.loop = loop, .store = *store, .ai = ai, .model = *model});
    }

    std::optional<MeetingQuestions> questions;
    UUID id;

public:
    // What the table's cases set.
    FakeBudgetCheck budget;
};

TEST_F(MeetingQuestionsTest, TheAnswerIsStoredWithTheQuestionAndItsSources) {
    // The text is two spaces, 4,100 letters and a newline, and the stored answer must be 4,000
    // letters. That fixes the order: cutting to 4,000 first and trimming afterwards would leave
    // only 3,998.
    ai.writingAnswers.push_back(
        AIResult{.text = "  " + std::string(4'100, 'a') + "\n", .inputTokens = 300, .outputTokens = 40});
    ASSERT_TRUE(ask("  When is the launch?\n"));
    // The expected evidence is built from the trimmed question, so the comparisons below also show
    // that trimming comes before the sources are cut and the prompt is made.
    const std::vector<MeetingAnswerSource> sources =
        MeetingQuestionEvidence::sources(meeting(id), "When is the launch?", false);
    ASSERT_EQ(ai.writings.size(), 1u);
    const MeetingQuestionEvidence::Prompt prompt = MeetingQuestionEvidence::prompt("When is the launch?", sources);
    EXPECT_EQ(ai.writings[0].instructions, prompt.system);
    EXPECT_EQ(ai.writings[0].user, prompt.user);

    ASSERT_EQ(meeting(id).questions.size(), 1u);
    const MeetingQuestion& stored = meeting(id).questions[0];
    EXPECT_EQ(stored.question, "When is the launch?");
    EXPECT_EQ(stored.answer, std::string(4'000, 'a'));
    // Each source gets a fresh identity when it is cut; the rest is the evidence asked with.
    ASSERT_EQ(stored.sources.size(), sources.size());
    for (std::size_t i = 0; i < sources.size(); ++i) {
        MeetingAnswerSource expected = sources[i];
        expected.id = stored.sources[i].id;
        EXPECT_EQ(stored.sources[i], expected);
    }
    EXPECT_EQ(stored.model, store->settings().get().device.writing);
    EXPECT_EQ(stored.inputTokens, 300);
    // The time comes from the loop's clock, so exact equality is possible.
    EXPECT_EQ(stored.askedAt, loop.clock().now());
    ASSERT_EQ(meeting(id).aiUsage.size(), 1u);
    EXPECT_EQ(meeting(id).aiUsage[0].kind, AIUsageRecord::Kind::question);
    EXPECT_FALSE(model->askingID.get());
    EXPECT_FALSE(questions->questionError.get());
}

TEST_F(MeetingQuestionsTest, AttachedMaterialIsASourceOnlyWhenSwitchedOn) {
    ASSERT_TRUE(ask("What is the launch budget?"));
    // The same question is asked on both sides of this switch, so only the setting can explain the
    // difference between the two stored source lists. The first answer keeps the sources it was
    // given.
    settings([](AppSettings& s) { s.synced.includeMeetingMaterialsInAI = true; });
    ASSERT_TRUE(ask("What is the launch budget?"));
    auto materials = [&](const MeetingQuestion& q) {
        return std::ranges::count(q.sources, MeetingAnswerSource::Kind::material, &MeetingAnswerSource::kind);
    };
    EXPECT_EQ(materials(meeting(id).questions[0]), 0);
    EXPECT_GT(materials(meeting(id).questions[1]), 0);
}

TEST_F(MeetingQuestionsTest, TheQuestionMustHoldSomethingAndAtMost500Characters) {
    const std::string launch = "launch ";
    const std::size_t most = MeetingQuestions::mostQuestionCharacters;
    // "launch " is 7 characters, so padding with `most - 7` letters lands exactly on the limit.
    // The real word keeps the question tied to the note; a string of padding alone could fail for
    // having no sources instead.
    EXPECT_TRUE(ask(launch + std::string(most - launch.size(), 'e')));
    for (const std::string& refused : {launch + std::string(most + 1 - launch.size(), 'e'), std::string(" \n\t ")}) {
        // Cleared in each round, so the message checked below must come from this ask and not from
        // the one before.
        questions->questionError.set(std::nullopt);
        EXPECT_FALSE(ask(refused));
        EXPECT_EQ(questions->questionError.get(),
                  "Enter a question of at most " + std::to_string(most) + " characters.");
        EXPECT_EQ(questions->questionErrorID.get(), id);
    }
    // This question is short enough, but nothing in the meeting mentions it, so it gets the other
    // message.
    EXPECT_FALSE(ask("Who brought cake?"));
    EXPECT_EQ(questions->questionError.get(),
              "No related passage or note was found. Try a more specific phrase, or check the transcript.");
    // The one writing is the question at the limit. The three refusals ended before the writer was
    // asked.
    EXPECT_EQ(ai.writings.size(), 1u);
}

TEST_F(MeetingQuestionsTest, OtherWorkRefusesSilently) {
    // A message is planted first, because silence has two sides: a refusal here must neither
    // replace an earlier failure nor clear it.
    questions->questionError.set("Earlier failure");
    const UUID other = newMeeting();
    // Each field is set alone and emptied again, so every one of the five is shown to block by
    // itself. It holds another meeting's id, which means work elsewhere is enough to refuse this
    // ask.
    for (Published<std::optional<UUID>>* field :
         {&model->askingID, &model->busyID, &model->activeID, &model->startingID, &model->stoppingID}) {
        field->set(other);
        EXPECT_FALSE(ask("When is the launch?"));
        field->set(std::nullopt);
    }
    EXPECT_FALSE(ask("When is the launch?", UUID::random()));
    EXPECT_TRUE(ai.writings.empty());
    EXPECT_EQ(questions->questionError.get(), "Earlier failure");
}

TEST_F(MeetingQuestionsTest, FailuresAreToldForTheMeetingAndStoreNothing) {
    // `arrange` receives the fixture as a base reference, through which a test body cannot reach
    // protected members; that is why `budget` is public. `usage` is the number of usage records
    // expected: 1 for the blank answer, since the writer did reply, and 0 where no reply came
    // back.
    struct Case {
        const char* name;
        std::function<void(MeetingQuestionsTest&)> arrange;
        std::string error;
        std::size_t usage;
    };
    const Case cases[] = {
        {"blank answer", [](MeetingQuestionsTest& t) { t.ai.writingAnswers.push_back(AIResult{.text = " \n "}); },
         "Could not answer: The AI provider returned a response this app could not read.", 1},
        {"writer error",
         [](MeetingQuestionsTest& t) {
             t.ai.writingAnswers.push_back(std::unexpected(AIError::providerMessage("The writer stopped.")));
         },
         "Could not answer: The writer stopped.", 0},
        {"budget",
         [](MeetingQuestionsTest& t) {
             t.budget.answer = ProcessingError::budgetPaused("Paused at the budget.");
             t.model->budgetCheck.set(t.budget);
         },
         "Could not answer: Paused at the budget.", 0},
        {"on-device writer",
         [](MeetingQuestionsTest& t) {
             // The loop has no step that puts this setting back, so the row stands last. A row
             // placed after it would have to choose its own writer.
             t.settings(
                 [](AppSettings& s) { s.device.writing = ModelChoice(AIProvider::systemLanguageModel, "system"); });
         },
         "Could not answer: The platform's built-in model is unavailable. Check its setup in Settings or choose "
         "another writing "
         "provider.",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeModel();
        makeQuestions();
        // All rows share one meeting, and the blank answer leaves a record on it. Without
        // clearing, the later counts would include that record.
        change(id, [](Meeting& m) { m.aiUsage.clear(); });
        c.arrange(*this);
        EXPECT_FALSE(ask("When is the launch?"));
        EXPECT_EQ(questions->questionError.get(), c.error);
        EXPECT_EQ(questions->questionErrorID.get(), id);
        EXPECT_FALSE(model->askingID.get());
        EXPECT_TRUE(meeting(id).questions.empty());
        EXPECT_EQ(meeting(id).aiUsage.size(), c.usage);
    }
}

TEST_F(MeetingQuestionsTest, AMeetingDeletedWhileAnsweringKeepsNoQuestion) {
    // The removal happens while the writer is being asked, after the checks have passed and before
    // anything is stored. The ask then ends without a message, as there is no meeting left to show
    // it for.
    ai.onWrite = [&] { ASSERT_TRUE(store->remove(id)); };
    EXPECT_FALSE(ask("When is the launch?"));
    EXPECT_FALSE(store->meeting(id));
    EXPECT_FALSE(questions->questionError.get());
    EXPECT_FALSE(model->askingID.get());
}

TEST_F(MeetingQuestionsTest, RemovingTakesOnlyThatQuestion) {
    ASSERT_TRUE(ask("When is the launch?"));
    ASSERT_TRUE(ask("What moves to Friday?"));
    const std::vector<MeetingQuestion> asked = meeting(id).questions;
    const Meeting before = meeting(id);
    // An unknown question id must leave the whole meeting equal to the copy, not just its question
    // list.
    questions->removeQuestion(UUID::random(), id);
    EXPECT_EQ(meeting(id), before);
    questions->removeQuestion(asked[0].id, id);
    EXPECT_EQ(meeting(id).questions, std::vector<MeetingQuestion>{asked[1]});
    // Here the question id is right and the meeting id is wrong, so both have to match before
    // anything is removed.
    questions->removeQuestion(asked[1].id, UUID::random());
    EXPECT_EQ(meeting(id).questions.size(), 1u);
}

}  // namespace
}  // namespace nolt::test
