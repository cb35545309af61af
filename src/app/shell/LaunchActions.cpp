/*
 * Handles the links before the verbs, each in list order. A link held during loading also brings
 * the window forward, since open() returns true for it; unknown verbs are skipped.
 */
#include "app/shell/LaunchActions.h"

#include <string>

namespace nolt::LaunchActions {

void handle(const LaunchRequest& launch, ShellModel& shell, AppLifecycle& app) {
    for (const std::string& link : launch.links) {
        if (shell.open(link)) app.activate();
    }
    for (const std::string& action : launch.actions) {
        if (action == LaunchRequest::startNotes) {
            shell.startNotes();
            app.activate();
        }
        if (action == LaunchRequest::stopNotes) shell.stopNotes();
    }
}

}  // namespace nolt::LaunchActions
