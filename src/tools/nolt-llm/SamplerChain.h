// The sampler chain of a generation: greedy for a temperature of 0 or less (or not a number);
// otherwise top-k 40, top-p 0.95, min-p 0.05, the temperature and a random choice seeded with
// the request's seed, in that order. The work queue makes and frees it for each generation.
#pragma once

#include <llama.h>

#include <cstdint>
#include <memory>

namespace nolt {

struct SamplerChainDeleter {
    void operator()(llama_sampler* chain) const { llama_sampler_free(chain); }
};
using SamplerChain = std::unique_ptr<llama_sampler, SamplerChainDeleter>;

SamplerChain makeSamplerChain(double temperature, uint32_t seed);

}  // namespace nolt
