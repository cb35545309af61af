// The pure rules of the local writers: the token estimate and section size, the text
// splitter, model names and download progress, runtime statuses, and the on-device writer,
// which this computer does not have.
#include "app/writers/EmbeddedLlamaRuntime.h"
#include "app/writers/EmbeddedWriterPlan.h"
#include "app/writers/OnDeviceWriter.h"
#include "core/async/ManualLoop.h"
#include "support/FinishTask.h"

#include <gtest/gtest.h>

namespace nolt::test {
namespace {

TEST(EmbeddedWriterPlan, EstimateAndSectionSize) {
    // The estimate is a third of the length, rounded up: 4 letters give 2, and 15,500 give 5,167
    // from 5,166.67. Empty text costs nothing.
    EXPECT_EQ(EmbeddedWriterPlan::estimatedTokens(""), 0);
    EXPECT_EQ(EmbeddedWriterPlan::estimatedTokens("abcd"), 2);
    EXPECT_EQ(EmbeddedWriterPlan::estimatedTokens("é"), 1);
    EXPECT_EQ(EmbeddedWriterPlan::estimatedTokens(std::string(15'500, 'x')), 5167);
    // Each further context token adds 2.25 characters: (17,019 - 7,803) / 4,096 = 2.25. Carried on
    // down to 512 tokens the same line would give 1,152 - 1,413 = -261, so the section size stops
    // at a floor of 1,500.
    EXPECT_EQ(EmbeddedWriterPlan::chunkCharacters(8192, 71), 17'019);
    EXPECT_EQ(EmbeddedWriterPlan::chunkCharacters(4096, 71), 7'803);
    EXPECT_EQ(EmbeddedWriterPlan::chunkCharacters(2048, 71), 3'195);
    EXPECT_EQ(EmbeddedWriterPlan::chunkCharacters(512, 71), 1'500);
}

TEST(OnDeviceWriterChunks, Cases) {
    struct Case {
        const char* text;
        int64_t limit;
        std::vector<std::string> pieces;
    };
    // Empty or blank text gives one empty piece, not an empty list. A cut falls at a space where
    // there is one, and the space is dropped; a word longer than the limit is cut inside. A limit
    // of 0 works like 1, so the splitter still moves forward.
    const Case cases[] = {
        {"", 10, {""}},
        {" \n\t ", 10, {""}},
        {"abcd efgh ijkl", 6, {"abcd", "efgh", "ijkl"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"a b", 1, {"a", "b"}},
        {"ab c", 0, {"a", "b", "c"}},
        {"e\u0301e\u0301e\u0301 x", 3, {"e\u0301e\u0301e\u0301", "x"}},  // characters, not bytes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OnDeviceWriter::chunks(c.text, c.limit), c.pieces) << "[" << c.text << "] " << c.limit;
    }
}

TEST(OnDeviceWriterOnLinux, ReportsItsModelUnavailable) {
    ManualLoop loop;
    // Both calls must end with an error value that can be shown to the user. Their wording
    // differs, so each is compared in full.
    auto notes = finishTask(loop, OnDeviceWriter::write("rough", "", ""));
    ASSERT_FALSE(notes);
    EXPECT_EQ(notes.error().message(),
              "The platform's built-in model isn't available on this computer. Choose another writing provider.");
    auto answer = finishTask(loop, OnDeviceWriter::answerOnDevice("Answer.", "text"));
    ASSERT_FALSE(answer);
    EXPECT_EQ(
        answer.error().message(),
        "The platform's built-in model is unavailable. Check its setup in Settings or choose another writing provider.");
}

TEST(EmbeddedLlamaRuntimeRules, NamesAndProgress) {
    const std::vector<EmbeddedLlamaRuntime::Model> writers = {{.id = "a", .displayName = "Model A (recommended)"},
                                                              {.id = "b", .displayName = "Model B"}};
    EXPECT_EQ(EmbeddedLlamaRuntime::displayName("a", writers), "Model A");
    EXPECT_EQ(EmbeddedLlamaRuntime::displayName("b", writers), "Model B");
    // An id that is not in the list is shown as it is, so a name is never blank.
    EXPECT_EQ(EmbeddedLlamaRuntime::displayName("zz", writers), "zz");
    // Gigabytes are decimal here: with binary units the same bytes would read 1.1 of 4.2.
    auto [text, fraction] = EmbeddedLlamaRuntime::downloadProgress(1'234'567'890, 4'500'000'000);
    EXPECT_EQ(text, "Downloading\u2026 1.2 GB of 4.5 GB");
    EXPECT_NEAR(fraction, 0.27435, 1e-4);
    // An unknown total of 0 gives 0 instead of a division by zero, and more bytes than the total
    // stay at 1.
    EXPECT_EQ(EmbeddedLlamaRuntime::downloadProgress(10, 0).second, 0.0);
    EXPECT_EQ(EmbeddedLlamaRuntime::downloadProgress(20, 10).second, 1.0);
}

TEST(LocalRuntimeStatusValue, Equality) {
    // The order of the models counts, and a runtime that runs with no models is not the same as
    // one that is not running.
    EXPECT_NE(LocalRuntimeStatus::running({"a", "b"}), LocalRuntimeStatus::running({"b", "a"}));
    EXPECT_NE(LocalRuntimeStatus::running({}), LocalRuntimeStatus::of(LocalRuntimeStatus::Kind::notRunning));
    EXPECT_EQ(LocalRuntimeStatus::running({"a"}), LocalRuntimeStatus::running({"a"}));
}

}  // namespace
}  // namespace nolt::test
