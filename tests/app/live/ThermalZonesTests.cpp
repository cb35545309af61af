// The heat that pauses live speaker guesses, read from fake sysfs thermal folders: a zone at
// or past its passive trip point is hot; no zones, no passive trip point or unreadable values
// are not.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/live/ThermalZones.h"
#include "support/DiskFiles.h"
#include "support/TestSupport.h"

namespace nolt::test {
namespace {

// File name (relative to the root) to content.
using Layout = std::map<std::string, std::string>;

void build(const std::filesystem::path& root, const Layout& layout) {
    for (const auto& [name, content] : layout) {
        const std::filesystem::path path = root / name;
        // The parent folder is made from the name, so a layout only lists files and a zone exists
        // as soon as one of its files does.
        std::filesystem::create_directories(path.parent_path());
        writeFile(path, content);
    }
}

TEST(ThermalZones, HotOnlyAtAPassiveTripPoint) {
    struct Case {
        const char* what;
        Layout layout;
        bool hot;
    };
    // Values are in thousandths of a degree Celsius, as sysfs gives them. Equality is already hot:
    // 95000 against 95000 is, 61000 is not. In the two-zone case 88000 passes the passive 85000
    // but not the critical 105000, so each trip point's type must be matched with its own
    // temperature, and the first zone must not end the search. A passive trip at 0 is skipped, or
    // 70000 would count as past it.
    const Case cases[] = {
        {"no zones at all", {{"cooling_device0/type", "Processor\n"}}, false},
        {"below the passive trip",
         {{"thermal_zone0/temp", "61000\n"},
          {"thermal_zone0/trip_point_0_type", "passive\n"},
          {"thermal_zone0/trip_point_0_temp", "95000\n"}},
         false},
        {"at the passive trip",
         {{"thermal_zone0/temp", "95000\n"},
          {"thermal_zone0/trip_point_0_type", "passive\n"},
          {"thermal_zone0/trip_point_0_temp", "95000\n"}},
         true},
        {"a second zone past its second trip point, which is passive",
         {{"thermal_zone0/temp", "40000\n"},
          {"thermal_zone1/temp", "88000\n"},
          {"thermal_zone1/trip_point_0_type", "critical\n"},
          {"thermal_zone1/trip_point_0_temp", "105000\n"},
          {"thermal_zone1/trip_point_1_type", "passive\n"},
          {"thermal_zone1/trip_point_1_temp", "85000\n"}},
         true},
        {"past an active trip only",
         {{"thermal_zone0/temp", "70000\n"},
          {"thermal_zone0/trip_point_0_type", "active\n"},
          {"thermal_zone0/trip_point_0_temp", "50000\n"}},
         false},
        {"a disabled passive trip",
         {{"thermal_zone0/temp", "70000\n"},
          {"thermal_zone0/trip_point_0_type", "passive\n"},
          {"thermal_zone0/trip_point_0_temp", "0\n"}},
         false},
        {"an unreadable temperature",
         {{"thermal_zone0/temp", "hot\n"},
          {"thermal_zone0/trip_point_0_type", "passive\n"},
          {"thermal_zone0/trip_point_0_temp", "85000\n"}},
         false},
        {"a zone without a temperature",
         {{"thermal_zone0/trip_point_0_type", "passive\n"}, {"thermal_zone0/trip_point_0_temp", "85000\n"}},
         false},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps the zones of one layout from making the next one hot.
        TemporaryDirectory root;
        build(root.path(), c.layout);
        EXPECT_EQ(ThermalZones::anyAtPassiveTrip(diskFiles(), root.path()), c.hot) << c.what;
    }
}

TEST(ThermalZones, AMachineWithoutTheThermalClassIsNotHot) {
    TemporaryDirectory root;
    // The folder itself is never created, unlike the first case above, where it exists but holds
    // no zone. Both give false, not an error.
    EXPECT_FALSE(ThermalZones::anyAtPassiveTrip(diskFiles(), root / "missing"));
}

}  // namespace
}  // namespace nolt::test
