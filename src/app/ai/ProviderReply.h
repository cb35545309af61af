// How every cloud provider's reply is read, before a request looks for its own keys: the body
// as a JSON object (a body that is not JSON, or not an object, reads as an empty object), and
// a status outside 200-299 as the provider's error "<status>: <message>", the message being
// the reply's "error"."message" text cut to 400 characters, or "HTTP <status>". A key the
// provider echoes in its message is replaced by "<redacted>", so it never reaches an error
// text or a log line. Also the token counts, taken only when they are whole numbers.
//
// Pure functions: any thread.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include "app/ai/AIError.h"
#include "core/json/JSONDocument.h"
#include "platform/http/HTTPResponse.h"

namespace nolt::ProviderReply {

inline constexpr std::size_t kMessageLimit = 400;

// The reply's object for a 2xx status; the provider's error otherwise. `key` is the key the
// request carried.
[[nodiscard]] std::expected<JSONDocument, AIError> read(const HTTPResponse& response, std::string_view key);

// The error message of a failed reply, without the status prefix: the provider's own words,
// isolated as outside text and cut to kMessageLimit first, or "HTTP <status>" when it gave none.
// `key` is replaced by "<redacted>" in the provider's words.
std::string errorMessage(int status, const JSONObject& reply, std::string_view key);

// `outer`.`inner` when it is a whole number; absent when either is missing or of another kind.
std::optional<std::int64_t> count(const JSONObject& reply, std::string_view outer, std::string_view inner);

// `text` with every occurrence of `key` replaced by "<redacted>" (an empty key changes nothing).
std::string withoutKey(std::string_view text, std::string_view key);

}  // namespace nolt::ProviderReply
