// One request from the app to nolt-llm: an id chosen by the app, which every answering event
// carries, and the operation with its body. A plain value: any thread.
#pragma once

#include "llmprotocol/LLMGenerateRequest.h"
#include "llmprotocol/LLMLoadRequest.h"

#include <string>
#include <string_view>
#include <variant>

namespace nolt {

struct LLMRequestBody {
    struct Health {
        friend bool operator==(const Health&, const Health&) = default;
    };
    struct Cancel {
        friend bool operator==(const Cancel&, const Cancel&) = default;
    };
    struct Unload {
        friend bool operator==(const Unload&, const Unload&) = default;
    };
    struct Shutdown {
        friend bool operator==(const Shutdown&, const Shutdown&) = default;
    };
    using Value = std::variant<LLMLoadRequest, LLMGenerateRequest, Health, Cancel, Unload, Shutdown>;

    Value value;

    // The wire name: "load", "generate", "health", "cancel", "unload" or "shutdown".
    std::string_view op() const;

    friend bool operator==(const LLMRequestBody&, const LLMRequestBody&) = default;
};

struct LLMRequest {
    std::string id;
    LLMRequestBody body;

    friend bool operator==(const LLMRequest&, const LLMRequest&) = default;
};

}  // namespace nolt
