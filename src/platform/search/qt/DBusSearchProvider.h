// Offers the app's SearchProvider to the desktop's search over the D-Bus session bus: GNOME Shell's
// org.gnome.Shell.SearchProvider2 on "/app/nolt/Nolt/SearchProvider" and KDE's
// org.kde.krunner1 on "/app/nolt/Nolt/KRunner", under the app's bus name (claimed by the
// instance layer). The desktop finds them through the search-provider file and the KRunner
// plugin file installed with the app (data/).
//
// Main thread; the connection is the given one (the shared session connection in the app).
#pragma once

#include <QDBusConnection>
#include <QObject>

#include <memory>

#include "platform/search/DesktopSearch.h"

namespace nolt {

class DBusSearchProvider final : public QObject, public DesktopSearch {
    Q_OBJECT

public:
    static constexpr const char* gnomePath = "/app/nolt/Nolt/SearchProvider";
    static constexpr const char* krunnerPath = "/app/nolt/Nolt/KRunner";

    explicit DBusSearchProvider(QDBusConnection bus, QObject* parent = nullptr);
    ~DBusSearchProvider() override;

    // Exports both objects; false when the bus refused either (no bus: the app runs without
    // system search). Once published, a second provider is not taken.
    bool publish(SearchProvider& provider) override;
    void withdraw() override;

private:
    QDBusConnection bus_;
    // The exported objects, which carry the adaptors over the provider; null while none is.
    std::unique_ptr<QObject> gnome_;
    std::unique_ptr<QObject> krunner_;
};

}  // namespace nolt
