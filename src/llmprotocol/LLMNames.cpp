// The wire names of the protocol's cases.
#include "llmprotocol/LLMErrorCode.h"
#include "llmprotocol/LLMEvent.h"
#include "llmprotocol/LLMRequest.h"
#include "llmprotocol/LLMStopReason.h"
#include "llmprotocol/NameTable.h"

#include <array>

namespace nolt {

namespace {

// These strings are the wire form. readStats rejects an event whose reason is not listed, so a new
// reason must be known to the reading side before it is sent.
constexpr NameTable<LLMStopReason, 5> kStopReasons{{{
    {LLMStopReason::endOfText, "endOfText"},
    {LLMStopReason::stopString, "stopString"},
    {LLMStopReason::maxTokens, "maxTokens"},
    {LLMStopReason::cancelled, "cancelled"},
    {LLMStopReason::contextFull, "contextFull"},
}}};

// A code received but not listed here does not fail its event: readEvent replaces it with
// generationFailed.
constexpr NameTable<LLMErrorCode, 9> kErrorCodes{{{
    {LLMErrorCode::badRequest, "badRequest"},
    {LLMErrorCode::busy, "busy"},
    {LLMErrorCode::notLoaded, "notLoaded"},
    {LLMErrorCode::modelMissing, "modelMissing"},
    {LLMErrorCode::loadFailed, "loadFailed"},
    {LLMErrorCode::insufficientMemory, "insufficientMemory"},
    {LLMErrorCode::captureActive, "captureActive"},
    {LLMErrorCode::contextOverflow, "contextOverflow"},
    {LLMErrorCode::generationFailed, "generationFailed"},
}}};

}  // namespace

std::string_view toString(LLMStopReason reason) { return kStopReasons.name(reason); }
std::optional<LLMStopReason> stopReasonNamed(std::string_view text) { return kStopReasons.named(text); }
std::string_view toString(LLMErrorCode code) { return kErrorCodes.name(code); }
std::optional<LLMErrorCode> errorCodeNamed(std::string_view text) { return kErrorCodes.named(text); }

// The names stand in the order of the variant's cases: a Cancel has index 3 and gives "cancel".
// Reordering the cases without the names would still build and send wrong ops. The strings must
// also match those readRequest compares with.
std::string_view LLMRequestBody::op() const {
    static constexpr std::array<std::string_view, std::variant_size_v<Value>> kOps{"load",   "generate", "health",
                                                                                   "cancel", "unload",   "shutdown"};
    return kOps[value.index()];
}

// Indexed like op: a Done has index 4 and gives "done". readEvent compares with the same strings.
std::string_view LLMEventBody::name() const {
    static constexpr std::array<std::string_view, std::variant_size_v<Value>> kNames{
        "ready", "health", "loaded", "token", "done", "error", "unloaded"};
    return kNames[value.index()];
}

}  // namespace nolt
