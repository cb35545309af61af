/*
 * Makes the function that the feed updater calls with a downloaded archive. Each call starts a
 * coroutine that runs the installer on a pool thread, waits for its outcome and turns a failure
 * into an UpdateError.
 */
#include "app/updates/UpdateInstallStep.h"

#include "app/updates/InstallFolder.h"
#include "app/updates/UpdateSettingsText.h"
#include "core/async/Awaitables.h"
#include "core/async/ThreadPool.h"

namespace nolt::UpdateInstallStep {

namespace {

using Installed = std::expected<AppInstaller::Outcome, AppInstaller::Failure>;

// The folder, archive and item come by value because the coroutine's frame then keeps its own
// copies; a reference to a caller's temporary could dangle once the coroutine suspends.
Task<std::expected<void, UpdateError>> install(ThreadPool& pool, FileSystem& files, Trash& trash,
                                               std::filesystem::path folder, std::filesystem::path archive,
                                               UpdateItem item) {
    // The job carries its own copies of the paths and the expected version line, and only borrows
    // `files` and `trash`.
    auto work = [&files, &trash, folder, archive, line = UpdateSettingsText::versionLine(item.version, item.build)] {
        return InstallFolder::Installer(files, trash, line).install(files, archive, folder);
    };
    const Installed installed = co_await runOn(pool, std::move(work));
    if (!installed) {
        co_return std::unexpected(UpdateError::framework(UpdateError::installFailed, installed.error().message()));
    }
    co_return std::expected<void, UpdateError>{};
}

}  // namespace

FeedUpdater::Install inPlace(ThreadPool& pool, FileSystem& files, Trash& trash, std::filesystem::path folder) {
    // The folder is copied, not moved, into each call, so the step can run again after a failed
    // attempt.
    return [&pool, &files, &trash, folder](std::filesystem::path archive, UpdateItem item) {
        return install(pool, files, trash, folder, std::move(archive), std::move(item));
    };
}

}  // namespace nolt::UpdateInstallStep
