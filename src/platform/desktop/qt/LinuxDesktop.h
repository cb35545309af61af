// Desktop through Qt and the freedesktop interfaces: links go to QDesktopServices (xdg-open
// and the portal), private links to the desktop portal first, files are shown with org.freedesktop.FileManager1's
// ShowItems on the session bus (the folder is opened when no file manager serves it, or it answers with an error),
// items go to the given Trash (the core's freedesktop Trash in the app), and text goes to the application clipboard
// (QGuiApplication, so the app must have one). The sound settings are the first of GNOME's,
// KDE's and pavucontrol that starts.
//
// Main thread; the bus connection is given (Qt's shared session bus in the app).
#pragma once

#include <QDBusConnection>
#include <QObject>

#include "core/files/Trash.h"
#include "platform/desktop/Desktop.h"

namespace nolt {

class LinuxDesktop final : public QObject, public Desktop {
    Q_OBJECT

public:
    // `trash` must outlive the desktop.
    explicit LinuxDesktop(Trash& trash, QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    bool open(std::string_view url) override;
    // org.freedesktop.portal.OpenURI, which takes the link over the bus; QDesktopServices
    // (xdg-open, whose command line shows it) only when no portal answers.
    void openPrivately(std::string_view url) override;
    void reveal(const std::filesystem::path& path) override;
    void revealItems(const std::vector<std::filesystem::path>& paths) override;
    [[nodiscard]] std::expected<std::filesystem::path, FileError> trash(const std::filesystem::path& path) override;
    void copyText(std::string_view text) override;
    bool openSoundSettings(SoundPage page) override;

private:
    Trash& trash_;
    QDBusConnection bus_;
};

}  // namespace nolt
