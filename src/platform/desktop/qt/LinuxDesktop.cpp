/*
 * Carries out desktop requests through Qt, the session bus, the given trash or a started program.
 * openPrivately() and revealItems() send a D-Bus call and return without waiting; a watcher later
 * opens the fallback through QDesktopServices if the reply is an error. Without a bus connection
 * the fallback runs at once. Neither tells its caller how it ended.
 */
#include "platform/desktop/qt/LinuxDesktop.h"

#include <QClipboard>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>

#include "platform/desktop/qt/DesktopPortal.h"

namespace nolt {

namespace {

QString qStringOf(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QUrl fileURL(const std::filesystem::path& path) { return QUrl::fromLocalFile(QString::fromStdString(path.string())); }

// The launch's activation token, so the desktop lets the file manager come to the front.
QString startupID() {
    // The first variable that is set and not empty wins; with neither, the file manager is sent an
    // empty startup ID.
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        const QByteArray value = qgetenv(name);
        if (!value.isEmpty()) return QString::fromUtf8(value);
    }
    return {};
}

}  // namespace

LinuxDesktop::LinuxDesktop(Trash& trash, QDBusConnection bus, QObject* parent)
    : QObject(parent), trash_(trash), bus_(std::move(bus)) {}

bool LinuxDesktop::open(std::string_view url) {
    const QUrl link(qStringOf(url));
    // QUrl also accepts relative text such as "notes.txt" as valid, so a missing scheme is checked
    // separately.
    if (!link.isValid() || link.scheme().isEmpty()) return false;
    return QDesktopServices::openUrl(link);
}

void LinuxDesktop::openPrivately(std::string_view url) {
    const QString link = qStringOf(url);
    if (!bus_.isConnected()) {
        open(url);
        return;
    }
    QDBusMessage message =
        QDBusMessage::createMethodCall(desktopPortal::service, desktopPortal::path,
                                       QStringLiteral("org.freedesktop.portal.OpenURI"), QStringLiteral("OpenURI"));
    // In the portal's order: the parent window (empty for none), the link, and the options (none).
    message << QString() << link << QVariantMap();
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message), this);
    // The link is captured as an owned string, since the caller's view may be gone when the reply
    // comes. The watcher is a child of this object, so destroying the desktop first also drops the
    // fallback.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [link](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        if (done->isError()) QDesktopServices::openUrl(QUrl(link));
    });
}

void LinuxDesktop::reveal(const std::filesystem::path& path) { revealItems({path}); }

void LinuxDesktop::revealItems(const std::vector<std::filesystem::path>& paths) {
    if (paths.empty()) return;
    QStringList items;
    for (const std::filesystem::path& path : paths) {
        items.push_back(fileURL(std::filesystem::absolute(path).lexically_normal()).toString(QUrl::FullyEncoded));
    }
    const QUrl folder = fileURL(std::filesystem::absolute(paths.front()).lexically_normal().parent_path());
    if (!bus_.isConnected()) {
        QDesktopServices::openUrl(folder);
        return;
    }
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    message << items << startupID();
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [folder](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        if (done->isError()) QDesktopServices::openUrl(folder);
    });
}

std::expected<std::filesystem::path, FileError> LinuxDesktop::trash(const std::filesystem::path& path) {
    // The path is normalised as text only, so a symbolic link at its end is not replaced by its
    // target here.
    return trash_.moveToTrash(std::filesystem::absolute(path).lexically_normal());
}

void LinuxDesktop::copyText(std::string_view text) { QGuiApplication::clipboard()->setText(qStringOf(text)); }

bool LinuxDesktop::openSoundSettings(SoundPage page) {
    // pavucontrol's tabs: 3 the playback devices, 4 the recording devices.
    const QString tab = page == SoundPage::input ? QStringLiteral("--tab=4") : QStringLiteral("--tab=3");
    const std::pair<QString, QStringList> apps[] = {
        {QStringLiteral("gnome-control-center"), {QStringLiteral("sound")}},
        {QStringLiteral("systemsettings"), {QStringLiteral("kcm_pulseaudio")}},
        {QStringLiteral("pavucontrol"), {tab}},
    };
    // True means only that the program started, not that it showed the page. The order decides
    // when several are installed, and only the last entry uses the page asked for.
    for (const auto& [program, arguments] : apps) {
        if (QProcess::startDetached(program, arguments)) return true;
    }
    return false;
}

}  // namespace nolt
