// The update gate's answers: whether an automatic check or the restart that installs an update
// may go ahead now, and what a quit does while an update is pending. Pure functions.
#pragma once

#include <variant>

#include "app/pipeline/UpdateActivity.h"
#include "app/updates/UpdateBlocker.h"

namespace nolt::UpdateGate {

struct Proceed {
    bool operator==(const Proceed&) const = default;
};
struct Wait {
    UpdateBlocker blocker;
    bool operator==(const Wait&) const = default;
};
using Decision = std::variant<Proceed, Wait>;

// Quit decisions: the quit follows the quit coordinator's own rules; a quit that the updater
// started to install is refused; or the person quits while work runs and an update is staged
// or under way, so the staged installation is cancelled and the quit goes on.
struct Refuse {
    UpdateBlocker blocker;
    bool operator==(const Refuse&) const = default;
};
struct CancelStagedInstall {
    bool operator==(const CancelStagedInstall&) const = default;
};
using QuitDecision = std::variant<Proceed, Refuse, CancelStagedInstall>;

// For automatic checks and for the restart that installs: proceed while idle, else wait for
// the first blocker.
Decision relaunch(const UpdateActivity& activity);

// `relaunching`: the quit is the updater's own restart to install; `updatePending`: an update is
// staged or an update cycle runs.
QuitDecision quit(const UpdateActivity& activity, bool relaunching, bool updatePending);

}  // namespace nolt::UpdateGate
