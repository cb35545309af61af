#include "core/files/TemporarySibling.h"

#include "core/base/Hex.h"
#include "core/base/SecureRandom.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace nolt::TemporarySibling {

namespace {

constexpr std::string_view kMarker = ".tmp-";
constexpr std::size_t kRandomBytes = 8;

}  // namespace

std::filesystem::path of(const std::filesystem::path& path) {
    std::array<std::uint8_t, kRandomBytes> random;
    SecureRandom::fill(random);
    // Built with append: g++ 12 warns falsely (-Wrestrict) on chained operator+ at -O3.
    std::string name = ".";
    name.append(path.filename().string()).append(kMarker).append(Hex::lowerCase(random));
    return path.parent_path() / name;
}

std::optional<std::string_view> targetOf(std::string_view name) {
    constexpr std::size_t digits = 2 * kRandomBytes;
    // A dot, a name of at least one character, the marker, the digits.
    if (name.size() < 2 + kMarker.size() + digits || name.front() != '.') return std::nullopt;
    const std::string_view suffix = name.substr(name.size() - digits);
    const bool hex =
        std::ranges::all_of(suffix, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
    const std::size_t marker = name.size() - digits - kMarker.size();
    if (!hex || name.substr(marker, kMarker.size()) != kMarker) return std::nullopt;
    return name.substr(1, marker - 1);
}

}  // namespace nolt::TemporarySibling
