// The way from an alert to the place in the app its sentence names: the note writer's fallback
// question offers the Settings window's AI & cost tab when the writer failed for a reason set
// there, as the monthly budget's question does for the budget, and the recording's low-space
// notice its Storage tab; the shell answers it (the Settings window brought forward at that tab).
//
// Threads: main thread.
#pragma once

#include "app/base/AppPlace.h"

namespace nolt {

class AppPlaceOpener {
public:
    virtual ~AppPlaceOpener() = default;

    virtual void open(AppPlace place) = 0;

    // What the model holds where the app has no Settings window: opens nothing, and no alert
    // offers it (a link still holding it is not wired).
    static AppPlaceOpener& standIn();
};

}  // namespace nolt
