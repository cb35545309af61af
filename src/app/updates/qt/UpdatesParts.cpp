/*
 * Puts the update parts together: the settings decide whether there is a feed updater at all, and
 * the folder of the running copy decides whether it can install by itself. The finished AppUpdater
 * then gets its settings facade. The objects in `needs` are mostly borrowed, so they must outlive
 * what is built here.
 */
#include "app/updates/qt/UpdatesParts.h"

#include <cstdlib>

#include "app/base/AppLifecycle.h"
#include "app/pipeline/AppModel.h"
#include "app/settings/UpdateSettings.h"
#include "app/updates/AppUpdater.h"
#include "app/updates/FeedUpdater.h"
#include "app/updates/InstallFolder.h"
#include "app/updates/UpdateInstallStep.h"
#include "app/updates/qt/UpdateSettingsFacade.h"
#include "core/text/Locales.h"

namespace nolt {

namespace {

// Reads `needs` without moving anything out of it, which matters because the constructor still
// uses the version and build afterwards.
std::unique_ptr<AppUpdater> makeUpdater(UpdatesParts::Needs& needs) {
    const UpdateSettings settings = UpdateSettings::read(needs.defaults);
    const UpdateAvailability availability = UpdateAvailability::of(settings);
    // Stays null while updates are off; AppUpdater then gets no framework, but still the
    // availability that says why.
    std::unique_ptr<UpdateFramework> framework;
    if (availability.isOn()) {
        // Only a folder the person owns is replaced; elsewhere (a package under /usr, a shared
        // folder) nothing downloads in the background, a chosen update is downloaded, and the
        // install step says where it is.
        FeedUpdater::Install install;
        AppLifecycle& app = needs.app;
        // Without an install step the app only quits; there is no replaced copy to start.
        std::function<void()> relaunch = [&app] { app.quit(); };
        const std::optional<std::filesystem::path> folder = InstallFolder::replaceableRunningCopy(needs.files);
        // Both are needed: a replaceable folder, and a pool to run the installer on. If either is
        // missing, `install` stays an empty function, and that goes into the config as it is.
        if (folder && needs.workers) {
            install = UpdateInstallStep::inPlace(*needs.workers, needs.files, needs.trash, *folder);
            // Replaces the plain quit, so install step and restart change together. The path is
            // built now and kept by value; it names the program inside the install folder, where
            // the swapped-in copy will lie.
            relaunch = [&app, program = *folder / InstallFolder::program] { app.quitAndStart(program); };
        }
        framework =
            std::make_unique<FeedUpdater>(needs.loop, needs.transport, needs.files, needs.defaults, needs.prompts,
                                          FeedUpdater::Config{.feedURL = settings.feedURL,
                                                              .publicKey = settings.publicKey,
                                                              .currentVersion = needs.version.toStdString(),
                                                              .currentBuild = needs.build.toStdString(),
                                                              .stagingFolder = needs.updateStaging,
                                                              .install = std::move(install),
                                                              .relaunch = std::move(relaunch)});
    }
    // The host is taken from the same feed address that the framework gets, so the problem line
    // names the server that was really asked.
    return std::make_unique<AppUpdater>(AppUpdater::Services{.loop = needs.loop,
                                                             .defaults = needs.defaults,
                                                             .prompts = needs.prompts,
                                                             .work = needs.model,
                                                             .host = UpdateSettings::hostOf(settings.feedURL)},
                                        availability, std::move(framework));
}

}  // namespace

// The updater is made before the facade, which keeps a reference to it and subscribes to it in its
// constructor.
UpdatesParts::UpdatesParts(Needs needs) : updater_(makeUpdater(needs)) {
    facade_ = std::make_unique<UpdateSettingsFacade>(*updater_, needs.loop.clock(), needs.version, needs.build,
                                                     QString::fromStdString(Locales::current()));
}

// Defined here because AppUpdater and UpdateSettingsFacade are complete types in this file, as a
// unique_ptr needs to delete them.
UpdatesParts::~UpdatesParts() = default;

std::filesystem::path UpdatesParts::defaultUpdateStaging() {
    // Only an absolute path counts, as the XDG rules want; an empty or relative value falls
    // through to the home folder. "/data/cache" gives "/data/cache/Nolt/Updates", while "cache"
    // gives ".cache/Nolt/Updates" under HOME.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && *cache == '/') {
        return std::filesystem::path(cache) / "Nolt" / "Updates";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : "/tmp") / ".cache" / "Nolt" / "Updates";
}

}  // namespace nolt
