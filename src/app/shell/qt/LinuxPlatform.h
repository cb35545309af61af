// The Linux layers the desktop app stands on, made only here and handed to its composition: the
// Qt main loop, the settings file, the freedesktop trash, the session bus's app instance,
// logind's session guard, the network watch and the desktop portal's wish for less motion, and, through connect(), the
// devices: FFmpeg's file reader, the sound server (an absent one when none answers), libcurl, the keyring through
// libsecret, PocketSphinx (also live), whisper.cpp, Qt Multimedia's players, the desktop through
// Qt and the file manager's D-Bus name, the portal's file chooser, freedesktop notifications and
// Qt's image readers; through connectShell(), the StatusNotifierItem tray and the GNOME Shell and
// KRunner search providers. The end-to-end recording road and the recorder benchmark take only
// the devices, through the static connect().
//
// Main thread. AppComposition::run makes it after the application object, and it outlives the
// composition.
#pragma once

#include "app/base/qt/QtMainLoop.h"
#include "app/shell/qt/AppComposition.h"
#include "core/files/FreedesktopTrash.h"
#include "platform/defaults/qt/SettingsDefaults.h"
#include "platform/desktop/qt/PortalMotionPreference.h"
#include "platform/instance/qt/DBusAppInstance.h"
#include "platform/session/qt/LogindSessionGuard.h"
#include "platform/session/qt/QtNetworkWatch.h"

namespace nolt {

class LinuxPlatform final : public AppComposition::Host {
public:
    LinuxPlatform();
    LinuxPlatform(const LinuxPlatform&) = delete;
    LinuxPlatform& operator=(const LinuxPlatform&) = delete;

    AppComposition::Platform platform();
    // The devices over `files` and `trash`, a missing sound server logged in `log`; all three
    // must outlive them.
    static AppDevices connect(FileSystem& files, Trash& trash, DiagnosticLog& log);
    // The devices over the system's file system and this platform's trash.
    AppDevices connect() override;
    // The tray item and the desktop's search over the session bus.
    AppComposition::ShellDevices connectShell() override;
    // Ends Qt's event loop.
    void terminate() override;

private:
    QtMainLoop loop_;
    SettingsDefaults defaults_;
    FreedesktopTrash trash_;
    DBusAppInstance instance_;
    LogindSessionGuard session_;
    QtNetworkWatch network_;
    PortalMotionPreference motion_;
};

}  // namespace nolt
