// A fixed table between the cases of an enumeration and their names, for the wire names and
// raw values of the protocol. Constant data: any thread.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace nolt {

template <typename Case, std::size_t N>
struct NameTable {
    std::array<std::pair<Case, std::string_view>, N> entries;

    constexpr std::string_view name(Case value) const {
        for (const auto& [candidate, text] : entries) {
            if (candidate == value) {
                return text;
            }
        }
        return {};
    }

    constexpr std::optional<Case> named(std::string_view text) const {
        for (const auto& [value, candidate] : entries) {
            if (candidate == text) {
                return value;
            }
        }
        return std::nullopt;
    }
};

}  // namespace nolt
