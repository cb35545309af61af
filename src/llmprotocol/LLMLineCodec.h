// The framing of the protocol: one message is one compact JSON object with its members sorted
// by key and slashes written plain, followed by one line feed. Decoding drops any run of line
// feeds and carriage returns at the end of the line first, then reads the object strictly:
// required members must be there with the right JSON type, whole numbers must be whole and in
// range, and no partly read message is ever returned.
// Stateless functions: any thread.
#pragma once

#include "llmprotocol/LLMCodingError.h"
#include "llmprotocol/LLMEvent.h"
#include "llmprotocol/LLMRequest.h"

#include <expected>
#include <string>
#include <string_view>

namespace nolt::LLMLineCodec {

// The line for a message, ending in "\n". Fails for a number JSON cannot hold (not finite);
// the caller then drops the message.
[[nodiscard]] std::expected<std::string, LLMCodingError> encode(const LLMRequest& request);
[[nodiscard]] std::expected<std::string, LLMCodingError> encode(const LLMEvent& event);

// The message read from one line (with or without its line end).
template <typename Message>
[[nodiscard]] std::expected<Message, LLMCodingError> decode(std::string_view line);

template <>
[[nodiscard]] std::expected<LLMRequest, LLMCodingError> decode<LLMRequest>(std::string_view line);
template <>
[[nodiscard]] std::expected<LLMEvent, LLMCodingError> decode<LLMEvent>(std::string_view line);

}  // namespace nolt::LLMLineCodec
