/*
 * Maps evidence kinds to their stored names and back through one table, which the JSON reader uses
 * as well.
 */
#include "core/ask/AskEvidence.h"

#include "core/json/RecordCoding.h"

#include <array>

namespace nolt {

namespace {

// Indexed by Kind::Value, so the order must match the enum: roughNote is 4 and finds "rough_note".
constexpr std::array<std::string_view, 6> kRawValues{"decision", "action",     "note",
                                                     "passage",  "rough_note", "attachment"};

}  // namespace

std::string_view AskEvidence::Kind::rawValue() const { return kRawValues[value_]; }

// The match is exact, letter case included; an unknown name gives nullopt.
std::optional<AskEvidence::Kind> AskEvidence::Kind::fromRawValue(std::string_view text) {
    for (std::size_t index = 0; index < kRawValues.size(); ++index) {
        if (kRawValues[index] == text) {
            return Kind(static_cast<Value>(index));
        }
    }
    return std::nullopt;
}

std::expected<AskEvidence::Kind, JSONError> AskEvidence::Kind::fromJSON(JSONElement element) {
    return RecordCoding::decodeNamedValue<Kind>(element, fromRawValue, "the name of an evidence kind");
}

}  // namespace nolt
