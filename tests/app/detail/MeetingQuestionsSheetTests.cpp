// The questions sheet as the window opens it: an answered question empties the field and shows
// its sources, an answer's Markdown is drawn as rich text, a refused one keeps the draft with its
// sentence, a passage source plays, and a recording that starts closes it.
#include "app/review/MeetingQuestions.h"
#include "app/review/MeetingQuestionsSheet.h"

#include "app/base/MarkdownRichText.h"

#include "DetailFixture.h"

namespace nolt::test {
namespace {

// Opens the questions sheet on a meeting with two transcribed lines and follows a question from
// draft to stored answer. SetUp selects that meeting before it sets window.showQuestions, so each
// test starts with the sheet open on it. A test that needs an AI reply queues it in
// ai.writingAnswers before it submits. Results are read back from both sides: the sheet's draft,
// error and sources, and the stored meeting's questions.
class MeetingQuestionsSheetTest : public DetailFixture {
protected:
    void SetUp() override {
        DetailFixture::SetUp();
        id = transcribedMeeting({"The launch moves to Friday.", "Budget stays fixed."});
        store->select(id);
        window.showQuestions.set(true);
    }
    MeetingQuestionsSheet& sheet() { return parts->detail->questions; }
    void submit(const std::string& draft) {
        sheet().draft.set(draft);
        sheet().submit();
        // Settling until askingID is empty lets the checks that follow see the finished outcome,
        // whether the question was answered or refused.
        settle([&] { return !model->askingID.get(); });
    }

    UUID id;
};

TEST_F(MeetingQuestionsSheetTest, AnAnsweredQuestionEmptiesTheFieldAndShowsItsSources) {
    EXPECT_EQ(sheet().subtitle(), meeting(id).title);
    EXPECT_FALSE(sheet().canAsk());
    ai.writingAnswers.push_back(AIResult{.text = "It moves to Friday [1]."});
    // The spaces around the draft are there to be trimmed: the stored question is "When is the
    // launch?".
    submit("  When is the launch? ");
    ASSERT_EQ(meeting(id).questions.size(), 1u);
    const MeetingQuestion& asked = meeting(id).questions[0];
    EXPECT_EQ(asked.question, "When is the launch?");
    EXPECT_EQ(sheet().draft.get(), "");
    EXPECT_FALSE(MeetingQuestionsSheet::citesNothing(asked));
    const std::vector<MeetingQuestionsSheet::SourceRow> sources = sheet().sources(asked);
    ASSERT_FALSE(sources.empty());
    EXPECT_TRUE(sources[0].cited);
    EXPECT_FALSE(sources[0].changed);
    EXPECT_EQ(sources[0].action, MeetingQuestionsSheet::SourceRow::Action::play);

    // The answer cites [1] and its first source row has the play action, so acting on source 1
    // must lead to one play once the loop has run.
    sheet().act(asked.id, 1);
    loop.runUntilIdle();
    EXPECT_EQ(parts->playerLog.plays.size(), 1u);

    sheet().removeQuestion(asked.id);
    EXPECT_TRUE(meeting(id).questions.empty());
}

TEST_F(MeetingQuestionsSheetTest, TheAnswersMarkdownIsDrawnAsTheLibrarysWrittenAnswersAre) {
    MeetingQuestion question;
    question.answer = "## Launch\n\nIt moves to **Friday** [1].\n\n- Budget <img src=x> stays\n- Dates `fixed`";
    const std::string html = MeetingQuestionsSheet::answerText(question);
    EXPECT_EQ(html, MarkdownRichText::html(question.answer));
    for (const char* shown :
         {"<h3>Launch</h3>", "<b>Friday</b> [1].", "<li>Budget &lt;img src=x&gt; stays</li>", "<ul"}) {
        EXPECT_NE(html.find(shown), std::string::npos) << shown << " in " << html;
    }
    // Markdown marks must be gone once drawn, the typed img tag must appear escaped rather than as
    // a tag, and the citation [1] must not become a link.
    for (const char* hidden : {"**", "## ", "- Budget", "<img", "href"}) {
        EXPECT_EQ(html.find(hidden), std::string::npos) << hidden << " in " << html;
    }
}

TEST_F(MeetingQuestionsSheetTest, ARefusedQuestionKeepsItsDraftAndItsSentenceStaysWithItsMeeting) {
    // One character past the limit is the shortest draft refused for its length.
    const std::string tooLong(MeetingQuestions::mostQuestionCharacters + 1, 'a');
    submit(tooLong);
    EXPECT_EQ(sheet().draft.get(), tooLong);
    EXPECT_EQ(sheet().error(), "Enter a question of at most " +
                                   std::to_string(MeetingQuestions::mostQuestionCharacters) + " characters.");

    // The refusal belongs to the first meeting, so reopening the sheet on another one must show
    // neither the error nor the old draft.
    store->select(newMeeting());
    window.showQuestions.set(false);
    window.showQuestions.set(true);
    EXPECT_FALSE(sheet().error());
    EXPECT_EQ(sheet().draft.get(), "");
    sheet().close();
    EXPECT_FALSE(window.showQuestions.get());
}

TEST_F(MeetingQuestionsSheetTest, ARecordingThatStartsClosesTheSheetAndOneUnderWayKeepsItOpen) {
    const UUID other = newMeeting();
    // The recording is of another meeting than the one the sheet shows, and the sheet still
    // closes.
    startRecording(other);
    EXPECT_FALSE(sheet().open());
    EXPECT_FALSE(window.showQuestions.get());

    // Opened while the recording goes on, it stays through the recording and its end.
    window.showQuestions.set(true);
    loop.advance(3);
    EXPECT_TRUE(sheet().open());
    run(model->stop(RecordingStopIntent::discard, false));
    EXPECT_FALSE(model->activeID.get());
    EXPECT_TRUE(sheet().open());
}

}  // namespace
}  // namespace nolt::test
