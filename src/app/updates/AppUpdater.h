// The app's one update wrapper: whether updates work in this copy, the update machinery's state
// and switches as published values for the menu and the settings section, the beta channel,
// and the gate that keeps every automatic check and every installation away from a recording,
// processing or the private note writer. A waiting step runs once the app has been idle for
// 15 s (a tick every 2 s). The first automatic check of an installation waits until the app
// has been open for 1,800 s. It also answers the quit path while an update is pending.
//
// Threads: the main loop's thread only. The machinery, the prompt center and the loop must
// outlive the wrapper, and so must the work it asks.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/base/PromptCenter.h"
#include "app/base/Published.h"
#include "app/base/Subscriptions.h"
#include "app/guards/QuitCoordinator.h"
#include "app/pipeline/UpdateWork.h"
#include "app/settings/UpdateAvailability.h"
#include "app/updates/UpdateCheckProblem.h"
#include "app/updates/UpdateFramework.h"
#include "app/updates/UpdateGate.h"
#include "app/updates/UpdateIdleClock.h"
#include "core/async/MainLoop.h"
#include "core/async/TaskScope.h"

namespace nolt {

class Defaults;

// The machinery's delegate too: it answers each step of a cycle (UpdateFramework::Delegate).
// It is the quit path's update wrapper (QuitCoordinator::Updates).
class AppUpdater final : public QuitCoordinator::Updates, private UpdateFramework::Delegate {
public:
    struct Services {
        MainLoop& loop;
        Defaults& defaults;
        PromptCenter& prompts;
        // What the app is busy with, and its pending saves, written before the app may be
        // replaced; null: nothing runs and nothing waits to be saved.
        UpdateWork* work = nullptr;
        // The update feed's host, named by connection problems.
        std::string host;
    };

    static constexpr double firstCheckGrace = 1'800;
    static constexpr double settle = 15;
    static constexpr double idleTickInterval = 2;
    static constexpr std::string_view betaChannelKey = "updatesBetaChannel";
    static constexpr std::string_view couldNotStart = "Updates couldn't start: ";

    // `framework` is null when `availability` is off; it is started here. The last wrapper
    // made is current().
    AppUpdater(Services services, UpdateAvailability availability, std::unique_ptr<UpdateFramework> framework);
    ~AppUpdater();
    AppUpdater(const AppUpdater&) = delete;
    AppUpdater& operator=(const AppUpdater&) = delete;

    static AppUpdater* current();

    Published<UpdateAvailability> availability;
    Published<bool> canCheckForUpdates{false};
    Published<std::optional<Timestamp>> lastCheck;
    Published<std::optional<std::string>> waitingMessage;
    Published<std::optional<UpdateCheckProblem>> lastProblem;
    const Published<bool>& automaticallyChecks() const { return automaticallyChecks_; }
    const Published<bool>& automaticallyDownloads() const { return automaticallyDownloads_; }
    const Published<bool>& betaUpdates() const { return betaUpdates_; }
    void setAutomaticallyChecks(bool on);
    void setAutomaticallyDownloads(bool on);
    void setBetaUpdates(bool on);

    const std::string& host() const { return services_.host; }
    // Whether this copy puts updates in place itself, so that a background download can
    // install when Nolt quits.
    bool installsItself() const { return framework_ && framework_->installsItself(); }

    // The person's "Check for Updates…"; while updates are off, an alert says why.
    void checkForUpdates();

    // --- The quit path ----------------------------------------------------------------------
    UpdateGate::QuitDecision quitDecision() const;
    void updateQuitWasRefused(UpdateBlocker blocker);
    // quitDecision() as the quit coordinator hears it; a refusal is told to updateQuitWasRefused.
    QuitCoordinator::UpdateAnswer answerQuit() override;
    // A quit cancels the staged installation (quitDecision() said so, or a recording is
    // stopped for a quit with an update pending).
    void cancelStagedInstallForQuit() override;
    // During a quit that went ahead: puts the update staged for the quit in place (no restart).
    Task<void> installAtQuit() override;

    bool updateStaged() const { return updateStaged_; }
    bool relaunchingForUpdate() const { return relaunchingForUpdate_; }

private:
    // The machinery's delegate; mayCheck is the gate.
    std::optional<UpdateError> mayCheck(UpdateFramework::CheckKind kind) override;
    std::set<std::string> allowedChannels() const override;
    std::optional<std::string> feedOverride() const override;
    void staged(const UpdateItem& item) override;
    void willInstallOnQuit(const UpdateItem& item) override;
    bool shouldPostponeRelaunch(std::function<void()> resume) override;
    void willInstall(const UpdateItem& item) override;
    void willRelaunch() override;
    void choice(UpdateFramework::Choice choice) override;
    void cycleFinished(const std::optional<UpdateError>& error) override;
    void aborted(const UpdateError& error) override;
    Task<void> showError(UpdateError error) override;

    void retryFirstCheck(double after);
    void watchForIdle();
    bool idleTick();
    Task<void> alert(std::string title, std::string message);
    void resetIdleClock() { idleClock_ = UpdateIdleClock{settle, std::nullopt}; }
    double now() const { return services_.loop.clock().monotonicSeconds(); }

    Services services_;
    std::unique_ptr<UpdateFramework> framework_;
    Published<bool> automaticallyChecks_{true};
    Published<bool> automaticallyDownloads_{false};
    Published<bool> betaUpdates_{false};
    bool checkIsUserInitiated_ = false;
    double launchedAt_;
    bool firstCheckRetry_ = false;
    std::function<void()> postponedInstall_;
    bool checkWhenIdle_ = false;
    UpdateIdleClock idleClock_{settle, std::nullopt};
    bool idleWatch_ = false;
    bool updateStaged_ = false;
    bool relaunchingForUpdate_ = false;
    bool cancelledInstallForQuit_ = false;
    Subscriptions observers_;
    TaskScope retry_;
    TaskScope watch_;
    TaskScope alerts_;
};

}  // namespace nolt
