// The review's writers through the app's real AI client and Ollama client, over the real HTTP
// transport, against a loopback server answering as OpenAI's chat API and as Ollama's: a
// rewrite preview and a question about the meeting, each answered, refused, rate limited and
// cut off, with what the person reads and what is booked as usage.
#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>

#include "app/pipeline/AppModelFixture.h"
#include "app/review/MeetingQuestions.h"
#include "app/review/NoteRewrite.h"
#include "support/app/LoopbackWriters.h"
#include "support/http/HTTPReplies.h"

namespace nolt::test {
namespace {

// Sends rewrite previews and meeting questions through real clients to a loopback server and
// compares what comes back with one shared table of replies. For each row a test picks the writer,
// routes the row's reply on the server, sends the request and waits in real time. It then checks
// either the text or the error sentence, and whether the meeting gained a usage record. The rows
// share one meeting, so counts are compared with those taken just before the request.
class ReviewWritersTest : public AppModelFixture {
protected:
    void SetUp() override {
        AppModelFixture::SetUp();
        // `ai` still records each writing, which the rewrite test waits on, but the answers now
        // come from the real service behind it.
        ai.writeThrough = &writers.service;
        id = newMeeting();
        change(id, [](Meeting& m) {
            m.roughNotes = "Launch on Friday.";
            m.generatedTranscript = "We move the launch to Friday.";
            m.enhancedNotes = "## Decisions\n- The launch moves to Friday.\n";
        });
    }
    // Runs the loop, virtual time moving with real time, until `done` holds.
    void settleInRealTime(const std::function<bool()>& done) {
        // The limit is measured on the steady clock because the loop's own time moves only when it
        // is advanced. Throwing ends the whole test, whereas a failed ASSERT here would only leave
        // this helper.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!loop.runUntil(done, 0.02)) {
            if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("no answer in time");
            // Moves the loop's clock by the same step just waited, so delays measured on that
            // clock can run out too.
            loop.advance(0.02);
        }
    }
    void use(const ModelChoice& choice) {
        settings([&](AppSettings& s) { s.device.writing = choice; });
    }

    struct Case {
        std::string name;
        ModelChoice choice;
        std::string path;
        HTTPReplies::Handler reply;
        // The writer's trimmed text, or the sentence the person reads.
        std::string answer;
        // Empty for a row that succeeds; the tests branch on this, so a row fills either `answer`
        // or `failure`.
        std::string failure;
        // True only for the answered rows: a refused, limited or broken reply adds no usage
        // record.
        bool booked;
    };
    // The text is a parameter because the question's answer carries a source mark, "[1]", and the
    // rewrite's does not.
    std::vector<Case> cases(std::string_view answer) const {
        const ModelChoice openAI(AIProvider::openAI, "gpt-4.1-mini");
        const ModelChoice local(AIProvider::ollama, "llama3.2");
        const std::string text(answer);
        const auto ollamaSays = [](std::string said) {
            return OllamaReplies::chat([said](const OllamaReplies::ChatMessages&) { return said; });
        };
        const std::string lost = "The connection to the server was lost. Try again.";
        // The answers come wrapped in white space to show the trimming. OpenAI's line break is
        // written as a JSON escape because it goes into a JSON string, while Ollama's is a real
        // one. A refusal arrives with status 200 and no content, and is shown as an invalid
        // response without the service's own words. Server messages sit between the Unicode
        // isolate marks U+2068 and U+2069, which keep their text direction from affecting the
        // sentence around them.
        return {
            {"OpenAI answers", openAI, "/v1/chat/completions",
             HTTPReplies::json(200, LoopbackWriters::openAIReply("  " + text + "\\n")), text, "", true},
            {"Ollama answers", local, "/api/chat", ollamaSays("\n" + text + "  "), text, "", true},
            {"OpenAI refuses", openAI, "/v1/chat/completions",
             HTTPReplies::json(200, R"({"choices":[{"index":0,"message":{"role":"assistant","content":null,)"
                                    R"("refusal":"I can't help with that."}}]})"),
             "", AIError::of(AIError::Kind::invalidResponse).message(), false},
            {"OpenAI limits the rate", openAI, "/v1/chat/completions",
             HTTPReplies::json(429, R"({"error":{"message":"Rate limit reached. Try again in 20s."}})"), "",
             "429: \u2068Rate limit reached. Try again in 20s.\u2069", false},
            {"Ollama limits the rate", local, "/api/chat", HTTPReplies::json(429, R"({"error":"too many requests"})"),
             "", "Ollama: \u2068too many requests\u2069", false},
            {"OpenAI drops the connection", openAI, "/v1/chat/completions",
             HTTPReplies::truncated(200, LoopbackWriters::openAIReply(text), 20), "", lost, false},
            {"Ollama hangs up", local, "/api/chat", HTTPReplies::hangUp(), "", lost, false},
        };
    }
    std::size_t usage() { return meeting(id).aiUsage.size(); }

    // The model named here matches the one the Ollama rows choose. The server is built with the
    // fixture, so its service exists before SetUp points `ai` at it.
    LoopbackWriters writers{*this, {{"llama3.2", 2'000'000'000}}};
    UUID id;
};

TEST_F(ReviewWritersTest, ARewritePreviewShowsTheWritersTextOrItsFailure) {
    for (const Case& each : cases("The launch is on Friday.")) {
        SCOPED_TRACE(each.name);
        use(each.choice);
        // Several rows use the same path, so the route set last has to be the one that answers.
        writers.server.route("POST", each.path, each.reply);
        const std::size_t booked = usage();
        // A new model for each row, so no proposal or error is left over from the row before.
        NoteRewriteModel rewrite({.loop = loop, .store = *store, .ai = ai, .model = *model}, id);
        rewrite.start("Shorter", meeting(id).enhancedNotes, std::nullopt);
        // `running` is also false before the request gets going, so a recorded writing is needed
        // as well.
        settleInRealTime([&] { return !ai.writings.empty() && !rewrite.running.get(); });

        ASSERT_FALSE(writers.server.requests().empty());
        EXPECT_NE(writers.server.requests().back().body.find("NOTE TEXT TO REPLACE:"), std::string::npos);
        if (each.failure.empty()) {
            ASSERT_TRUE(rewrite.proposal.get()) << rewrite.error.get().value_or("");
            EXPECT_EQ(rewrite.proposal.get()->replacement, each.answer);
            EXPECT_TRUE(rewrite.canAccept());
        } else {
            EXPECT_FALSE(rewrite.proposal.get());
            EXPECT_EQ(rewrite.error.get(), each.failure);
        }
        EXPECT_EQ(usage(), booked + (each.booked ? 1 : 0));
        // Without this the next row's wait would already find a writing and could end too early.
        ai.writings.clear();
    }
}

TEST_F(ReviewWritersTest, AQuestionIsAnsweredOrSaysWhyNot) {
    MeetingQuestions questions({.loop = loop, .store = *store, .ai = ai, .model = *model});
    for (const Case& each : cases("The launch moves to Friday [1].")) {
        SCOPED_TRACE(each.name);
        use(each.choice);
        writers.server.route("POST", each.path, each.reply);
        const std::size_t booked = usage();
        const std::size_t asked = meeting(id).questions.size();
        std::optional<bool> answered;
        // Declared after `answered` and so destroyed before it: the spawned task writes its result
        // there.
        TaskScope scope(loop);
        scope.spawn(storeResult(questions.askMeeting(id, "When is the launch?"), answered));
        settleInRealTime([&] { return answered.has_value(); });

        EXPECT_NE(writers.server.requests().back().body.find("When is the launch?"), std::string::npos);
        if (each.failure.empty()) {
            ASSERT_TRUE(*answered) << questions.questionError.get().value_or("");
            ASSERT_EQ(meeting(id).questions.size(), asked + 1);
            EXPECT_EQ(meeting(id).questions.back().answer, each.answer);
        } else {
            EXPECT_FALSE(*answered);
            // The reason is the same sentence as for a rewrite, with the question's own opening in
            // front.
            EXPECT_EQ(questions.questionError.get(), "Could not answer: " + each.failure);
            EXPECT_EQ(meeting(id).questions.size(), asked);
        }
        EXPECT_EQ(usage(), booked + (each.booked ? 1 : 0));
        // Checked after failures too: a meeting left marked as being asked would look busy.
        EXPECT_FALSE(model->askingID.get());
    }
}

}  // namespace
}  // namespace nolt::test
