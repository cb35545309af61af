// What the JSON writing requests of every cloud provider share: a POST with a JSON body
// ("Content-Type: application/json") and the provider's headers. The time-outs are the
// client's to set. Pure function: any thread.
#pragma once

#include <expected>
#include <string>

#include "app/ai/AIError.h"
#include "core/json/JSONWriter.h"
#include "platform/http/HTTPRequest.h"

namespace nolt::WritingRequest {

// Fails with a sentence naming the cause when the body cannot be written (a text that is not
// UTF-8).
[[nodiscard]] std::expected<HTTPRequest, AIError> post(std::string url, HTTPHeaders headers, JSONWriter&& body);

}  // namespace nolt::WritingRequest
