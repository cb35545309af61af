// Loading generated models through nolt-llm: what "loaded" reports, the context size rule, the
// template modes, the failures, and which log lines reach standard error.
#include "HelperProcess.h"
#include "HelperSteps.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace nolt::test {
namespace {

constexpr int64_t kTrainedContext = 32768;  // what the test models were made with

TEST(NoltLlmLoad, ReportsWhatItSetUp) {
    HelperProcess helper;
    ASSERT_TRUE(expectReady(helper));
    const std::optional<LLMLoadedInfo> loaded = loadModel(helper, "1", "chat", 4096);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->contextTokens, 4096);
    EXPECT_EQ(loaded->trainedContextTokens, kTrainedContext);
    EXPECT_GT(loaded->modelBytes, 1'000'000);
    EXPECT_GT(loaded->loadSeconds, 0);
    EXPECT_FALSE(loaded->gpuOffload);
    EXPECT_EQ(loaded->chatTemplate, "generic (model template)");

    helper.send(request("2", LLMRequestBody::Health{}));
    // Nothing else is running, so the next event has to be the health answer; std::get throws, and
    // so fails the test, if it is of another kind.
    const std::optional<LLMEvent> health = helper.nextEvent();
    ASSERT_TRUE(health);
    EXPECT_EQ(std::get<LLMHealth>(health->body.value).loadedModelPath, testModelPath("chat"));

    // The end of input makes the helper exit. wait() must come before the comparison below,
    // because it reads standard error to its end.
    helper.closeInput();
    EXPECT_EQ(helper.wait(), 0);
    // Only the program's own line: llama.cpp's informational lines stay out without
    // NOLT_LLM_VERBOSE.
    EXPECT_EQ(helper.standardError(),
              "nolt-llm: loaded chat.gguf arch=llama family=generic template=model n_ctx=4096 gpu=false\n");
}

TEST(NoltLlmLoad, ContextSizeFollowsTheRequestWithinTheModel) {
    struct Case {
        int64_t requested;
        int64_t contextTokens;
    };
    // Requests of 100 and 0 are raised to 512, 2048 is kept, and 100,000 is cut to the trained
    // 32,768.
    const Case cases[] = {{100, 512}, {0, 512}, {2048, 2048}, {100'000, kTrainedContext}};
    // One helper serves all the cases, so each load after the first also replaces a model that is
    // already loaded.
    HelperProcess helper;
    ASSERT_TRUE(expectReady(helper));
    int id = 0;
    for (const Case& c : cases) {
        const std::optional<LLMLoadedInfo> loaded = loadModel(helper, std::to_string(++id), "chat", c.requested);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->contextTokens, c.contextTokens) << "asked for " << c.requested;
    }
}

TEST(NoltLlmLoad, ModelsWithoutAUsableTemplateFallBack) {
    HelperProcess helper;
    ASSERT_TRUE(expectReady(helper));
    for (const char* model : {"unknown-template", "no-template"}) {
        // The model's name doubles as the request id; the suffix below gives the generation an id
        // of its own.
        const std::optional<LLMLoadedInfo> loaded = loadModel(helper, model, model, 1024);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->chatTemplate, "generic (fallback template)") << model;
        // The fallback layout is what the model is prompted with.
        const Generation generation = generate(helper, std::string(model) + "-generate", generateRequest(2));
        ASSERT_TRUE(generation.done) << model;
        // The count equals the limit asked for, so the generation ran to its limit with the
        // fallback template.
        EXPECT_EQ(generation.done->stats.generatedTokens, 2);
    }
}

TEST(NoltLlmLoad, FailuresLeaveNoModelLoaded) {
    TemporaryDirectory folder;
    const auto damaged = folder / "damaged.gguf";
    writeFile(damaged, "this is not a GGUF file");
    const auto empty = folder / "empty.gguf";
    writeFile(empty, "");

    struct Case {
        std::string path;
        LLMErrorCode code;
        const char* message;
    };
    const char* missingMessage = "The note-writing model file is missing. Download it again in Settings.";
    // empty.gguf exists, yet it is expected to be reported just like the absent file. Only
    // damaged.gguf gets as far as loadFailed, with a message of its own.
    const Case cases[] = {
        {(folder / "absent.gguf").string(), LLMErrorCode::modelMissing, missingMessage},
        {empty.string(), LLMErrorCode::modelMissing, missingMessage},
        {damaged.string(), LLMErrorCode::loadFailed,
         "The note-writing model could not be loaded. The file may be damaged; delete it in Settings → Storage and "
         "download it again."},
    };
    HelperProcess helper;
    ASSERT_TRUE(expectReady(helper));
    // Each round uses three ids: 1 to 3 for the first case, 4 to 6 for the second, 7 to 9 for the
    // third.
    int id = 0;
    for (const Case& c : cases) {
        // A good load comes first in every round. Without it, the empty loadedModelPath below
        // could just mean that nothing had been loaded yet, not that the failed load dropped the
        // earlier model.
        ASSERT_TRUE(loadModel(helper, std::to_string(++id), "chat", 1024));
        const LLMEvent answer = load(helper, std::to_string(++id), c.path, 1024);
        const auto* error = std::get_if<LLMEventBody::Error>(&answer.body.value);
        // Stops the test here, since the next lines dereference `error`.
        ASSERT_NE(error, nullptr) << c.path;
        EXPECT_EQ(error->code, c.code) << c.path;
        EXPECT_EQ(error->message, c.message) << c.path;

        helper.send(request(std::to_string(++id), LLMRequestBody::Health{}));
        const std::optional<LLMEvent> health = helper.nextEvent();
        ASSERT_TRUE(health);
        EXPECT_EQ(std::get<LLMHealth>(health->body.value).loadedModelPath, std::nullopt) << c.path;
    }
    helper.closeInput();
    EXPECT_EQ(helper.wait(), 0);
    // llama.cpp's error lines about the damaged file pass without NOLT_LLM_VERBOSE.
    EXPECT_NE(helper.standardError().find("damaged.gguf"), std::string::npos) << helper.standardError();
}

TEST(NoltLlmLoad, VerboseLetsEveryLibraryLineThrough) {
    for (const char* value : {"1", ""}) {
        // The variable travels through `environment`, which childEnvironment adds after its
        // filter, so `verbose` can stay false.
        HelperProcess helper({.environment = {std::string("NOLT_LLM_VERBOSE=") + value}});
        ASSERT_TRUE(expectReady(helper));
        ASSERT_TRUE(loadModel(helper, "1", "chat", 1024));
        helper.closeInput();
        EXPECT_EQ(helper.wait(), 0);
        // A reference to the helper's own buffer, complete only because wait() has already read
        // standard error to its end.
        const std::string& log = helper.standardError();
        // This text comes from llama.cpp's informational lines, which ReportsWhatItSetUp shows to
        // be absent without the variable. The program's own line must still appear beside them.
        EXPECT_NE(log.find("llama_model_loader"), std::string::npos) << "NOLT_LLM_VERBOSE=" << value;
        EXPECT_NE(log.find("nolt-llm: loaded chat.gguf"), std::string::npos);
    }
}

}  // namespace
}  // namespace nolt::test
