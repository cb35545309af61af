// The stored texts of a closed enumeration whose cases are numbered 0, 1, 2 ... in declaration
// order: the text of a case, the case of a text, and the list of cases. The diagnostic
// vocabulary's enumerations are built on it. Compile-time data: any thread.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace nolt {

template <class Enum, std::size_t Count>
struct StoredTextTable {
    // The case texts in declaration order.
    std::array<std::string_view, Count> texts;

    constexpr std::string_view text(Enum value) const { return texts[static_cast<std::size_t>(value)]; }

    // The case stored as exactly `text` (case-sensitive); nothing for any other text.
    constexpr std::optional<Enum> find(std::string_view text) const {
        for (std::size_t index = 0; index < Count; ++index) {
            if (texts[index] == text) return static_cast<Enum>(index);
        }
        return std::nullopt;
    }

    constexpr std::array<Enum, Count> cases() const {
        std::array<Enum, Count> all{};
        for (std::size_t index = 0; index < Count; ++index) all[index] = static_cast<Enum>(index);
        return all;
    }
};

}  // namespace nolt
