// The wire names of the protocol's cases.
#include "llmprotocol/LLMErrorCode.h"
#include "llmprotocol/LLMEvent.h"
#include "llmprotocol/LLMRequest.h"
#include "llmprotocol/LLMStopReason.h"

#include <array>
#include <utility>

namespace nolt {

namespace {

constexpr std::array<std::pair<LLMStopReason, std::string_view>, 5> kStopReasons{{
    {LLMStopReason::endOfText, "endOfText"},
    {LLMStopReason::stopString, "stopString"},
    {LLMStopReason::maxTokens, "maxTokens"},
    {LLMStopReason::cancelled, "cancelled"},
    {LLMStopReason::contextFull, "contextFull"},
}};

constexpr std::array<std::pair<LLMErrorCode, std::string_view>, 9> kErrorCodes{{
    {LLMErrorCode::badRequest, "badRequest"},
    {LLMErrorCode::busy, "busy"},
    {LLMErrorCode::notLoaded, "notLoaded"},
    {LLMErrorCode::modelMissing, "modelMissing"},
    {LLMErrorCode::loadFailed, "loadFailed"},
    {LLMErrorCode::insufficientMemory, "insufficientMemory"},
    {LLMErrorCode::captureActive, "captureActive"},
    {LLMErrorCode::contextOverflow, "contextOverflow"},
    {LLMErrorCode::generationFailed, "generationFailed"},
}};

template <typename Case, size_t N>
std::string_view nameOf(const std::array<std::pair<Case, std::string_view>, N>& table, Case value) {
    for (const auto& [candidate, name] : table) {
        if (candidate == value) {
            return name;
        }
    }
    return {};
}

template <typename Case, size_t N>
std::optional<Case> caseNamed(const std::array<std::pair<Case, std::string_view>, N>& table, std::string_view text) {
    for (const auto& [value, name] : table) {
        if (name == text) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string_view toString(LLMStopReason reason) { return nameOf(kStopReasons, reason); }
std::optional<LLMStopReason> stopReasonNamed(std::string_view text) { return caseNamed(kStopReasons, text); }
std::string_view toString(LLMErrorCode code) { return nameOf(kErrorCodes, code); }
std::optional<LLMErrorCode> errorCodeNamed(std::string_view text) { return caseNamed(kErrorCodes, text); }

std::string_view LLMRequestBody::op() const {
    static constexpr std::array<std::string_view, std::variant_size_v<Value>> kOps{
        "load", "generate", "health", "cancel", "unload", "shutdown"};
    return kOps[value.index()];
}

std::string_view LLMEventBody::name() const {
    static constexpr std::array<std::string_view, std::variant_size_v<Value>> kNames{
        "ready", "health", "loaded", "token", "done", "error", "unloaded"};
    return kNames[value.index()];
}

}  // namespace nolt
