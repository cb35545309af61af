/*
 * Builds the chain that picks each token; the chain owns the samplers added to it, so freeing it
 * frees them.
 */
#include "tools/nolt-llm/SamplerChain.h"

namespace nolt {

SamplerChain makeSamplerChain(double temperature, uint32_t seed) {
    SamplerChain chain(llama_sampler_chain_init(llama_sampler_chain_default_params()));
    // Written as a negation so that NaN, which fails every comparison, also takes the greedy path.
    if (!(temperature > 0)) {
        llama_sampler_chain_add(chain.get(), llama_sampler_init_greedy());
        return chain;
    }
    llama_sampler_chain_add(chain.get(), llama_sampler_init_top_k(40));
    llama_sampler_chain_add(chain.get(), llama_sampler_init_top_p(0.95f, 1));
    llama_sampler_chain_add(chain.get(), llama_sampler_init_min_p(0.05f, 1));
    llama_sampler_chain_add(chain.get(), llama_sampler_init_temp(static_cast<float>(temperature)));
    llama_sampler_chain_add(chain.get(), llama_sampler_init_dist(seed));
    return chain;
}

}  // namespace nolt
