// The running app's own two moves that its menus, tray and search results ask for: bringing the
// main window to the front, and starting the quit path. The shell's services ask them; the
// composition answers them.
//
// Threads: main thread.
#pragma once

namespace nolt {

class AppLifecycle {
public:
    virtual ~AppLifecycle() = default;

    virtual void activate() = 0;
    virtual void quit() = 0;
};

}  // namespace nolt
