// What the app's shell needs of the app model and its meeting store: the few operations that
// start-up, the main window and the launch hooks call. AppShellModel serves it over the app
// model. Main thread.
#pragma once

#include <string_view>

namespace nolt {

class ShellModel {
public:
    virtual ~ShellModel() = default;

    // Opens a meeting link: true when it named a meeting of the library, which is then selected.
    virtual bool open(std::string_view link) = 0;
    // "New Meeting": a new draft meeting, selected.
    virtual void createMeeting() = 0;
    // The verbs of the command line and the desktop: start notes for a new meeting, stop the
    // running recording and process it.
    virtual void startNotes() = 0;
    virtual void stopNotes() = 0;
    // Whether a recording is being started or runs.
    virtual bool isRecording() const = 0;
    // Writes every pending coalesced save now (the app goes to the background or quits).
    virtual void flushPendingSaves() = 0;
};

}  // namespace nolt
