/*
 * Turns the first blocker in the app's current activity, if there is one, into an answer for a
 * restart or a quit.
 */
#include "app/updates/UpdateGate.h"

namespace nolt::UpdateGate {

Decision relaunch(const UpdateActivity& activity) {
    const std::optional<UpdateBlocker> blocker = UpdateBlockers::first(activity);
    if (!blocker) return Proceed{};
    return Wait{*blocker};
}

QuitDecision quit(const UpdateActivity& activity, bool relaunching, bool updatePending) {
    const std::optional<UpdateBlocker> blocker = UpdateBlockers::first(activity);
    if (!blocker) return Proceed{};
    // Tested before `updatePending`: with both flags set the quit is refused and the staged update
    // is kept.
    if (relaunching) return Refuse{*blocker};
    if (updatePending) return CancelStagedInstall{};
    return Proceed{};
}

}  // namespace nolt::UpdateGate
