/*
 * Turns the text of four environment variables into the addresses the app contacts, and tells
 * afterwards which variable changed one. fromEnvironment starts from the default addresses and
 * passes each variable through a filter: acceptedBase for the two API bases, acceptedSite on top
 * of it for the model host, acceptedOllama for the local service. A filter returns nothing for
 * text it refuses, so the default stays in place. The two "moved by" queries keep no record of
 * their own: they compare the current addresses with freshly built defaults.
 */
#include "app/ai/ProviderEndpoints.h"

#include <string_view>

namespace nolt {

namespace {

constexpr const char* kOpenAIVariable = "OPENAI_BASE_URL";
constexpr const char* kAnthropicVariable = "ANTHROPIC_BASE_URL";
constexpr const char* kModelSiteVariable = "HF_ENDPOINT";
constexpr const char* kOllamaVariable = "OLLAMA_HOST";

// Judged on the address's authority alone: "http://127.0.0.1:80@elsewhere.example" names the
// host after the "@", so an authority with user information (or a backslash, which some parsers
// read as a slash) is never taken for this computer.
// The length of the host part when the authority names this computer.
std::optional<std::size_t> thisComputerHost(std::string_view authority) {
    if (authority.find_first_of("@\\") != std::string_view::npos) return std::nullopt;
    for (std::string_view host : {"127.0.0.1", "[::1]", "localhost"}) {
        // The name must end where the host ends: "localhost:8080" matches and gives 9, while
        // "localhost.example" is refused because a "." follows the name.
        if (authority.starts_with(host) && (authority.size() == host.size() || authority[host.size()] == ':')) {
            return host.size();
        }
    }
    return std::nullopt;
}

bool hostIsThisComputer(std::string_view rest) {
    return thisComputerHost(rest.substr(0, rest.find_first_of("/?#"))).has_value();
}

std::optional<std::string> acceptedBase(const char* text) {
    if (!text) return std::nullopt;
    std::string base(text);
    while (base.ends_with('/')) base.pop_back();
    const std::string_view view(base);
    constexpr std::string_view secure = "https://";
    constexpr std::string_view plain = "http://";
    if (view.starts_with(secure) && view.size() > secure.size()) return base;
    if (view.starts_with(plain) && hostIsThisComputer(view.substr(plain.size()))) return base;
    return std::nullopt;
}

// A site is a scheme and a host: the downloads place the repository's path right after it.
std::optional<std::string> acceptedSite(const char* text) {
    std::optional<std::string> base = acceptedBase(text);
    if (!base || base->find_first_of("/?#", base->find("://") + 3) != std::string::npos) return std::nullopt;
    return base;
}

// An Ollama address: this computer's host with an optional port and nothing after it.
std::optional<std::string> acceptedOllama(const char* text) {
    if (!text) return std::nullopt;
    std::string_view authority(text);
    constexpr std::string_view plain = "http://";
    if (authority.starts_with(plain)) authority.remove_prefix(plain.size());
    while (authority.ends_with('/')) authority.remove_suffix(1);
    if (authority.find_first_of("/?#") != std::string_view::npos) return std::nullopt;
    const std::optional<std::size_t> host = thisComputerHost(authority);
    if (!host) return std::nullopt;
    const std::string_view port = authority.substr(*host);
    // The port text includes its colon, so a size of 1 is a colon with no digits. An empty port is
    // fine and gets the default below.
    if (port.size() == 1 ||
        port.substr(port.empty() ? 0 : 1).find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    std::string base = std::string(plain) + std::string(authority);
    if (port.empty()) base += ":11434";
    return base;
}

}  // namespace

ProviderEndpoints ProviderEndpoints::fromEnvironment(const std::function<const char*(const char*)>& variable) {
    ProviderEndpoints endpoints;
    if (std::optional<std::string> base = acceptedBase(variable(kOpenAIVariable))) endpoints.openAI = *base;
    if (std::optional<std::string> base = acceptedBase(variable(kAnthropicVariable))) endpoints.anthropic = *base;
    if (std::optional<std::string> site = acceptedSite(variable(kModelSiteVariable))) endpoints.modelSite = *site;
    if (std::optional<std::string> base = acceptedOllama(variable(kOllamaVariable))) endpoints.ollama = *base;
    return endpoints;
}

std::optional<std::string> ProviderEndpoints::modelSiteMovedBy() const {
    // The comparison is by address, so a variable that spells out the default site counts as not
    // having moved it.
    if (modelSite == ProviderEndpoints().modelSite) return std::nullopt;
    return kModelSiteVariable;
}

std::optional<std::string> ProviderEndpoints::movedBy(AIProvider provider) const {
    const ProviderEndpoints standard;
    if (provider == AIProvider::openAI && openAI != standard.openAI) return kOpenAIVariable;
    if (provider == AIProvider::anthropic && anthropic != standard.anthropic) return kAnthropicVariable;
    // Groq and Gemini end here as well: fromEnvironment reads no variable for them.
    return std::nullopt;
}

std::optional<std::string> ProviderEndpoints::base(AIProvider provider) const {
    switch (provider.value()) {
        case AIProvider::openAI: return openAI;
        case AIProvider::groq: return groq;
        case AIProvider::anthropic: return anthropic;
        case AIProvider::gemini: return gemini;
        default: return std::nullopt;
    }
}

}  // namespace nolt
