// Offers a SearchProvider to the desktop's search over the D-Bus session bus: GNOME Shell's
// org.gnome.Shell.SearchProvider2 on "/app/nolt/Nolt/SearchProvider" and KDE's
// org.kde.krunner1 on "/app/nolt/Nolt/KRunner", under the app's bus name (claimed by the
// instance layer). The desktop finds them through the search-provider file and the KRunner
// plugin file installed with the app (data/).
//
// Main thread; the connection is the given one (the shared session connection in the app).
#pragma once

#include <QDBusConnection>
#include <QObject>

namespace nolt {

class SearchProvider;

class DBusSearchProvider final : public QObject {
    Q_OBJECT

public:
    static constexpr const char* gnomePath = "/app/nolt/Nolt/SearchProvider";
    static constexpr const char* krunnerPath = "/app/nolt/Nolt/KRunner";

    // `provider` must outlive this object.
    DBusSearchProvider(SearchProvider& provider, QDBusConnection bus, QObject* parent = nullptr);
    ~DBusSearchProvider() override;

    // Exports both objects; false when the bus refused either (no bus: the app runs without
    // system search).
    bool publish();

private:
    QDBusConnection bus_;
    QObject gnome_;
    QObject krunner_;
    bool published_ = false;
};

}  // namespace nolt
