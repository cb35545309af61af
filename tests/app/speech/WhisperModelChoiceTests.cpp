/*
 * Checks how memory and core count choose a model tier and a thread count, and how the tier and a
 * version text then give a file name. Both tests build the choice first and ask it for names
 * afterwards.
 */
#include <gtest/gtest.h>

#include <limits>

#include "app/speech/WhisperModelChoice.h"

namespace nolt {
namespace {

TEST(WhisperModelChoice, ChoosesTheModelSizeAndThreadsFromTheHardware) {
    using Tier = WhisperModelChoice::Tier;
    struct Case {
        double memoryGB;
        int cores;
        Tier tier;
        int threads;
        const char* english;
        const char* multilingual;
    };
    // Both limits must be met: 32 GiB with 2 cores stays at base, and 64 GiB with 6 cores at
    // small. Threads follow the cores between 1 and 8, so 64 cores give 8 and 0 cores give 1.
    // Unreadable memory counts as the smallest tier.
    const Case cases[] = {
        {4, 2, Tier::base, 2, "ggml-base.en.bin", "ggml-base.bin"},
        {32, 2, Tier::base, 2, "ggml-base.en.bin", "ggml-base.bin"},
        {7.9, 8, Tier::base, 8, "ggml-base.en.bin", "ggml-base.bin"},
        {8, 4, Tier::small, 4, "ggml-small.en.bin", "ggml-small.bin"},
        {64, 6, Tier::small, 6, "ggml-small.en.bin", "ggml-small.bin"},
        {16, 8, Tier::large, 8, "ggml-medium.en.bin", "ggml-large-v3-turbo.bin"},
        {128, 64, Tier::large, 8, "ggml-medium.en.bin", "ggml-large-v3-turbo.bin"},
        {std::numeric_limits<double>::quiet_NaN(), 0, Tier::base, 1, "ggml-base.en.bin", "ggml-base.bin"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(testing::Message() << item.memoryGB << " GiB, " << item.cores << " cores");
        const WhisperModelChoice choice = WhisperModelChoice::forHardware(item.memoryGB, item.cores);
        EXPECT_EQ(choice.tier, item.tier);
        EXPECT_EQ(choice.threads, item.threads);
        EXPECT_EQ(choice.fileName("v2"), item.english);
        // The capital V is accepted here.
        EXPECT_EQ(choice.fileName("V3"), item.multilingual);
    }
}

TEST(WhisperModelChoice, KnowsOnlyTheTwoVersions) {
    const WhisperModelChoice choice = WhisperModelChoice::forHardware(16, 8);
    // Case is forgiven but spaces are not: "v2 " has no file name.
    for (const char* version : {"v4", "", "v2 ", "parakeet"})
        EXPECT_EQ(choice.fileName(version), std::nullopt) << version;
}

}  // namespace
}  // namespace nolt
