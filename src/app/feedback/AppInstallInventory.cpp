/*
 * Classifies the running path through AppLocation, then tries the two standard folders in order
 * and lists each that is not the running path and where the probe finds a copy.
 */
#include "app/feedback/AppInstallInventory.h"

namespace nolt {

AppInstallInventory AppInstallInventory::of(const std::filesystem::path& running, std::string_view home,
                                            const Probe& probe) {
    if (home.size() > 1 && home.ends_with('/')) home.remove_suffix(1);
    const std::string runningPath = running.lexically_normal().string();
    AppInstallInventory inventory;
    inventory.runningLocation = AppLocation::kindOf(runningPath, home, probe.volume);
    const std::pair<AppLocation::Kind, std::filesystem::path> places[] = {
        {AppLocation::Kind::applications, std::filesystem::path(everyoneFolder)},
        {AppLocation::Kind::userApplications, std::filesystem::path(home) / personalFolder},
    };
    for (const auto& [kind, folder] : places) {
        // Both sides are normalised, so "/opt/./Nolt" counts as a running "/opt/Nolt". The version
        // is asked only after installed has said yes.
        if (folder.lexically_normal().string() == runningPath || !probe.installed(folder)) continue;
        inventory.otherCopies.push_back(Copy{.location = kind, .version = probe.version(folder)});
    }
    return inventory;
}

}  // namespace nolt
