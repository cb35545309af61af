#include "app/live/ThermalZones.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace nolt::ThermalZones {
namespace {

// sysfs gives every attribute the size of a page, whatever it holds.
constexpr std::uint64_t kMaxValueBytes = 4096;
// A zone names at most a handful of trip points; the bound keeps a strange folder cheap.
constexpr int kMaxTripPoints = 32;

std::optional<std::string> readValue(FileSystem& files, const std::filesystem::path& path) {
    std::expected<std::string, FileError> text = files.readFile(path, kMaxValueBytes);
    if (!text) return std::nullopt;
    while (!text->empty() && (text->back() == '\n' || text->back() == ' ')) text->pop_back();
    return std::move(*text);
}

// Millidegrees Celsius.
std::optional<long long> readTemperature(FileSystem& files, const std::filesystem::path& path) {
    const std::optional<std::string> text = readValue(files, path);
    if (!text || text->empty()) return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc{} || end != text->data() + text->size()) return std::nullopt;
    return value;
}

bool zoneAtPassiveTrip(FileSystem& files, const std::filesystem::path& zone) {
    const std::optional<long long> temperature = readTemperature(files, zone / "temp");
    if (!temperature) return false;
    for (int trip = 0; trip < kMaxTripPoints; ++trip) {
        const std::string prefix = "trip_point_" + std::to_string(trip);
        const std::optional<std::string> type = readValue(files, zone / (prefix + "_type"));
        if (!type) break;
        if (*type != "passive") continue;
        const std::optional<long long> limit = readTemperature(files, zone / (prefix + "_temp"));
        // Some drivers report a disabled trip point as 0 or below.
        if (limit && *limit > 0 && *temperature >= *limit) return true;
    }
    return false;
}

}  // namespace

bool anyAtPassiveTrip(FileSystem& files, const std::filesystem::path& root) {
    std::expected<std::vector<std::string>, FileError> names = files.listFolder(root, HiddenEntries::skip);
    if (!names) return false;
    for (const std::string& name : *names) {
        if (std::string_view(name).starts_with("thermal_zone") && zoneAtPassiveTrip(files, root / name)) return true;
    }
    return false;
}

}  // namespace nolt::ThermalZones
