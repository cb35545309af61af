/*
 * Hands back a copy of the description and leaves the path out.
 */
#include "llmprotocol/LLMCodingError.h"

namespace nolt {

std::string LLMCodingError::message() const { return description; }

}  // namespace nolt
