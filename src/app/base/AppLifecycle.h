// The running app's own moves that its menus, tray, search results, recording pill, Settings
// window, backups and updates ask for: bringing the main window to the front (WindowRaiser), starting the quit
// path, and quitting so that another copy of the program starts in this one's place. The areas
// ask them; the composition answers them.
//
// Threads: main thread.
#pragma once

#include <filesystem>

#include "app/base/WindowRaiser.h"

namespace nolt {

class AppLifecycle : public WindowRaiser {
public:
    virtual void quit() = 0;
    // Quits, then starts this program again with this launch's arguments (a restored library is
    // opened by a new instance).
    virtual void relaunch() = 0;
    // Quits, then starts the program at `program` with this launch's arguments (an update put in
    // place).
    virtual void quitAndStart(std::filesystem::path program) = 0;
};

}  // namespace nolt
