/*
 * Translates statement kinds and verification states to their stored text and back. Kinds use one
 * table read in both directions, so the two translations cannot drift apart; states are left to
 * VerificationState, which holds their text.
 */
#include "core/index/ClaimVerifier.h"

#include <array>
#include <utility>

namespace nolt {

namespace {

constexpr std::array<std::pair<IndexedClaim::Kind, std::string_view>, 3> kKinds{{
    {IndexedClaim::Kind::decision, "decision"},
    {IndexedClaim::Kind::action, "action"},
    {IndexedClaim::Kind::note, "note"},
}};

// Linear search; a value absent from the table gives an empty view.
template <class Value, std::size_t N>
std::string_view textOf(const std::array<std::pair<Value, std::string_view>, N>& table, Value value) {
    for (const auto& [candidate, text] : table) {
        if (candidate == value) {
            return text;
        }
    }
    return {};
}

// The match is exact: "action" gives Kind::action, while "Action" gives nullopt, which the caller
// has to handle.
template <class Value, std::size_t N>
std::optional<Value> valueOf(const std::array<std::pair<Value, std::string_view>, N>& table, std::string_view text) {
    for (const auto& [value, candidate] : table) {
        if (candidate == text) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string_view IndexedClaim::kindText(Kind kind) { return textOf(kKinds, kind); }
std::string_view IndexedClaim::stateText(State state) { return state.rawValue(); }
std::optional<IndexedClaim::Kind> IndexedClaim::kindFromText(std::string_view text) { return valueOf(kKinds, text); }
std::optional<IndexedClaim::State> IndexedClaim::stateFromText(std::string_view text) {
    return VerificationState::fromRawValue(text);
}

}  // namespace nolt
