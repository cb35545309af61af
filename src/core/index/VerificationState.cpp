/*
 * Maps each verification state to its stored text and its display label through one constant
 * table. Writing indexes the table by the enum's number, while reading searches it by text, and
 * fromJSON hands that same search to the record decoder.
 */
#include "core/index/VerificationState.h"

#include "core/json/RecordCoding.h"

#include <array>

namespace nolt {

namespace {

struct Entry {
    VerificationState state;
    std::string_view rawValue;
    std::string_view label;
};

// Rows must stand in enum order, since rawValue() and label() index by value_: flaggedNotSupported
// is 2 and so reads the third row.
constexpr std::array<Entry, 3> kStates{{
    {VerificationState::confirmed, "confirmed", "\u2713 confirmed by a person against the recording"},
    {VerificationState::unverified, "unverified", "\u26A0\uFE0E unverified AI-generated statement"},
    {VerificationState::flaggedNotSupported, "flagged_not_supported",
     "\u2717 marked by a person as not supported by the recording"},
}};

constexpr std::array<VerificationState, 3> kAll{VerificationState::confirmed, VerificationState::unverified,
                                                VerificationState::flaggedNotSupported};

}  // namespace

std::optional<VerificationState> VerificationState::fromRawValue(std::string_view text) {
    for (const Entry& entry : kStates) {
        if (entry.rawValue == text) {
            return entry.state;
        }
    }
    return std::nullopt;
}

// The span views static storage, so it stays valid after the call.
std::span<const VerificationState> VerificationState::allCases() { return kAll; }

std::string_view VerificationState::rawValue() const { return kStates[value_].rawValue; }

std::string_view VerificationState::label() const { return kStates[value_].label; }

std::expected<VerificationState, JSONError> VerificationState::fromJSON(JSONElement element) {
    return RecordCoding::decodeNamedValue<VerificationState>(element, fromRawValue, "the name of a verification state");
}

}  // namespace nolt
