// The JSON form of each protocol message, between the records and the JSON layer. The line
// codec frames these; nothing else calls them.
// Stateless functions: any thread.
#pragma once

#include "core/json/JSONError.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONWriter.h"
#include "llmprotocol/LLMCodingError.h"
#include "llmprotocol/LLMEvent.h"
#include "llmprotocol/LLMRequest.h"

#include <expected>

namespace nolt::LLMMessageCoding {

void write(JSONWriter& writer, const LLMRequest& request);
void write(JSONWriter& writer, const LLMEvent& event);

// The message of a line's JSON value; a value that is not an object fails.
[[nodiscard]] std::expected<LLMRequest, LLMCodingError> readRequest(JSONElement element);
[[nodiscard]] std::expected<LLMEvent, LLMCodingError> readEvent(JSONElement element);

// A JSON layer failure as a coding error.
LLMCodingError codingError(const JSONError& error);

}  // namespace nolt::LLMMessageCoding
