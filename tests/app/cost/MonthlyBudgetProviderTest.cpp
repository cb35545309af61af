// Paid note writing held at the monthly budget, end to end below the window: the app model
// writes a meeting's notes through the real AI client and HTTP transport to a loopback server
// answering as OpenAI's chat API, each reply's token counts priced at the writing rates. The
// month's spending climbs from the replies alone: the 80 % notice comes with the call that
// crosses it, the call that takes the month past the budget still goes, and the next is asked
// about: "Don't call OpenAI" sends nothing and stops with the pause's sentence, "Continue this
// time" sends it.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "app/ai/AIClient.h"
#include "app/cost/MonthlyBudget.h"
#include "app/pipeline/AIClientService.h"
#include "app/pipeline/AppModelFixture.h"
#include "platform/http/CurlHTTPTransport.h"
#include "support/http/HTTPReplies.h"
#include "support/http/LoopbackHTTPServer.h"
#include "support/platform/MemoryKeyStore.h"

namespace nolt::test {
namespace {

// A million prompt tokens a reply at $4 a million: each written note costs $4.00.
constexpr double kCallCost = 4.0;

class MonthlyBudgetProviderTest : public AppModelFixture {
protected:
    void SetUp() override {
        AppModelFixture::SetUp();
        keys.items[{ProviderKeyStore::service(), std::string(AIProvider(AIProvider::openAI).id())}] = "sk-loopback";
        ai.writeThrough = &service;
        server.route("POST", "/v1/chat/completions",
                     HTTPReplies::json(200, R"({"choices":[{"index":0,"message":{"role":"assistant","content":)"
                                            R"("## Summary\n- We ship on Friday."}}],)"
                                            R"("usage":{"prompt_tokens":1000000,"completion_tokens":0}})"));
        settings([](AppSettings& s) {
            s.device.writing = ModelChoice(AIProvider::openAI, "gpt-4.1-mini");
            s.device.writingPrice = PriceProfile{.inputPerMillion = kCallCost, .outputPerMillion = 0};
            s.synced.monthlyBudgetUSD = 10.0;
        });
        budget = std::make_unique<MonthlyBudget>(MonthlyBudget::Services{
            .store = *store, .model = *model, .clock = loop.clock(), .zone = [] { return TimeZone::utc(); }});
        model->budgetCheck.set(*budget);
        meetingID = newMeeting();
        change(meetingID, [](Meeting& m) {
            m.title = "Launch review";
            m.roughNotes = "Ship on Friday";
        });
    }

    // Writes the meeting's notes, answering a budget question with the button at `answer`.
    // The requests the server took meanwhile.
    std::size_t writeNotes() {
        const std::size_t before = server.requests().size();
        bool done = false;
        TaskScope scope(loop);
        scope.spawn(markDone(model->process(meetingID, false, std::nullopt, false), done));
        // Virtual time moves with real time, so that the transport's short waits pass.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!loop.runUntil([&] { return done; }, 0.02)) {
            if (std::chrono::steady_clock::now() > deadline)
                throw std::runtime_error("the notes were not written in time");
            if (const auto question = prompts.current().get()) {
                asked.push_back(question->prompt());
                question->answer(answer);
            }
            loop.advance(0.02);
        }
        return server.requests().size() - before;
    }
    double spent() const { return budget->monthlyCost().totalUSD; }

    LoopbackHTTPServer server;
    CurlHTTPTransport transport{services.files, CurlHTTPTransport::Options{.userAgent = "Nolt"}};
    MemoryKeyStore keys;
    ProviderKeyStore keyStore{keys};
    AIClient client{transport, keyStore, services.files, services.log,
                    AIClient::Options{.endpoints = {.openAI = server.url("/v1")}}};
    AIClientService service{client};
    std::unique_ptr<MonthlyBudget> budget;
    UUID meetingID;
    std::size_t answer = 0;
    std::vector<Prompt> asked;
};

TEST_F(MonthlyBudgetProviderTest, PaidCallsWarnAt80PercentAndAreHeldPastTheBudget) {
    // $4 and $8: the second call takes the month to 80 % and brings the notice.
    EXPECT_EQ(writeNotes(), 1u);
    EXPECT_DOUBLE_EQ(spent(), kCallCost);
    EXPECT_FALSE(model->alert.get());
    EXPECT_EQ(writeNotes(), 1u);
    EXPECT_DOUBLE_EQ(spent(), 2 * kCallCost);
    ASSERT_TRUE(model->alert.get());
    EXPECT_EQ(*model->alert.get(), MonthlyBudget::notice(8.0, 10.0));
    model->alert.set(std::nullopt);

    // Below the budget the call goes unasked, and takes the month past it.
    EXPECT_EQ(writeNotes(), 1u);
    EXPECT_DOUBLE_EQ(spent(), 3 * kCallCost);
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(model->alert.get());

    // Past it: asked; "Don't call OpenAI" sends nothing and says why.
    answer = 1;
    EXPECT_EQ(writeNotes(), 0u);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Monthly AI budget reached");
    EXPECT_EQ(asked[0].buttons[1].label, "Don't call OpenAI");
    EXPECT_DOUBLE_EQ(spent(), 3 * kCallCost);
    const BudgetPausedError pause{.provider = "OpenAI", .budget = 10};
    EXPECT_EQ(meeting(meetingID).error, pause.message());

    // "Continue this time" sends the call and books it.
    answer = 0;
    EXPECT_EQ(writeNotes(), 1u);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_DOUBLE_EQ(spent(), 4 * kCallCost);
    EXPECT_FALSE(meeting(meetingID).error);
}

}  // namespace
}  // namespace nolt::test
