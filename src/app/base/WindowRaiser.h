// Brings the main window to the front: what the calendar's nudges, briefs and sign-in and the
// assistant's intents ask once they have put something before the person. The composition
// answers it, as one of the app's own moves (AppLifecycle).
//
// Threads: main thread.
#pragma once

namespace nolt {

class WindowRaiser {
public:
    virtual ~WindowRaiser() = default;

    virtual void activate() = 0;
};

}  // namespace nolt
