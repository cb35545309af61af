// Word that this computer can reach the network again, for whatever waits on it: a calendar
// whose accounts could not be reached refreshes at once instead of at its next retry. The
// Linux layer (QtNetworkWatch) hears it from Qt's network information backend
// (NetworkManager's); tests call becameReachable themselves.
//
// Threads: the main thread: the hook is set and called there.
#pragma once

#include <functional>

namespace nolt {

class NetworkWatch {
public:
    NetworkWatch() = default;
    NetworkWatch(const NetworkWatch&) = delete;
    NetworkWatch& operator=(const NetworkWatch&) = delete;
    virtual ~NetworkWatch() = default;

    // Begins listening (a second call does nothing); nothing is heard before. Kept off the
    // launch path: it loads the network backend.
    virtual void start() = 0;
    // Whether changes are heard at all: false before start() and where no backend reports
    // reachability.
    virtual bool watching() const = 0;

    // Called each time the network turns reachable; set by the one that waits on it, which
    // clears it before it goes.
    std::function<void()> becameReachable;
};

}  // namespace nolt
