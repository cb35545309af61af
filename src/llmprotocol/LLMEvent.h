// One event from nolt-llm to the app: the id of the request it answers (empty for the ready
// event and for the answer to an unreadable line) and what happened. A plain value: any thread.
#pragma once

#include "llmprotocol/LLMErrorCode.h"
#include "llmprotocol/LLMGenerationStats.h"
#include "llmprotocol/LLMHealth.h"
#include "llmprotocol/LLMLoadedInfo.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace nolt {

struct LLMEventBody {
    // No default member initializers in these cases: the variant needs them default
    // constructible before LLMEventBody is complete.
    struct Ready {
        int64_t protocolVersion;
        std::string runtime;
        friend bool operator==(const Ready&, const Ready&) = default;
    };
    struct Token {
        std::string text;
        friend bool operator==(const Token&, const Token&) = default;
    };
    struct Done {
        std::string text;
        LLMGenerationStats stats;
        friend bool operator==(const Done&, const Done&) = default;
    };
    struct Error {
        LLMErrorCode code;
        std::string message;
        friend bool operator==(const Error&, const Error&) = default;
    };
    struct Unloaded {
        friend bool operator==(const Unloaded&, const Unloaded&) = default;
    };
    using Value = std::variant<Ready, LLMHealth, LLMLoadedInfo, Token, Done, Error, Unloaded>;

    Value value;

    // The wire name: "ready", "health", "loaded", "token", "done", "error" or "unloaded".
    std::string_view name() const;

    friend bool operator==(const LLMEventBody&, const LLMEventBody&) = default;
};

struct LLMEvent {
    std::string id;
    LLMEventBody body;

    friend bool operator==(const LLMEvent&, const LLMEvent&) = default;
};

}  // namespace nolt
