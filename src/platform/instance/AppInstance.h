// One app per user session. The first launch claims the session and serves later launches; a
// later launch hands its links and verbs to the first and ends. Without a session to claim in
// (no session bus) the app runs alone, and the library's write lock still keeps a second writer
// out.
//
// Threads: claim() and the handlers run on the app's main thread. The handlers are set before
// claim() and called only for a primary instance, for requests of later launches.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/instance/LaunchRequest.h"

namespace nolt {

class AppInstance {
public:
    enum class Role {
        primary,    // this process serves the session
        forwarded,  // another instance runs and has received the request: exit
        alone,      // no session to claim in: run without serving others
    };

    virtual ~AppInstance() = default;

    // Claims the session; when another instance holds it, forwards `request` to it (a request
    // without links or verbs asks it to come to the front). Blocks at most a few seconds.
    virtual Role claim(const LaunchRequest& request) = 0;

    // A later launch asked to come to the front.
    std::function<void()> activated;
    // A later launch opened these links.
    std::function<void(std::vector<std::string> links)> opened;
    // A later launch asked for this action (LaunchRequest::startNotes, ...).
    std::function<void(std::string action)> actionRequested;
};

}  // namespace nolt
