// An update wrapper's delegate for tests of the update machinery: it lets every check run on the
// stable channel, keeps what the machinery told it (the staged items, the builds that wait for
// the quit, the end of the cycle and its error, an abort), tells the person nothing, and
// postpones a restart only when the test gives `postpone`. Main thread, as the machinery.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/updates/UpdateFramework.h"

namespace nolt::test {

class RecordingUpdateDelegate final : public UpdateFramework::Delegate {
public:
    std::optional<UpdateError> mayCheck(UpdateFramework::CheckKind) override { return std::nullopt; }
    std::set<std::string> allowedChannels() const override { return {}; }
    std::optional<std::string> feedOverride() const override { return std::nullopt; }
    void staged(const UpdateItem& item) override { stagedItems.push_back(item); }
    void willInstallOnQuit(const UpdateItem& item) override { waitsForQuit.push_back(item.build); }
    bool shouldPostponeRelaunch(std::function<void()> resume) override {
        return postpone && postpone(std::move(resume));
    }
    void willInstall(const UpdateItem&) override {}
    void willRelaunch() override {}
    void choice(UpdateFramework::Choice) override {}
    void cycleFinished(const std::optional<UpdateError>& error) override {
        finished = true;
        lastError = error;
    }
    void aborted(const UpdateError& error) override { abortedWith = error; }
    Task<void> showError(UpdateError) override { co_return; }

    std::vector<UpdateItem> stagedItems;
    std::vector<std::string> waitsForQuit;
    bool finished = false;
    std::optional<UpdateError> lastError;
    std::optional<UpdateError> abortedWith;
    // Answers shouldPostponeRelaunch when given.
    std::function<bool(std::function<void()> resume)> postpone;
};

}  // namespace nolt::test
