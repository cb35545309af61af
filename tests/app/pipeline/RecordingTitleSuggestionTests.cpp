// Titles of handed-off recordings: when a title is still the device's default, which answers
// make a subject, and the suggestion the model asks of the local writer and stores.
#include "AppModelFixture.h"
#include "app/pipeline/RecordingTitlePrompt.h"
#include "app/pipeline/RecordingTitleRequest.h"
#include "app/recorder/RecordingTitlePresentation.h"

namespace nolt::test {
namespace {

// Tells a recorder's default titles from real ones, filters the writer's answers, and follows a
// suggestion through the app model into the store. The first two tests call the presentation
// functions directly, with meetings from titled(). The rest use the model with a scripted writer:
// answers are queued in ai.writingAnswers, the prompts it received are read from ai.writings, and
// ai.onWrite runs a change or a check while the writer is being asked.
Meeting titled(std::string title, bool fromRecorder) {
    Meeting meeting(Timestamp(0));
    meeting.title = std::move(title);
    if (fromRecorder)
        meeting.recorderCapture = RecorderCaptureOrigin{.captureID = UUID::random(), .deviceKind = "watch"};
    return meeting;
}

TEST(RecordingTitlePresentation, OnlyARecordersOwnTitleIsADefault) {
    EXPECT_TRUE(RecordingTitlePresentation::isDefault(titled("Watch recording", true)));
    EXPECT_TRUE(RecordingTitlePresentation::isDefault(titled("iPhone \u00b7 Mar 3, 2025 at 10:00:00", true)));
    EXPECT_TRUE(RecordingTitlePresentation::isDefault(titled("Phone \u00b7 Mar 3, 2025 at 10:00:00", true)));
    // The wording would fit, but without a recorder's origin the title counts as the person's own.
    EXPECT_FALSE(RecordingTitlePresentation::isDefault(titled("iPhone recording", false)));
    // The device's name is matched with its exact letter case.
    EXPECT_FALSE(RecordingTitlePresentation::isDefault(titled("iphone recording", true)));
    EXPECT_FALSE(RecordingTitlePresentation::isDefault(titled("Budget review", true)));
}

TEST(RecordingTitlePresentation, AnAnswerIsASubjectOnlyWhenItReadsAsOne) {
    // An answer needs two to eight words: "Budget" has one and the last of the counting rows has
    // nine. The two runs of 40 letters are only two words, but 81 characters are too long. Outer
    // quotes go and inner ones stay, and a line break becomes a space. "MEETING notes" is refused
    // as a whole phrase in any letter case, while one more word makes it a subject. A dash marks a
    // list item only when a space follows it.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"\u201cQuarterly budget review\u201d", "Quarterly budget review"},
        {"  \"Say \"yes\" to launch\" ", "Say \"yes\" to launch"},
        {"Budget\nreview", "Budget review"},
        {"Budget", std::nullopt},
        {"one two three four five six seven eight", "one two three four five six seven eight"},
        {"one two three four five six seven eight nine", std::nullopt},
        {std::string(40, 'a') + " " + std::string(40, 'b'), std::nullopt},
        {"MEETING notes", std::nullopt},
        {"Meeting notes recap", "Meeting notes recap"},
        {"# Budget review", std::nullopt},
        {"- Budget review", std::nullopt},
        {"-Budget review", "-Budget review"},
        {"See https://example.com now", std::nullopt},
        {"  ", std::nullopt},
    };
    for (const auto& [answer, subject] : cases) {
        EXPECT_EQ(RecordingTitlePresentation::validatedSuggestion(answer), subject) << answer;
    }
}

class TitleSuggestionTest : public AppModelFixture {
public:
    void SetUp() override {
        // The base comes first because newMeeting() and change() work on the model it prepares.
        AppModelFixture::SetUp();
        id = newMeeting();
        change(id, [](Meeting& m) {
            m.title = "iPhone recording";
            m.recorderCapture = RecorderCaptureOrigin{.captureID = UUID::random(), .deviceKind = "iphone"};
            // Longer than the 3,500 characters of notes that go into the prompt, so the cut can be
            // seen.
            m.enhancedNotes = std::string(4'000, 'n');
            m.generatedTranscript = "We talked about the budget.";
        });
    }
    // Passes the writer chosen in the settings, since a suggestion for any other writer is
    // refused.
    bool suggest() { return suggest(store->settings().get().device.writing); }
    bool suggest(ModelChoice choice) {
        std::optional<bool> stored;
        TaskScope scope(loop);
        scope.spawn(storeResult(model->suggestRecordingTitle(id, std::move(choice)), stored));
        settle([&] { return stored.has_value(); });
        // A call that gave no result reads as false, the same as a refused suggestion.
        return stored.value_or(false);
    }
    void chooseWriter(ModelChoice choice) {
        settings([&](AppSettings& s) { s.device.writing = choice; });
    }

    UUID id;
};

TEST_F(TitleSuggestionTest, TheLocalWritersSubjectIsStoredAsTheSuggestion) {
    ai.writingAnswers.push_back(AIResult{.text = "\u201cBudget planning\u201d"});
    ASSERT_TRUE(suggest());
    // The quotes around the answer are gone by the time it is stored.
    EXPECT_EQ(meeting(id).titleSuggestion, "Budget planning");
    // The suggestion is kept beside the title and does not replace it.
    EXPECT_EQ(meeting(id).title, "iPhone recording");
    ASSERT_EQ(ai.writings.size(), 1u);
    EXPECT_EQ(ai.writings[0].instructions, RecordingTitlePrompt::instructions());
    EXPECT_EQ(ai.writings[0].user, RecordingTitlePrompt::source(meeting(id).enhancedNotes, meeting(id).transcript()));
    // The line above compares with the same function the model may use, so this one spells the
    // prompt out: 3,500 of the 4,000 characters of notes, then the whole transcript.
    EXPECT_EQ(ai.writings[0].user,
              "NOTES:\n" + std::string(3'500, 'n') + "\n\nTRANSCRIPT:\nWe talked about the budget.");

    // A subject equal to the title clears the suggestion.
    change(id, [](Meeting& m) { m.title = "iPhone \u00b7 Budget planning"; });
    ai.writingAnswers.push_back(AIResult{.text = "iPhone \u00b7 Budget planning"});
    // The call still returns true, although what it did was to remove the "Budget planning" stored
    // above.
    ASSERT_TRUE(suggest());
    EXPECT_FALSE(meeting(id).titleSuggestion);
}

TEST_F(TitleSuggestionTest, NothingIsAskedOfAWriterThatIsNotLocalOrNotTheChosenOne) {
    for (const ModelChoice& choice :
         {ModelChoice(AIProvider::openAI, "gpt-5"), ModelChoice(AIProvider::ollama, "qwen3:CLOUD")}) {
        // The chosen writer and the one passed are the same here, so only its not being local can
        // refuse it.
        chooseWriter(choice);
        EXPECT_FALSE(suggest());
    }
    chooseWriter(ModelChoice(AIProvider::ollama, "llama3"));
    // Both writers are local; the refusal comes from the mismatch with the settings.
    EXPECT_FALSE(suggest(ModelChoice(AIProvider::embeddedLlama, "gemma")));
    // The writer matches again, which leaves the empty notes as the reason to refuse, although
    // there is still a transcript.
    change(id, [](Meeting& m) { m.enhancedNotes.clear(); });
    EXPECT_FALSE(suggest());
    // Each refusal came before the writer was called, so no text was sent.
    EXPECT_TRUE(ai.writings.empty());
}

TEST_F(TitleSuggestionTest, ChangesWhileTheWriterWorksWinOverItsAnswer) {
    // The cases share one meeting and their changes add up: the notes are rewritten under the
    // renamed title, and the transcript is edited after both. The switch of writer comes last
    // because it would change the writer that later cases ask.
    const std::pair<const char*, std::function<void(TitleSuggestionTest&)>> cases[] = {
        {"renamed", [](TitleSuggestionTest& t) { t.change(t.id, [](Meeting& m) { m.title = "iPhone \u00b7 Mine"; }); }},
        {"notes rewritten",
         [](TitleSuggestionTest& t) { t.change(t.id, [](Meeting& m) { m.enhancedNotes = "New"; }); }},
        {"transcript edited",
         [](TitleSuggestionTest& t) { t.change(t.id, [](Meeting& m) { m.transcriptEdits = "Edited."; }); }},
        {"writer switched", [](TitleSuggestionTest& t) { t.chooseWriter(ModelChoice(AIProvider::ollama, "llama3")); }},
    };
    for (const auto& [name, meanwhile] : cases) {
        SCOPED_TRACE(name);
        ai.writingAnswers.push_back(AIResult{.text = "Budget planning"});
        // The hook puts the change between the question and its answer. It holds its own copy of
        // the function, because it stays set after this step's binding is gone.
        ai.onWrite = [&, meanwhile = meanwhile] { meanwhile(*this); };
        // The writer is read before the call, so in the last case the model is given the old one
        // while the settings move to another.
        EXPECT_FALSE(suggest(store->settings().get().device.writing));
        EXPECT_FALSE(meeting(id).titleSuggestion);
    }
}

TEST_F(TitleSuggestionTest, TheRequestMarksTheMeetingBusyAndSaysWhenNoSubjectCame) {
    std::vector<std::optional<UUID>> busy;
    ai.onWrite = [&] { busy.push_back(model->busyID.get()); };
    // One word is no subject, so the writer answers and the request still ends without a
    // suggestion.
    ai.writingAnswers.push_back(AIResult{.text = "Summary"});
    run(model->requestRecordingTitle(id));
    // Read while the writer was at work: the mark is set before the question, and the next line
    // shows it cleared afterwards.
    EXPECT_EQ(busy, std::vector<std::optional<UUID>>{id});
    EXPECT_FALSE(model->busyID.get());
    EXPECT_EQ(model->alert.get(), std::string(RecordingTitleRequest::notSuggested));

    // Cleared by hand, so that the check after the second request cannot see the first one's
    // message.
    model->alert.set(std::nullopt);
    ai.writingAnswers.push_back(AIResult{.text = "Budget planning"});
    run(model->requestRecordingTitle(id));
    EXPECT_FALSE(model->alert.get());
    EXPECT_EQ(meeting(id).titleSuggestion, "Budget planning");

    // During processing nothing starts.
    model->busyID.set(UUID::random());
    run(model->requestRecordingTitle(id));
    // The two writings are those of the requests above; the third added none.
    EXPECT_EQ(ai.writings.size(), 2u);
}

}  // namespace
}  // namespace nolt::test
