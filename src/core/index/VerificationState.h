// Whether a person confirmed a statement of the AI notes against the recording, marked it as
// not supported by the recording, or left it an unverified AI statement. The library index
// stores it per statement and library questions filter on it; stored by its raw value.
//
// As a JSON value of its own a state is its raw value, and any other text fails.
// A plain value: any thread.
#pragma once

#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"

#include <compare>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

namespace nolt {

class VerificationState {
public:
    enum Value { confirmed, unverified, flaggedNotSupported };

    constexpr VerificationState(Value value) : value_(value) {}

    // The state whose raw value equals `text` exactly (case-sensitive).
    static std::optional<VerificationState> fromRawValue(std::string_view text);
    // The three states in the order above.
    static std::span<const VerificationState> allCases();

    constexpr Value value() const { return value_; }
    // "confirmed", "unverified", "flagged_not_supported".
    std::string_view rawValue() const;
    // The mark shown to people: "✓ confirmed by a person against the recording",
    // "⚠︎ unverified AI-generated statement", "✗ marked by a person as not supported by the
    // recording".
    std::string_view label() const;

    [[nodiscard]] static std::expected<VerificationState, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const { writer.string(rawValue()); }

    friend constexpr bool operator==(VerificationState, VerificationState) = default;
    friend constexpr auto operator<=>(VerificationState, VerificationState) = default;

private:
    Value value_;
};

}  // namespace nolt
