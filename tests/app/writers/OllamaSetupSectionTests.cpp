// The "Set up local AI" sheet's presenter against the loopback server answering as Ollama.
#include <gtest/gtest.h>

#include "OllamaFixture.h"
#include "app/writers/OllamaSetupSection.h"

namespace nolt::test {
namespace {

using State = OllamaSetupSection::State;

// The section works on the fixture's loop and client. Nothing the service answers reaches the
// section's state until a test turns the loop, so each test sets its routes, starts the work,
// waits with `until` and then reads the state.
class OllamaSetupSectionTest : public OllamaFixture {
protected:
    // Runs what the section started until `done` holds.
    template <class Done>
    void until(Done done) {
        // A fatal assertion returns only from the function it stands in, which must return void. A
        // wait that runs out is recorded as a failure here, but the calling test still goes on to
        // its next line.
        ASSERT_TRUE(loop.runUntil([&] { return done(section.state.get()); }, kServicePatience));
    }
    // The wait relies on refresh() setting `checking` before it returns. Were it still false, the
    // condition could hold at once and a test would read the state from before the check.
    void refreshed() {
        section.refresh();
        until([](const State& s) { return !s.checking; });
    }

    // Declared in the derived class, so it is destroyed before the loop and the client it was
    // given.
    OllamaSetupSection section{loop, client};
};

TEST_F(OllamaSetupSectionTest, AServiceThatIsNotRunningLeavesEveryStepClosed) {
    server.route("GET", "/api/version", HTTPReplies::hangUp());
    refreshed();
    const State& s = section.state.get();
    EXPECT_EQ(s.version, std::nullopt);
    EXPECT_EQ(s.serviceLine(), "Install and open Ollama, then recheck its local service.");
    EXPECT_TRUE(s.issue);
    EXPECT_FALSE(s.canDownload());
    EXPECT_FALSE(s.canChoose());
    // Rechecking stays open as the way forward, since without a version both other steps are
    // closed.
    EXPECT_TRUE(s.canRecheck());
    EXPECT_EQ(s.downloadedModelsLine(), std::nullopt);

    // Answering the version but failing the list counts as not running.
    server.route("GET", "/api/version", OllamaReplies::version("0.12.3"));
    server.route("GET", "/api/tags", HTTPReplies::json(500, R"({"error":"busy"})"));
    refreshed();
    EXPECT_EQ(section.state.get().version, std::nullopt);
    // The service's own words are taken out of the JSON body and set between U+2068 and U+2069,
    // the Unicode marks that isolate a run of text, so its writing direction cannot disturb the
    // sentence around it.
    EXPECT_EQ(section.state.get().issue, "Ollama: \u2068busy\u2069");
}

TEST_F(OllamaSetupSectionTest, OnlyTheExactLocalTagIsReady) {
    server.route("GET", "/api/version", OllamaReplies::version("0.12.3"));
    const std::string tag(kRecommended);
    // Ready needs the exact tag with a size above 0. "Gemma4:e2b-it-qat" differs from the
    // recommended tag by its capital, so it is listed but not ready, and "gpt-oss:20b-Cloud" is
    // left out as a cloud model whatever its case. In the last case the longer tag arrives first
    // but is listed second, because the names are sorted.
    const struct {
        std::vector<OllamaReplies::Model> models;
        bool ready;
        std::optional<std::string> line;
    } cases[] = {
        {{}, false, std::nullopt},
        {{{tag, 0}}, false, "Downloaded models: "},
        {{{"Gemma4:e2b-it-qat", 10}, {"gpt-oss:20b-Cloud", 10}}, false, "Downloaded models: Gemma4:e2b-it-qat"},
        {{{tag + "-x", 10}, {tag, 10}}, true, "Downloaded models: " + tag + ", " + tag + "-x"},
    };
    // One section goes through all the cases, so each refresh has to replace the list of the one
    // before.
    for (const auto& c : cases) {
        server.route("GET", "/api/tags", OllamaReplies::tags(c.models));
        refreshed();
        const State& s = section.state.get();
        EXPECT_EQ(s.serviceLine(), "Running locally \u00b7 version 0.12.3");
        EXPECT_EQ(s.recommendedReady(), c.ready);
        EXPECT_EQ(s.canChoose(), c.ready);
        EXPECT_EQ(s.canDownload(), !c.ready);
        EXPECT_EQ(s.downloadedModelsLine(), c.line);
    }
}

TEST_F(OllamaSetupSectionTest, ADownloadShowsItsProgressThenTheNewList) {
    server.route("GET", "/api/version", OllamaReplies::version("0.12.3"));
    server.route("GET", "/api/tags", OllamaReplies::tags({}));
    refreshed();
    // The gate holds the reply between its two lines. Without it the success line could arrive
    // before the test has seen the download at a quarter.
    HTTPGate& finishPull = server.gate();
    server.route("POST", "/api/pull", [&](HTTPExchange& exchange) {
        if (!exchange.sendChunkedHead(200, {})) return;
        if (!exchange.sendChunk(
                R"({"status":"pulling 1a2b3c4d5e6f","digest":"sha256:1a2b3c4d5e6f","total":4800000000,"completed":1200000000})"
                "\n")) {
            return;
        }
        if (!exchange.wait(finishPull)) return;
        exchange.sendChunk(R"({"status":"success"})"
                           "\n");
        exchange.endChunks();
    });
    section.downloadModel();
    // Read before the loop turns again, so these are the values downloadModel() sets before it
    // returns, not the result of a reply.
    EXPECT_EQ(section.state.get().pullStatus, "Starting download\u2026");
    EXPECT_TRUE(section.state.get().pulling);
    EXPECT_FALSE(section.state.get().canRecheck());
    // The first line carries both a total and a completed count, so it is the one that gives a
    // share: 1,200,000,000 of 4,800,000,000 is 0.25.
    until([](const State& s) { return s.pullFraction.has_value(); });
    // The service's status in plain words, with the model's size and share.
    EXPECT_EQ(section.state.get().pullStatus, "Downloading\u2026 1.2 GB of 4.8 GB (25%)");
    EXPECT_EQ(section.state.get().pullFraction, 0.25);

    // The new list must be in place before the gate opens. The section asks for the list again
    // once the pull succeeds, and could otherwise still be given the empty one.
    server.route("GET", "/api/tags", OllamaReplies::tags({{std::string(kRecommended), 7'200'000'000}}));
    finishPull.open();
    until([](const State& s) { return !s.pulling; });
    EXPECT_TRUE(section.state.get().recommendedReady());
    EXPECT_TRUE(section.state.get().canChoose());
    EXPECT_EQ(section.state.get().issue, std::nullopt);

    AppSettings draft;
    const ModelChoice transcription = draft.device.transcription;
    // Each use changes its own field of the draft. The transcription choice was copied beforehand
    // to show that choosing a writer leaves it alone.
    OllamaSetupSection::useForNotes(draft);
    EXPECT_EQ(draft.device.writing, ModelChoice(AIProvider::ollama, std::string(kRecommended)));
    EXPECT_EQ(draft.device.transcription, transcription);
    OllamaSetupSection::useForTranscription(draft);
    EXPECT_EQ(draft.device.transcription, ModelChoice(AIProvider::ollama, std::string(kRecommended)));
}

TEST_F(OllamaSetupSectionTest, AChoiceIsConfirmedUntilTheNextOne) {
    EXPECT_EQ(section.state.get().notice, std::nullopt);
    const struct {
        OllamaSetupSection::Use use;
        std::string notice;
    } cases[] = {
        {OllamaSetupSection::Use::notes,
         "gemma4:e2b-it-qat in Ollama now writes your meeting notes. Choose Save settings to keep it."},
        {OllamaSetupSection::Use::transcription,
         "gemma4:e2b-it-qat in Ollama now transcribes your recordings. Choose Save settings to keep it."},
    };
    for (const auto& c : cases) {
        section.chose(c.use);
        EXPECT_EQ(section.state.get().notice, c.notice);
    }
    // A check of the service leaves the confirmation on screen.
    server.route("GET", "/api/version", OllamaReplies::version("0.12.3"));
    server.route("GET", "/api/tags", OllamaReplies::tags({}));
    refreshed();
    // The second choice's sentence has replaced the first, and the refresh, which renews the list
    // and the version, does not clear it.
    EXPECT_EQ(section.state.get().notice, cases[1].notice);
}

TEST_F(OllamaSetupSectionTest, ACancelledDownloadSaysSo) {
    server.route("GET", "/api/version", OllamaReplies::version("0.12.3"));
    server.route("GET", "/api/tags", OllamaReplies::tags({}));
    refreshed();
    server.route("POST", "/api/pull",
                 OllamaReplies::pull({R"({"status":"pulling manifest"})"}, OllamaReplies::StreamEnd::silent));
    section.downloadModel();
    until([](const State& s) { return s.pullStatus == "Downloading\u2026"; });
    section.cancelDownload();
    until([](const State& s) { return !s.pulling; });
    EXPECT_EQ(section.state.get().issue, "Download cancelled. Recheck before trying again.");
    // Counted here and compared at the end: a refused download must not fetch the model list
    // again, as a successful one does.
    const std::size_t lists = requestsTo("/api/tags");

    // The next download starts afresh, and a refused one says the client's sentence.
    server.route("POST", "/api/pull", HTTPReplies::json(500, ""));
    section.downloadModel();
    EXPECT_EQ(section.state.get().pullFraction, std::nullopt);
    until([](const State& s) { return !s.pulling; });
    EXPECT_EQ(section.state.get().issue, "Ollama could not start the model download.");
    EXPECT_EQ(requestsTo("/api/tags"), lists);
}

}  // namespace
}  // namespace nolt::test
