// The names, boundary sentences, card zones and path promises of the AI setup, for the pairs
// of choices a person can make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/aisetup/AISetupPath.h"
#include "app/aisetup/AISetupSummary.h"
#include "core/json/JSONDocument.h"

namespace nolt {
namespace {

std::string builtIn(const std::string& id) { return id == "gemma4-e2b" ? "Gemma 4 E2B" : id; }

TEST(AISetupSummary, BoundarySentenceAndFlagsForEachPairOfChoices) {
    struct Case {
        ModelChoice transcription;
        ModelChoice writing;
        std::string boundary;
        bool everythingLocal;
        std::vector<std::string> inside;
        std::vector<std::string> outside;
    };
    // Laid out by hand, a pair of choices and what it says to a block.
    // clang-format off
    const std::vector<Case> cases = {
        {{AIProvider::whisper, "v3"}, {AIProvider::embeddedLlama, "gemma4-e2b"}, "Nothing leaves this computer", true,
         {"Audio → Whisper v3 on this computer", "Notes → Gemma 4 E2B on this computer", "Meeting library"}, {}},
        {{AIProvider::openAI, "gpt-4o-mini-transcribe"}, {AIProvider::codexSubscription, ""},
         "Audio and note text go to OpenAI", false, {"Your recordings (saved here)", "Meeting library"},
         {"Audio → OpenAI (gpt-4o-mini-transcribe)", "Note text → ChatGPT subscription (Codex)"}},
        {{AIProvider::groq, "whisper-large-v3-turbo"}, {AIProvider::anthropic, "claude-opus-5"},
         "Audio is uploaded to Groq; note text goes to Anthropic", false,
         {"Your recordings (saved here)", "Meeting library"},
         {"Audio → Groq (whisper-large-v3-turbo)", "Note text → Anthropic API (claude-opus-5)"}},
        {{AIProvider::systemSpeechAnalyzer, "auto"}, {AIProvider::gemini, "gemini-2.5-flash"},
         "Audio never leaves this computer; note text goes to Google", false,
         {"Audio → On-device (PocketSphinx)", "Meeting library"},
         {"Note text → Gemini API (gemini-2.5-flash)"}},
        {{AIProvider::onDevice, "auto"}, {AIProvider::embeddedLlama, "gemma4-e2b"}, "Nothing leaves this computer",
         true, {"Audio → On-device (PocketSphinx)", "Notes → Gemma 4 E2B on this computer", "Meeting library"},
         {}},
        {{AIProvider::openAI, "m"}, {AIProvider::ollama, "gemma4:e2b-it-qat"},
         "Audio is uploaded to OpenAI; notes are written on this computer", false,
         {"Your recordings (saved here)", "Notes → gemma4:e2b-it-qat on this computer", "Meeting library"},
         {"Audio → OpenAI (m)"}},
    };
    // clang-format on
    for (const Case& each : cases) {
        const AISetupSummary summary(each.transcription, each.writing, builtIn);
        SCOPED_TRACE(each.boundary);
        EXPECT_EQ(summary.boundary, each.boundary);
        EXPECT_EQ(summary.everythingLocal, each.everythingLocal);
        EXPECT_EQ(summary.inside(), each.inside);
        EXPECT_EQ(summary.outside(), each.outside);
    }
}

TEST(AISetupSummary, TheCardReadsBothNamesAndTheBoundaryAndAnEmptyModelIsKept) {
    const AISetupSummary summary({AIProvider::ollama, ""}, {AIProvider::claudeSubscription, ""}, builtIn);
    EXPECT_EQ(summary.transcription, "Ollama  on this computer");
    EXPECT_EQ(summary.accessibleLabel(),
              "Transcription: Ollama  on this computer · Notes: Claude subscription · "
              "Audio never leaves this computer; note text goes to Anthropic");
}

// A choice a newer version stored, of a provider this one does not know, is named by its text,
// not as the provider this version reads in its place.
TEST(AISetupSummary, AProviderOfANewerVersionIsNamedByItsStoredText) {
    const std::expected<JSONDocument, JSONError> stored =
        JSONDocument::parse(R"({"provider": "Some later engine", "model": "x"})");
    ASSERT_TRUE(stored);
    const std::expected<ModelChoice, JSONError> newer = ModelChoice::fromJSON(stored->root());
    ASSERT_TRUE(newer);
    EXPECT_EQ(AISetupSummary::transcriptionName(*newer), "Some later engine");
    EXPECT_EQ(AISetupSummary::writingName(*newer, builtIn), "Some later engine");
}

TEST(AISetupPaths, EachWritingProviderBelongsToOnePath) {
    EXPECT_EQ(AISetupPaths::of(AIProvider::groq), AISetupPath::apiKey);
    EXPECT_EQ(AISetupPaths::of(AIProvider::codexSubscription), AISetupPath::subscription);
    EXPECT_EQ(AISetupPaths::of(AIProvider::embeddedLlama), AISetupPath::onThisComputer);
    EXPECT_EQ(AISetupPaths::of(AIProvider::ollama), AISetupPath::onThisComputer);
    for (AISetupPath path : AISetupPaths::all) EXPECT_EQ(AISetupPaths::named(AISetupPaths::name(path)), path);
    EXPECT_EQ(AISetupPaths::named("elsewhere"), std::nullopt);
}

TEST(AISetupPaths, PromisesSayWhereAudioAndNotesGo) {
    const ModelChoice local(AIProvider::whisper, "v3");
    const ModelChoice cloud(AIProvider::openAI, "gpt-4o-mini-transcribe");
    const ModelChoice writer(AIProvider::embeddedLlama, "gemma4-e2b");
    using AISetupPaths::promise;
    EXPECT_EQ(promise(AISetupPath::subscription, cloud, std::nullopt),
              (AISetupPaths::Promise{
                  "Audio goes to OpenAI; note text goes to Anthropic or OpenAI under your plan's limits.", false}));
    EXPECT_EQ(promise(AISetupPath::apiKey, local, std::nullopt).text,
              "Audio stays on this computer; note text goes to the provider you pick. You pay per use.");
    EXPECT_EQ(promise(AISetupPath::onThisComputer, local, std::nullopt),
              (AISetupPaths::Promise{"Audio never leaves this computer. No account, no cost.", true}));
    EXPECT_EQ(promise(AISetupPath::onThisComputer, local, writer),
              (AISetupPaths::Promise{"Audio and notes never leave this computer. No account, no cost.", true}));
    EXPECT_EQ(promise(AISetupPath::onThisComputer, cloud, writer),
              (AISetupPaths::Promise{"Audio goes to OpenAI", false}));
}

}  // namespace
}  // namespace nolt
