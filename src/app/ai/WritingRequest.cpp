/*
 * Finishes a JSON body and wraps it in a POST request with the caller's headers. Finishing uses up
 * the writer, and a body that cannot be finished gives an error.
 */
#include "app/ai/WritingRequest.h"

#include <utility>

namespace nolt::WritingRequest {

[[nodiscard]] std::expected<HTTPRequest, AIError> post(std::string url, HTTPHeaders headers, JSONWriter&& body) {
    auto text = std::move(body).finish();
    if (!text) {
        return std::unexpected(AIError::providerMessage("The request could not be written: " + text.error().message()));
    }
    HTTPRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.headers = std::move(headers);
    // Added after the move above, which would otherwise replace it.
    request.headers.add("Content-Type", "application/json");
    request.body = HTTPBody::bytes(std::move(*text));
    return request;
}

}  // namespace nolt::WritingRequest
