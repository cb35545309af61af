#include "platform/search/qt/DBusSearchProvider.h"

#include "platform/search/qt/GnomeSearchAdaptor.h"
#include "platform/search/qt/KRunnerAdaptor.h"

namespace nolt {

DBusSearchProvider::DBusSearchProvider(SearchProvider& provider, QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
    KRunnerMatch::registerTypes();
    new GnomeSearchAdaptor(&gnome_, provider);
    new KRunnerAdaptor(&krunner_, provider);
}

DBusSearchProvider::~DBusSearchProvider() {
    if (!published_) return;
    bus_.unregisterObject(QString::fromLatin1(gnomePath));
    bus_.unregisterObject(QString::fromLatin1(krunnerPath));
}

bool DBusSearchProvider::publish() {
    if (published_) return true;
    if (!bus_.isConnected()) return false;
    const bool gnome = bus_.registerObject(QString::fromLatin1(gnomePath), &gnome_, QDBusConnection::ExportAdaptors);
    const bool krunner = bus_.registerObject(QString::fromLatin1(krunnerPath), &krunner_, QDBusConnection::ExportAdaptors);
    published_ = gnome || krunner;
    return gnome && krunner;
}

}  // namespace nolt
