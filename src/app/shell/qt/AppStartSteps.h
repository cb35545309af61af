// The start steps of the app's main window, in their order, each with the area whose
// service it starts. The shell's services (the application icon, system search and the
// app-location check) are real when `shell` is given, the calendar, the recorder's listeners,
// the assistants' requests and the retention schedule when `services` are, the recording
// indicator when `indicator` is; the rest are stand-ins, listed in `notBuilt`.
//
// Threads: main thread. The steps reach the given parts, which must outlive them.
#pragma once

#include "app/base/NotBuiltList.h"
#include "app/shell/StartSteps.h"

namespace nolt {

class AppServices;
class ShellServices;

class AppStartSteps {
public:
    static StartSteps of(ShellServices* shell, AppServices* services, StartSteps::Step indicator,
                         NotBuiltList& notBuilt);
};

}  // namespace nolt
