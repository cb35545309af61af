// Why an envelope could not be sealed or opened. It has no sentence of its own: a person sees
// the generic sentence of an unreadable handoff. A plain value.
#pragma once

#include <cstdint>
#include <string>

namespace nolt {

struct HandoffEnvelopeError {
    enum class Case {
        invalidKeyLength,    // `value` is the length found
        malformed,           // `reason` is "too short", "header length", "header json", "sizes" or "wrap"
        unsupportedVersion,  // `value` is the version found
        wrongKey,
        tampered,
    };

    Case kind = Case::malformed;
    std::int64_t value = 0;
    std::string reason;

    static HandoffEnvelopeError invalidKeyLength(std::int64_t length) { return {Case::invalidKeyLength, length, {}}; }
    static HandoffEnvelopeError malformed(std::string reason) { return {Case::malformed, 0, std::move(reason)}; }
    static HandoffEnvelopeError unsupportedVersion(std::int64_t version) {
        return {Case::unsupportedVersion, version, {}};
    }
    static HandoffEnvelopeError wrongKey() { return {Case::wrongKey, 0, {}}; }
    static HandoffEnvelopeError tampered() { return {Case::tampered, 0, {}}; }

    friend bool operator==(const HandoffEnvelopeError&, const HandoffEnvelopeError&) = default;
};

}  // namespace nolt
