// Where the four cloud providers and the model host are reached: each provider's API base, the
// part of its URL that every path of its API follows, and the site the on-device models are
// downloaded from. The defaults are the public HTTPS hosts; a deployment may name another base
// in the environment variables the providers' own tools read (a company gateway, a mirror, a
// compatible server on this computer), which the panels then name to the person. A plain value.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/model/AIProvider.h"

namespace nolt {

struct ProviderEndpoints {
    std::string openAI = "https://api.openai.com/v1";
    std::string groq = "https://api.groq.com/openai/v1";
    std::string anthropic = "https://api.anthropic.com";
    std::string gemini = "https://generativelanguage.googleapis.com";
    // Scheme and host only: the model files and the host's file lists hang off it.
    std::string modelSite = "https://huggingface.co";
    // The local Ollama service: plain HTTP to this computer only, scheme, host and port.
    std::string ollama = "http://127.0.0.1:11434";

    // The base of a cloud provider; none for every other provider.
    std::optional<std::string> base(AIProvider provider) const;

    // The public bases with those that OPENAI_BASE_URL, ANTHROPIC_BASE_URL and HF_ENDPOINT (the
    // model host's, without a path) name, read through `variable`. A base is taken only over
    // HTTPS, or over plain HTTP to this computer itself (127.0.0.1, [::1], localhost), so
    // neither a key nor a model crosses a network unprotected; any other text is ignored. A
    // trailing "/" is dropped. OLLAMA_HOST, read the way Ollama's own tools read it ("host",
    // "host:port" or "http://host:port", port 11434 when none is given), moves the Ollama
    // service only to another port of this computer: nothing a note holds leaves it.
    static ProviderEndpoints fromEnvironment(const std::function<const char*(const char*)>& variable);
    // The variable that moved `provider` off its public base; none while it is on it.
    std::optional<std::string> movedBy(AIProvider provider) const;
    // The variable that moved the model host; none while it is the public one.
    std::optional<std::string> modelSiteMovedBy() const;
};

}  // namespace nolt
