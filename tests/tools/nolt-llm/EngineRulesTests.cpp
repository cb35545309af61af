// The engine's sizing rules and its sampler chain, apart from a model.
#include "tools/nolt-llm/EngineRules.h"
#include "tools/nolt-llm/SamplerChain.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace nolt {
namespace {

TEST(EngineRules, ContextSize) {
    struct Case {
        int64_t requested;
        int64_t trained;
        int64_t size;
    };
    // The cap by the trained length wins over the floor of 512, so 100 with 300 trained gives 300.
    // A trained length of 0 sets no cap: 4096 stays as asked, and 2^40 comes down only to the
    // largest unsigned 32-bit value.
    const Case cases[] = {
        {100, 8192, 512}, {100, 300, 300}, {100'000, 8192, 8192}, {4096, 0, 4096},
        {100, 0, 512},    {-5, 8192, 512}, {512, 8192, 512},      {int64_t{1} << 40, 0, 4'294'967'295},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EngineRules::contextSize(c.requested, c.trained), c.size) << c.requested << " / " << c.trained;
    }
}

TEST(EngineRules, ThreadsAndLayers) {
    EXPECT_EQ(EngineRules::threadCount(4, 8), 4);
    EXPECT_EQ(EngineRules::threadCount(0, 6), 6);
    // Eight is the ceiling even when both figures are higher; a request of 0 takes the second
    // figure, and never less than one thread comes out.
    EXPECT_EQ(EngineRules::threadCount(16, 32), 8);
    EXPECT_EQ(EngineRules::threadCount(0, 0), 1);

    EXPECT_EQ(EngineRules::gpuLayers(-1), 999);
    EXPECT_EQ(EngineRules::gpuLayers(20), 20);
    // Plain narrowing of 2^40 to 32 bits would give 0 layers, so the value has to saturate.
    EXPECT_EQ(EngineRules::gpuLayers(int64_t{1} << 40), INT32_MAX);
}

TEST(EngineRules, PromptAndTokenLimits) {
    // A prompt of 496 plus the 16 reserved tokens reaches 512 and is refused; 495 is the longest
    // that fits.
    EXPECT_TRUE(EngineRules::overflows(512 - 16, 512));
    EXPECT_FALSE(EngineRules::overflows(512 - 17, 512));

    EXPECT_EQ(EngineRules::tokenLimit(100, 30, 512), 100);
    // 512 - 30 - 1 = 481: one position of the window stays unused.
    EXPECT_EQ(EngineRules::tokenLimit(100'000, 30, 512), 481);
    EXPECT_EQ(EngineRules::tokenLimit(0, 30, 512), 1);
    EXPECT_EQ(EngineRules::tokenLimit(-4, 30, 512), 1);
}

TEST(EngineRules, TokenizerResults) {
    using Outcome = EngineRules::TokenizeOutcome;
    // A negative result carries the token count needed, which becomes the size for a second try.
    EXPECT_EQ(EngineRules::tokenizeOutcome(42), (Outcome{.tokens = 42}));
    EXPECT_EQ(EngineRules::tokenizeOutcome(0), (Outcome{}));
    EXPECT_EQ(EngineRules::tokenizeOutcome(-300), (Outcome{.retryWith = 300}));
    // A count beyond 32 bits: a context overflow, never a negation.
    EXPECT_EQ(EngineRules::tokenizeOutcome(INT32_MIN), (Outcome{.overflow = true}));
}

// Lists the names in chain order, so the comparisons below also fail when samplers are merely
// swapped.
std::vector<std::string> samplerNames(const SamplerChain& chain) {
    std::vector<std::string> names;
    for (int i = 0; i < llama_sampler_chain_n(chain.get()); ++i) {
        names.emplace_back(llama_sampler_name(llama_sampler_chain_get(chain.get(), i)));
    }
    return names;
}

TEST(SamplerChain, GreedyOrTheTemperatureChain) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(samplerNames(makeSamplerChain(0, 42)), Names{"greedy"});
    EXPECT_EQ(samplerNames(makeSamplerChain(-1, 42)), Names{"greedy"});
    // Every ordered comparison with NaN is false, so a test for `<= 0` alone would let it through
    // to the temperature chain.
    EXPECT_EQ(samplerNames(makeSamplerChain(std::nan(""), 42)), Names{"greedy"});
    EXPECT_EQ(samplerNames(makeSamplerChain(0.3, 42)), (Names{"top-k", "top-p", "min-p", "temp", "dist"}));
}

}  // namespace
}  // namespace nolt
