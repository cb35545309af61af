// What the app's update wrapper (AppUpdater) uses of the machinery that checks the feed,
// downloads, asks the person and installs: its settings, its observable state, the two kinds of
// check, and the hooks through which it asks the wrapper before it acts. FeedUpdater is the one
// implementation; tests give their own.
//
// Threads: the main loop's thread only; every hook is called there, synchronously.
#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "app/base/Published.h"
#include "app/updates/UpdateError.h"
#include "app/updates/UpdateFeed.h"
#include "core/async/Task.h"
#include "core/base/Timestamp.h"

namespace nolt {

class UpdateFramework {
public:
    enum class CheckKind { userInitiated, background };
    enum class Choice { install, skip, dismiss, other };

    struct Delegate {
        // May a check of this kind run now? An error refuses it (and ends the cycle with it).
        std::function<std::optional<UpdateError>(CheckKind)> mayCheck;
        std::function<std::set<std::string>()> allowedChannels;
        std::function<std::optional<std::string>()> feedOverride;
        // A verified update lies ready to install.
        std::function<void(const UpdateItem&)> staged;
        // A staged update installs when the app quits (installOnQuit()); the framework keeps
        // that installation.
        std::function<void(const UpdateItem&)> willInstallOnQuit;
        // Should the restart that installs wait? True postpones it; `resume` installs later.
        std::function<bool(std::function<void()> resume)> shouldPostponeRelaunch;
        std::function<void(const UpdateItem&)> willInstall;
        std::function<void()> willRelaunch;
        std::function<void(Choice)> choice;
        // The cycle ended, with the error that ended it (none when it went through).
        std::function<void(const std::optional<UpdateError>&)> cycleFinished;
        std::function<void(const UpdateError&)> aborted;
        // The user driver's error hook: tells the person (or not); the cycle goes on when the
        // task ends.
        std::function<Task<void>(UpdateError)> showError;
    };

    virtual ~UpdateFramework() = default;

    virtual void setDelegate(Delegate delegate) = 0;
    [[nodiscard]] virtual std::expected<void, UpdateError> start() = 0;

    virtual const Published<bool>& canCheckForUpdates() const = 0;
    virtual const Published<std::optional<Timestamp>>& lastCheck() const = 0;
    virtual bool automaticallyChecks() const = 0;
    virtual void setAutomaticallyChecks(bool on) = 0;
    virtual bool automaticallyDownloads() const = 0;
    virtual void setAutomaticallyDownloads(bool on) = 0;
    // A check, download or question of an update cycle is under way.
    virtual bool sessionInProgress() const = 0;

    virtual void checkForUpdates() = 0;
    virtual void checkInBackground() = 0;
    // Drops the staged update and whatever the cycle was about to do with it.
    virtual void dismissInstallation() = 0;
    // Whether this copy can put an update in place itself; only then do updates download in
    // the background and install when the app quits.
    virtual bool installsItself() const = 0;
    // Puts the update that waits for the quit in place, without starting the new copy; nothing
    // when none waits. The app ends once the task does.
    virtual Task<void> installOnQuit() = 0;

    // The framework's own words for an error that is no problem of the person's (the answer
    // that nothing newer is published); none for every other error.
    virtual std::optional<std::pair<std::string, std::string>> standardAlert(const UpdateError& error,
                                                                             bool userInitiated) const = 0;
};

}  // namespace nolt
