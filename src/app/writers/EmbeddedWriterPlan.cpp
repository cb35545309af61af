/*
 * Sizes text by counting three bytes or characters to a token.
 */
#include "app/writers/EmbeddedWriterPlan.h"

#include <algorithm>

namespace nolt::EmbeddedWriterPlan {

int64_t estimatedTokens(std::string_view text) { return (static_cast<int64_t>(text.size()) + 2) / 3; }

int64_t chunkCharacters(int64_t contextTokens, int64_t systemTokens) {
    const auto budget = static_cast<int64_t>(static_cast<double>(contextTokens) * 0.75);
    // A context of 8192 with 200 system tokens gives (6144 - 200 - 400) * 3 = 16632.
    return std::max<int64_t>(budget - systemTokens - 400, 500) * 3;
}

}  // namespace nolt::EmbeddedWriterPlan
