// What the Settings window asks of the shell's services, which are made after it: the Help tab's
// demo meeting and the desktop search switch kept on this computer. The composition answers it
// over the shell's services.
//
// Threads: main thread.
#pragma once

namespace nolt {

class ShellSettingsRows {
public:
    virtual ~ShellSettingsRows() = default;

    // Selects the demo meeting, installing it first.
    virtual void openDemo() = 0;
    virtual bool systemSearchEnabled() const = 0;
    virtual void setSystemSearchEnabled(bool on) = 0;
};

}  // namespace nolt
