// An update machinery for tests of the update wrapper and its views: every check asks the
// wrapper's gate, and a check that passes is counted and ends at once with the scripted result;
// its state (whether a check may start, the last check) is set by the test. Main thread.
#pragma once

#include <optional>
#include <vector>

#include "app/updates/UpdateFramework.h"

namespace nolt::test {

class ScriptedUpdateFramework final : public UpdateFramework {
public:
    ~ScriptedUpdateFramework() override {
        if (gone) *gone = true;
    }
    void setDelegate(Delegate& delegate) override { hooks = &delegate; }
    std::expected<void, UpdateError> start() override {
        if (startFailure) return std::unexpected(*startFailure);
        can.set(true);
        return {};
    }
    const Published<bool>& canCheckForUpdates() const override { return can; }
    const Published<std::optional<Timestamp>>& lastCheck() const override { return last; }
    bool automaticallyChecks() const override { return checks; }
    void setAutomaticallyChecks(bool on) override { checks = on; }
    bool automaticallyDownloads() const override { return downloads; }
    void setAutomaticallyDownloads(bool on) override { downloads = on; }
    bool sessionInProgress() const override { return inProgress; }
    void checkForUpdates() override { run(CheckKind::userInitiated); }
    void checkInBackground() override { run(CheckKind::background); }
    void dismissInstallation() override { ++dismissals; }
    bool installsItself() const override { return installs; }
    Task<void> installOnQuit() override {
        ++quitInstalls;
        co_return;
    }
    std::optional<std::pair<std::string, std::string>> standardAlert(const UpdateError&, bool) const override {
        return std::nullopt;
    }

    void run(CheckKind kind) {
        if (std::optional<UpdateError> refused = hooks->mayCheck(kind)) {
            refusals.push_back(*refused);
            hooks->cycleFinished(refused);
            return;
        }
        ++(kind == CheckKind::userInitiated ? userChecks : backgroundChecks);
        hooks->cycleFinished(result);
    }

    Delegate* hooks = &Delegate::standIn();
    Published<bool> can{false};
    Published<std::optional<Timestamp>> last;
    bool checks = true;
    bool downloads = false;
    bool inProgress = false;
    bool installs = true;
    std::optional<UpdateError> startFailure;
    // Set when the wrapper lets go of the machinery.
    bool* gone = nullptr;
    std::optional<UpdateError> result;
    std::vector<UpdateError> refusals;
    int userChecks = 0;
    int backgroundChecks = 0;
    int dismissals = 0;
    int quitInstalls = 0;
};

}  // namespace nolt::test
