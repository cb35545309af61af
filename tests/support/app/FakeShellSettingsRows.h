// The shell's rows of the Settings window without a shell: the desktop search switch is a stored
// value, and each opening of the demo meeting is counted. Main thread, as the shell's services.
#pragma once

#include "app/settings/ShellSettingsRows.h"

namespace nolt {

class FakeShellSettingsRows final : public ShellSettingsRows {
public:
    void openDemo() override { ++demoOpenings; }
    bool systemSearchEnabled() const override { return searchEnabled; }
    void setSystemSearchEnabled(bool on) override { searchEnabled = on; }

    bool searchEnabled = true;
    int demoOpenings = 0;
};

}  // namespace nolt
