// Hears, once, that the main window's first frame is on the screen: the shell's face tells it
// (ShellFacade); FirstFrameWatch answers it in the app.
//
// Threads: main thread.
#pragma once

namespace nolt {

class FirstFrameListener {
public:
    virtual ~FirstFrameListener() = default;

    virtual void firstFrameShown() = 0;
};

}  // namespace nolt
