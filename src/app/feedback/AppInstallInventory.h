// Where the running copy of Nolt lies, and which other copies are installed in the standard
// places: the install folder for everyone ("/opt/Nolt"), then the person's own
// ("~/Applications/Nolt"), each with the version its program reports. The launch diagnostics
// record it, so that a report tells which copy ran and which others could be started instead.
//
// Plain value; of() asks its probe and nothing else (InstallFolder::inventory gives it the real
// places). Any thread.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/feedback/AppLocation.h"
#include "app/feedback/BundleVersion.h"

namespace nolt {

struct AppInstallInventory {
    struct Copy {
        AppLocation::Kind location = AppLocation::Kind::other;
        BundleVersion version;

        bool operator==(const Copy&) const = default;
    };

    // How the places are looked at: whether a copy of Nolt is installed in a folder, and the
    // version it reports.
    struct Probe {
        std::function<bool(const std::filesystem::path& folder)> installed;
        std::function<BundleVersion(const std::filesystem::path& folder)> version;
        AppLocation::VolumeProbe volume;
    };

    static constexpr std::string_view everyoneFolder = "/opt/Nolt";
    // Below the home folder.
    static constexpr std::string_view personalFolder = "Applications/Nolt";

    AppLocation::Kind runningLocation = AppLocation::Kind::other;
    // In the order of the places above; never the running copy's own.
    std::vector<Copy> otherCopies;

    // The inventory of a copy running from `running` (its install folder, or its program where
    // it lies in none); one trailing "/" of `home` is ignored.
    static AppInstallInventory of(const std::filesystem::path& running, std::string_view home, const Probe& probe);

    bool operator==(const AppInstallInventory&) const = default;
};

}  // namespace nolt
