#include "app/ai/APIKeyValidator.h"

#include "app/ai/APIKeyProviderInfo.h"
#include "app/ai/AnthropicMessages.h"
#include "core/json/JSONDocument.h"
#include "core/text/CaseMapping.h"
#include "core/text/Graphemes.h"
#include "core/text/Whitespace.h"

namespace nolt {

namespace {

constexpr std::size_t kReasonLimit = 160;

std::optional<std::string> errorMessage(const JSONDocument* reply) {
    if (!reply) return std::nullopt;
    const auto object = reply->root().object();
    if (!object) return std::nullopt;
    const auto error = object->optional<JSONObject>("error");
    if (!error || !*error) return std::nullopt;
    const auto message = (*error)->optional<std::string_view>("message");
    if (!message || !*message) return std::nullopt;
    return std::string(**message);
}

int listedModels(const JSONDocument* reply) {
    if (!reply) return 0;
    const auto object = reply->root().object();
    if (!object) return 0;
    for (const std::string_view key : {"data", "models"}) {
        const auto list = object->optional<JSONArray>(key);
        if (list && *list) return static_cast<int>((*list)->size());
    }
    return 0;
}

}  // namespace

std::optional<HTTPRequest> APIKeyValidator::request(AIProvider provider, std::string_view key,
                                                    const ProviderEndpoints& endpoints) {
    HTTPRequest request;
    switch (provider.value()) {
        case AIProvider::openAI:
            request.url = endpoints.openAI + "/models";
            request.headers.addSecret("Authorization", "Bearer " + std::string(key));
            break;
        case AIProvider::groq:
            request.url = endpoints.groq + "/models";
            request.headers.addSecret("Authorization", "Bearer " + std::string(key));
            break;
        case AIProvider::anthropic:
            request.url = endpoints.anthropic + "/v1/models?limit=100";
            request.headers.addSecret("x-api-key", std::string(key));
            request.headers.add("anthropic-version", std::string(AnthropicMessages::kVersion));
            break;
        case AIProvider::gemini:
            request.url = endpoints.gemini + "/v1beta/models?pageSize=200";
            request.headers.addSecret("x-goog-api-key", std::string(key));
            break;
        default: return std::nullopt;
    }
    return request;
}

APIKeyState APIKeyValidator::interpret(int status, std::string_view body) {
    using Kind = APIKeyState::Kind;
    auto parsed = JSONDocument::parse(body);
    const JSONDocument* reply = parsed ? &*parsed : nullptr;
    if (status >= 200 && status <= 299) return APIKeyState::valid(listedModels(reply));
    switch (status) {
        case 400: {
            const auto message = errorMessage(reply);
            if (message && CaseMapping::lowercased(*message).find("key") != std::string::npos) {
                return APIKeyState::withReason(Kind::invalid, "not a valid key.");
            }
            return APIKeyState::withReason(Kind::providerError, "HTTP 400");
        }
        case 401: return APIKeyState::withReason(Kind::invalid, "not a valid key.");
        case 403: {
            const auto message = errorMessage(reply);
            if (message)
                return APIKeyState::withReason(Kind::invalid, std::string(Graphemes::prefix(*message, kReasonLimit)));
            return APIKeyState::withReason(Kind::invalid, "this key doesn't have access.");
        }
        case 429: return APIKeyState::of(Kind::rateLimited);
        default: return APIKeyState::withReason(Kind::providerError, "HTTP " + std::to_string(status));
    }
}

std::optional<std::string> APIKeyValidator::formatWarning(std::string_view key, AIProvider provider) {
    const std::string_view trimmed = Whitespace::trimmed(key);
    const auto info = APIKeyProviderInfo::info(provider);
    if (trimmed.empty() || !info || !info->expectedPrefix || trimmed.starts_with(*info->expectedPrefix)) {
        return std::nullopt;
    }
    return std::string(provider.id()) + " keys usually start with " + std::string(*info->expectedPrefix) +
           ". Check that you copied the whole key.";
}

Task<APIKeyState> APIKeyValidator::validate(std::string key, AIProvider provider) const {
    using Kind = APIKeyState::Kind;
    const std::string_view trimmed = Whitespace::trimmed(key);
    if (trimmed.empty()) co_return APIKeyState::of(Kind::empty);
    std::optional<HTTPRequest> probe = request(provider, trimmed, endpoints_);
    if (!probe) {
        co_return APIKeyState::withReason(Kind::providerError, std::string(provider.id()) + " does not use an API key");
    }
    // The whole check is bounded, not only the wait for each byte.
    probe->requestTimeout = timeout_;
    probe->resourceTimeout = timeout_;
    auto response = co_await transport_->send(std::move(*probe));
    if (response) co_return interpret(response->status, response->body);
    switch (response.error().kind) {
        case HTTPError::Kind::timedOut: co_return APIKeyState::of(Kind::timedOut);
        case HTTPError::Kind::notConnected:
        case HTTPError::Kind::cannotFindHost:
        case HTTPError::Kind::cannotConnect:
        case HTTPError::Kind::connectionLost:
            co_return APIKeyState::withReason(Kind::networkError, "offline or unreachable");
        default: co_return APIKeyState::withReason(Kind::networkError, response.error().message());
    }
}

}  // namespace nolt
