// What the app's update wrapper (AppUpdater) uses of the machinery that checks the feed,
// downloads, asks the person and installs: its settings, its observable state, the two kinds of
// check, and the delegate it asks before it acts. FeedUpdater is the one
// implementation; tests give their own.
//
// Threads: the main loop's thread only; the delegate is asked there, synchronously.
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

    // The update wrapper's say in each step of a cycle, asked before the framework acts: the
    // wrapper (AppUpdater) answers it. Until one is set, the stand-in lets every check run on the
    // stable channel, postpones nothing and tells the person nothing.
    class Delegate {
    public:
        virtual ~Delegate() = default;

        // May a check of this kind run now? An error refuses it (and ends the cycle with it).
        virtual std::optional<UpdateError> mayCheck(CheckKind kind) = 0;
        virtual std::set<std::string> allowedChannels() const = 0;
        virtual std::optional<std::string> feedOverride() const = 0;
        // A verified update lies ready to install.
        virtual void staged(const UpdateItem& item) = 0;
        // A staged update installs when the app quits (installOnQuit()); the framework keeps
        // that installation.
        virtual void willInstallOnQuit(const UpdateItem& item) = 0;
        // Should the restart that installs wait? True postpones it; `resume` installs later.
        virtual bool shouldPostponeRelaunch(std::function<void()> resume) = 0;
        virtual void willInstall(const UpdateItem& item) = 0;
        virtual void willRelaunch() = 0;
        virtual void choice(Choice choice) = 0;
        // The cycle ended, with the error that ended it (none when it went through).
        virtual void cycleFinished(const std::optional<UpdateError>& error) = 0;
        virtual void aborted(const UpdateError& error) = 0;
        // The user driver's error hook: tells the person (or not); the cycle goes on when the
        // task ends.
        virtual Task<void> showError(UpdateError error) = 0;

        static Delegate& standIn();
    };

    virtual ~UpdateFramework() = default;

    // `delegate` must outlive the framework or be replaced first.
    virtual void setDelegate(Delegate& delegate) = 0;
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
