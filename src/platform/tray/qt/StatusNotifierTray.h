// The app's tray item on desktops that host StatusNotifierItems (KDE Plasma, GNOME with the
// AppIndicator extension, most others): it serves org.kde.StatusNotifierItem on
// "/StatusNotifierItem" (its label as the Ayatana extension's, which GNOME's AppIndicator
// extension and others draw beside the icon) with its menu as com.canonical.dbusmenu on
// "/MenuBar", and registers with the desktop's org.kde.StatusNotifierWatcher. Without a
// watcher, or without a host behind it, the item is not shown: available() is false until a watcher appears, and the
// app goes on without a tray (its window's menus offer every command).
//
// Main thread; the connection is the given one (the shared session connection in the app).
#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include "platform/tray/qt/DBusMenuTypes.h"
#include "platform/tray/qt/Tray.h"

namespace nolt {

class DBusMenuAdaptor;
class StatusNotifierItemAdaptor;

class StatusNotifierTray final : public Tray {
    Q_OBJECT

public:
    static constexpr const char* itemPath = "/StatusNotifierItem";
    static constexpr const char* menuPath = "/MenuBar";
    static constexpr const char* watcherService = "org.kde.StatusNotifierWatcher";

    StatusNotifierTray(QDBusConnection bus, QString id, QString title, QObject* parent = nullptr);
    ~StatusNotifierTray() override;

    // Exports the item and its menu and registers them with the watcher, now or when one
    // appears; available() follows the watcher's answer, which comes back later.
    void show() override;
    bool available() const override { return available_; }

    void setIcon(const QImage& image) override;
    void setToolTip(const QString& text) override;
    void setLabel(const QString& text) override;
    void setNeedsAttention(bool attention) override;
    void setMenu(QList<TrayMenuEntry> entries) override;

    // What the adaptors read.
    QString id() const { return id_; }
    QString title() const { return title_; }
    QString status() const { return attention_ ? QStringLiteral("NeedsAttention") : QStringLiteral("Active"); }
    TrayPixmaps pixmaps() const { return pixmaps_; }
    TrayToolTip toolTip() const { return TrayToolTip{QString(), {}, title_, toolTip_}; }
    QString label() const { return label_; }
    const QList<TrayMenuEntry>& menu() const { return entries_; }
    uint revision() const { return revision_; }

    // From the adaptors: the person clicked the item, or chose entry `index` of the menu.
    void activate() { emit activated(); }
    void choose(int index);

private:
    void registerWithWatcher();
    void setAvailable(bool hosted);

    QDBusConnection bus_;
    QString id_;
    QString title_;
    QString toolTip_;
    QString label_;
    TrayPixmaps pixmaps_;
    bool attention_ = false;
    QList<TrayMenuEntry> entries_;
    uint revision_ = 1;
    bool exported_ = false;
    bool available_ = false;
    QObject item_;
    QObject menuObject_;
    StatusNotifierItemAdaptor* itemAdaptor_ = nullptr;
    DBusMenuAdaptor* menuAdaptor_ = nullptr;
    QDBusServiceWatcher watcher_;
};

}  // namespace nolt
