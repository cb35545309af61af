// The health check's items for the facts a probe can find, with the fixes each offers.
#include <gtest/gtest.h>

#include "app/aisetup/AIHealthCheck.h"

namespace nolt {
namespace {

using Status = AIHealthItem::Status;
using FixKind = AIHealthFix::Kind;

std::vector<FixKind> kinds(const AIHealthItem& item) {
    std::vector<FixKind> list;
    for (const AIHealthFix& fix : item.fixes) list.push_back(fix.kind);
    return list;
}

AIHealthFacts facts(ModelChoice transcription, ModelChoice writing) {
    return AIHealthFacts{.transcription = std::move(transcription), .writing = std::move(writing)};
}

const AISetupSummary::BuiltInName name = [](const std::string& id) { return id == "gemma" ? "Gemma 4 E2B" : id; };

TEST(AIHealthCheck, TheBuiltInWriterNeedsItsModel) {
    AIHealthFacts found = facts({AIProvider::whisper, "v3"}, {AIProvider::embeddedLlama, "gemma"});
    found.embeddedAvailable = true;
    const AIHealthItem missing = AIHealthCheck::writing(found, {}, name);
    EXPECT_EQ(missing.title, "Notes: Gemma 4 E2B on this computer");
    EXPECT_EQ(missing.status, Status::problem);
    EXPECT_EQ(missing.fixes, (std::vector<AIHealthFix>{{FixKind::downloadEmbeddedModel, {}, "gemma"}}));
    EXPECT_EQ(missing.fixes[0].label(), "Download model");
    found.embeddedModels = {"gemma"};
    EXPECT_EQ(AIHealthCheck::writing(found, {}, name).status, Status::ok);
    found.embeddedAvailable = false;
    EXPECT_EQ(kinds(AIHealthCheck::writing(found, {}, name)), std::vector<FixKind>{FixKind::openAISettings});

    const AIHealthItem speech = AIHealthCheck::transcription(found, {});
    EXPECT_EQ(speech.status, Status::warning);
    EXPECT_EQ(speech.fixes,
              (std::vector<AIHealthFix>{{FixKind::prepareTranscription, {AIProvider::whisper, "v3"}, {}}}));
    EXPECT_EQ(speech.fixes[0].label(), "Download now");
}

TEST(AIHealthCheck, KeysAndOllamaAndSubscriptions) {
    AIHealthFacts found = facts({AIProvider::openAI, "t"}, {AIProvider::openAI, "w"});
    EXPECT_EQ(AIHealthCheck::writing(found, {}, name).detail, "There's no OpenAI API key on this computer.");
    found.keys[AIProvider::openAI] = APIKeyState::of(APIKeyState::Kind::rateLimited);
    EXPECT_EQ(AIHealthCheck::transcription(found, {}).status, Status::warning);
    EXPECT_TRUE(AIHealthCheck::transcription(found, {}).fixes.empty());
    found.keys[AIProvider::openAI] = APIKeyState::valid(3);
    EXPECT_EQ(AIHealthCheck::writing(found, {}, name).detail, "OpenAI key works.");

    AIHealthFacts ollama = facts({AIProvider::systemSpeechAnalyzer, "auto"}, {AIProvider::ollama, "gemma4:e2b-it-qat"});
    ollama.ollama = LocalRuntimeStatus::running({"gemma4:e2b-it-qat-extra"});
    const AIHealthItem pull = AIHealthCheck::writing(ollama, {}, name);
    EXPECT_EQ(pull.detail, "Ollama is running, but gemma4:e2b-it-qat isn't downloaded.");
    EXPECT_EQ(kinds(pull), std::vector<FixKind>{FixKind::downloadModel});
    ollama.writing.model = "mystery";
    EXPECT_EQ(kinds(AIHealthCheck::writing(ollama, {}, name)), std::vector<FixKind>{FixKind::openAISettings});
    EXPECT_EQ(kinds(AIHealthCheck::writing(ollama, {"mystery"}, name)), std::vector<FixKind>{FixKind::downloadModel});

    AIHealthFacts claude = facts({AIProvider::systemSpeechAnalyzer, "auto"}, {AIProvider::claudeSubscription, ""});
    EXPECT_EQ(AIHealthCheck::writing(claude, {}, name).detail, "Not checked. Choose Check again.");
    claude.subscription = SubscriptionState{SubscriptionState::NotInstalled{}};
    const AIHealthItem install = AIHealthCheck::writing(claude, {}, name);
    EXPECT_EQ(install.status, Status::problem);
    EXPECT_EQ(kinds(install), (std::vector<FixKind>{FixKind::copyCommand, FixKind::recheck}));
    EXPECT_EQ(install.fixes[0].text, SubscriptionProduct::claude().installCommand);
}

TEST(AIHealthCheck, DiskSpaceIsComparedUnroundedAndShownRounded) {
    AIHealthFacts found;
    EXPECT_EQ(AIHealthCheck::disk(found).status, Status::warning);
    found.freeDiskGB = 4.6;
    const AIHealthItem low = AIHealthCheck::disk(found);
    EXPECT_EQ(low.status, Status::problem);
    EXPECT_TRUE(low.detail.starts_with("5 GB free. Recordings and model downloads need room."));
    found.freeDiskGB = 0.4;
    EXPECT_TRUE(AIHealthCheck::disk(found).detail.starts_with("0.4 GB free."));
    found.freeDiskGB = 5;
    EXPECT_EQ(AIHealthCheck::disk(found), (AIHealthItem{"disk", "Disk space", Status::ok, "5 GB free.", {}}));
}

}  // namespace
}  // namespace nolt
