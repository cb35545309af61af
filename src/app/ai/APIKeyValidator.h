// Checks a pasted API key: one GET of the provider's model list with the key in a header
// (never in the address), bounded by `timeout` as a whole, and the answer read as an
// APIKeyState. Also the warning for a key that lacks its provider's usual beginning. The key
// is neither kept nor logged.
//
// A plain value; validate() may run on any loop, several at once. The transport must outlive
// its tasks.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/ai/APIKeyState.h"
#include "app/ai/ProviderEndpoints.h"
#include "core/async/Task.h"
#include "core/model/AIProvider.h"
#include "platform/http/HTTPTransport.h"

namespace nolt {

class APIKeyValidator {
public:
    APIKeyValidator(HTTPTransport& transport, double timeout = APIKeyState::answerSeconds,
                    ProviderEndpoints endpoints = {})
        : transport_(&transport), timeout_(timeout), endpoints_(std::move(endpoints)) {}

    const ProviderEndpoints& endpoints() const { return endpoints_; }

    // Never fails: every outcome is a state.
    Task<APIKeyState> validate(std::string key, AIProvider provider) const;

    // The model-list probe, or none for a provider that takes no key.
    static std::optional<HTTPRequest> request(AIProvider provider, std::string_view key,
                                              const ProviderEndpoints& endpoints);
    static APIKeyState interpret(int status, std::string_view body);
    static std::optional<std::string> formatWarning(std::string_view key, AIProvider provider);

private:
    HTTPTransport* transport_;
    double timeout_;
    ProviderEndpoints endpoints_;
};

}  // namespace nolt
