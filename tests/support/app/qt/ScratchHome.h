// A home of its own for an app built in a test: a temporary folder as HOME and as the XDG data,
// config, state and cache folders (so the library, logs and caches go there), and a session bus
// address that leads nowhere, so the window's and the shell's D-Bus parts find no bus. The
// environment comes back as it was when the home goes, and the folder with it.
//
// Header-only; the test's main thread, before the app is built and after it is gone.
#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace nolt::test {

class ScratchHome {
public:
    ScratchHome() {
        const QByteArray root = folder_.path().toUtf8();
        const std::pair<const char*, QByteArray> environment[] = {
            {"HOME", root},
            {"XDG_DATA_HOME", root + "/data"},
            {"XDG_CONFIG_HOME", root + "/config"},
            {"XDG_STATE_HOME", root + "/state"},
            {"XDG_CACHE_HOME", root + "/cache"},
            {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + root + "/no-session-bus"},
        };
        for (const auto& [name, value] : environment) {
            saved_.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
            qputenv(name, value);
        }
    }
    ~ScratchHome() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                qputenv(name, *value);
            } else {
                qunsetenv(name);
            }
        }
    }
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

    bool isValid() const { return folder_.isValid(); }
    std::filesystem::path path() const { return folder_.path().toStdString(); }
    // Where the app keeps its library here.
    std::filesystem::path library() const { return path() / "data" / "Nolt"; }

private:
    QTemporaryDir folder_;
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

}  // namespace nolt::test
