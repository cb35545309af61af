/*
 * Provides the delegate that answers until a real one is set: an object without fields whose fixed
 * answers hold nothing back.
 */
#include "app/updates/UpdateFramework.h"

namespace nolt {

namespace {

class NoDelegate final : public UpdateFramework::Delegate {
public:
    std::optional<UpdateError> mayCheck(UpdateFramework::CheckKind) override { return std::nullopt; }
    std::set<std::string> allowedChannels() const override { return {}; }
    std::optional<std::string> feedOverride() const override { return std::nullopt; }
    void staged(const UpdateItem&) override {}
    void willInstallOnQuit(const UpdateItem&) override {}
    // False means the restart goes ahead now, so the resume callback is dropped without being
    // called.
    bool shouldPostponeRelaunch(std::function<void()>) override { return false; }
    void willInstall(const UpdateItem&) override {}
    void willRelaunch() override {}
    void choice(UpdateFramework::Choice) override {}
    void cycleFinished(const std::optional<UpdateError>&) override {}
    void aborted(const UpdateError&) override {}
    // Completes without waiting for anybody, so a cycle that awaits it goes on.
    Task<void> showError(UpdateError) override { co_return; }
};

}  // namespace

UpdateFramework::Delegate& UpdateFramework::Delegate::standIn() {
    // Built on the first call and kept until the program ends, so callers may hold the reference
    // without owning it.
    static NoDelegate none;
    return none;
}

}  // namespace nolt
