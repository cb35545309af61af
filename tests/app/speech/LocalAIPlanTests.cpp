// The local AI plan over the compiled-in table: transcription engine, offered writers and their
// order, the preselected writer, sizes, room on disk and the recommendation sentence.
#include <gtest/gtest.h>

#include "app/speech/LocalAIPlan.h"

namespace nolt::test {
namespace {

using Architecture = HardwareProfile::Architecture;
using Case = LocalWriterOption::Kind::Case;

// Checks the local AI plan for made-up computers. A test describes the hardware with machine and
// what is already present with an environment, often from withRuntime; plan joins both with the
// compiled-in recommendations, and the test reads the result. Free disk space defaults to 500 GB,
// so room matters only where a test passes its own figure. Expected ids, labels and sizes come
// from the compiled-in table, so a change there may need one here.
HardwareProfile machine(Architecture architecture, double memoryGB, std::optional<double> freeDiskGB = 500) {
    HardwareProfile profile;
    profile.architecture = architecture;
    profile.memoryGB = memoryGB;
    profile.chipName = architecture == Architecture::intel ? "Intel Core i7" : "Apple M3";
    profile.freeDiskGB = freeDiskGB;
    return profile;
}

LocalAIPlan plan(const HardwareProfile& profile, const LocalAIEnvironment& environment) {
    return LocalAIPlan::make(profile, environment, ModelRecommendations::compiledIn());
}

// Keeps the plan's order and any repeats, so comparing the result checks the order of the offer as
// well as its content.
std::vector<std::string> ids(const LocalAIPlan& made) {
    std::vector<std::string> out;
    for (const auto& option : made.writerOptions) out.push_back(option.id);
    return out;
}

LocalAIEnvironment withRuntime() {
    LocalAIEnvironment environment;
    environment.embeddedRuntimeAvailable = true;
    return environment;
}

TEST(LocalAIPlan, AnX86ComputerIsOfferedTheWritersOfItsMemory) {
    // The built-in writer runs on any processor: what the plan recommends is what writes the notes.
    const LocalAIPlan small = plan(machine(Architecture::intel, 8), withRuntime());
    EXPECT_EQ(small.tierID, "x86-64-8gb");
    EXPECT_EQ(small.transcription, ModelChoice(AIProvider::whisper, "v3"));
    EXPECT_EQ(ids(small), (std::vector<std::string>{"gemma4-e2b-it-qat"}));
    EXPECT_EQ(small.defaultWriterID, "gemma4-e2b-it-qat");
    // The sentence uses display names, while the checks above use ids: gemma4-e2b-it-qat appears
    // as Gemma 4 E2B.
    EXPECT_EQ(small.recommendationLine(),
              "For your computer (Intel Core i7, 8 GB) we recommend: Transcription — Whisper v3 · Notes — Gemma 4 E2B");
    const LocalAIPlan large = plan(machine(Architecture::intel, 32), withRuntime());
    EXPECT_EQ(large.tierID, "x86-64-32gb");
    EXPECT_EQ(large.defaultWriterID, "gpt-oss-20b");
    EXPECT_FALSE(large.liveCaptions);
}

TEST(LocalAIPlan, TheNeuralModelIsDownloadedOnce) {
    LocalAIEnvironment environment = withRuntime();
    const LocalAIPlan before = plan(machine(Architecture::arm64, 16), environment);
    EXPECT_EQ(before.transcription, ModelChoice(AIProvider::whisper, "v3"));
    EXPECT_NE(before.recommendationLine().find("Transcription — Whisper v3 · "), std::string::npos);
    EXPECT_NEAR(before.transcriptionDownloadGB, 0.47, 0.01);
    // Only this flag changes between the two plans, so it alone accounts for the "(no download)"
    // wording.
    environment.whisperV3Downloaded = true;
    EXPECT_NE(plan(machine(Architecture::arm64, 16), environment)
                  .recommendationLine()
                  .find("Transcription — Whisper v3 (no download)"),
              std::string::npos);
}

TEST(LocalAIPlan, OffersAndPreselectsWritersByTier) {
    // Inside this test the struct hides the alias of the same name declared at the top of the
    // file.
    struct Case {
        std::string name;
        HardwareProfile profile;
        LocalAIEnvironment environment;
        std::vector<std::string> options;
        std::optional<std::string> preselected;
    };
    LocalAIEnvironment gemmaDownloaded = withRuntime();
    gemmaDownloaded.embeddedModels = {"gemma4-e2b-it-qat"};
    LocalAIEnvironment noRuntime;
    LocalAIEnvironment noRuntimeGemmaInOllama = noRuntime;
    noRuntimeGemmaInOllama.ollamaModels = std::vector<std::string>{"gemma4:e2b-it-qat"};
    // A model held in both places gives two options with distinct ids: the built-in one keeps its
    // plain id, and the other is "ollama:" followed by the Ollama tag. With the model in Ollama
    // alone and no runtime, the single option carries the plain id.
    LocalAIEnvironment bothGemma = gemmaDownloaded;
    bothGemma.ollamaModels = std::vector<std::string>{"gemma4:e2b-it-qat"};
    LocalAIEnvironment bigDownloaded = withRuntime();
    // Here the first option and the preselected one differ: Qwen leads the list but isn't
    // downloaded, so gpt-oss-20b, the first downloaded writer in the list, is preselected.
    bigDownloaded.embeddedModels = {"gpt-oss-20b", "gemma4-e2b-it-qat"};
    const std::vector<Case> cases = {
        {"8 GiB takes the tier's override",
         machine(Architecture::arm64, 8),
         withRuntime(),
         {"gemma4-e2b-it-qat"},
         "gemma4-e2b-it-qat"},
        {"8 GiB, Gemma downloaded",
         machine(Architecture::arm64, 8),
         gemmaDownloaded,
         {"gemma4-e2b-it-qat"},
         "gemma4-e2b-it-qat"},
        {"16 GiB prefers its default when it fits",
         machine(Architecture::arm64, 16),
         withRuntime(),
         {"gemma4-e2b-it-qat"},
         "gemma4-e2b-it-qat"},
        {"16 GiB without the runtime offers its default through Ollama",
         machine(Architecture::arm64, 16),
         noRuntime,
         {"gemma4-e2b-it-qat"},
         "gemma4-e2b-it-qat"},
        {"16 GiB without the runtime, Gemma in Ollama",
         machine(Architecture::arm64, 16),
         noRuntimeGemmaInOllama,
         {"gemma4-e2b-it-qat"},
         "gemma4-e2b-it-qat"},
        {"a model in both places is offered twice",
         machine(Architecture::arm64, 16),
         bothGemma,
         {"gemma4-e2b-it-qat", "ollama:gemma4:e2b-it-qat"},
         "gemma4-e2b-it-qat"},
        {"48 GiB with nothing downloaded",
         machine(Architecture::arm64, 64),
         withRuntime(),
         {"qwen3.6-35b-a3b"},
         "qwen3.6-35b-a3b"},
        {"48 GiB lists downloaded fallbacks after",
         machine(Architecture::arm64, 64),
         bigDownloaded,
         {"qwen3.6-35b-a3b", "gpt-oss-20b", "gemma4-e2b-it-qat"},
         "gpt-oss-20b"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const LocalAIPlan made = plan(test.profile, test.environment);
        EXPECT_EQ(ids(made), test.options);
        // Checked apart from the order, because the preselected writer need not be the first one
        // offered.
        EXPECT_EQ(made.defaultWriterID, test.preselected);
    }
    const LocalAIPlan twice = plan(machine(Architecture::arm64, 16), bothGemma);
    // The Ollama copy comes last, and its label names Ollama so that the two entries for one model
    // can be told apart.
    EXPECT_EQ(twice.writerOptions.back().plainLabel(), "Gemma 4 E2B in my Ollama (already downloaded)");
}

TEST(LocalAIPlan, CountsWhatAPartialDownloadHolds) {
    // The writer's full size in bytes. It is even, so half of it is a whole number and the
    // fraction below can be compared with exactly 0.5.
    const std::int64_t qwen = 22134528992;
    LocalAIEnvironment half = withRuntime();
    half.embeddedPartialBytes = {{"qwen3.6-35b-a3b", qwen / 2}};
    const LocalAIPlan made = plan(machine(Architecture::arm64, 64), half);
    const LocalWriterOption& option = made.writerOptions.at(0);
    EXPECT_EQ(option.resumeFraction, 0.5);
    // What is left to fetch, not the full size: 22134528992 / 2 is 11067264496 bytes, or 11.067 GB
    // at a billion bytes each, which the label shows as 11 GB.
    EXPECT_NEAR(option.downloadGB, 11.067, 0.001);
    EXPECT_EQ(option.plainLabel(), "Qwen 3.6 35B-A3B (11 GB, 50% downloaded)");
    EXPECT_EQ(option.briefLabel(), "Qwen 3.6 35B-A3B (50% downloaded)");

    LocalAIEnvironment over = withRuntime();
    // Ten bytes more than the full size must not give a negative remainder or a fraction above 1.
    over.embeddedPartialBytes = {{"qwen3.6-35b-a3b", qwen + 10}};
    const LocalWriterOption full = plan(machine(Architecture::arm64, 64), over).writerOptions.at(0);
    EXPECT_EQ(full.downloadGB, 0);
    EXPECT_EQ(full.resumeFraction, 1.0);
    // Holding all the bytes of a partial download doesn't make the writer installed.
    EXPECT_FALSE(full.alreadyInstalled);
}

TEST(LocalAIPlan, TheRoomCheckIsInclusive) {
    // Twice the two downloads together, plus 5 GB: 2 * 3.819516256 + 5 = 12.639032512. Exactly
    // that much free space is enough, and 0.001 GB less is not.
    const double exact = 2 * (0.47 + 3.349516256) + 5;
    EXPECT_TRUE(plan(machine(Architecture::arm64, 16, exact), withRuntime()).writerOptions.at(0).fitsOnDisk);
    EXPECT_FALSE(plan(machine(Architecture::arm64, 16, exact - 0.001), withRuntime()).writerOptions.at(0).fitsOnDisk);
    // When the free space is unknown, the writer counts as fitting.
    EXPECT_TRUE(plan(machine(Architecture::arm64, 16, std::nullopt), withRuntime()).writerOptions.at(0).fitsOnDisk);
}

TEST(LocalAIPlan, FormatsSizes) {
    // Sizes below 1 GB keep one decimal, so 0.04 reads 0.0 GB, while those from 1 GB up are whole.
    // The 12.5 row settles the tie: a half goes up to 13, where rounding to even would give 12.
    for (const auto& [value, text] : std::vector<std::pair<double, std::string>>{
             {0.47, "0.5 GB"}, {0.04, "0.0 GB"}, {1, "1 GB"}, {12.5, "13 GB"}, {22.134, "22 GB"}}) {
        EXPECT_EQ(LocalAIPlan::formatGB(value), text);
    }
}

}  // namespace
}  // namespace nolt::test
