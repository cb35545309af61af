/*
 * Exports one SearchProvider on the bus through two objects, each a LatestSearches carrying one
 * adaptor. publish() creates both and keeps them until withdraw(), which the destructor also
 * calls; a set gnome_ marks the provider as offered.
 */
#include "platform/search/qt/DBusSearchProvider.h"

#include "platform/search/qt/GnomeSearchAdaptor.h"
#include "platform/search/qt/KRunnerAdaptor.h"
#include "platform/search/qt/LatestSearches.h"

namespace nolt {

DBusSearchProvider::DBusSearchProvider(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus)) {
    KRunnerMatch::registerTypes();
}

DBusSearchProvider::~DBusSearchProvider() { withdraw(); }

bool DBusSearchProvider::publish(SearchProvider& provider) {
    if (gnome_) return true;
    if (!bus_.isConnected()) return false;
    auto gnome = std::make_unique<LatestSearches>();
    auto krunner = std::make_unique<LatestSearches>();
    // The adaptors belong to their LatestSearches parent and go with it; ExportAdaptors exports
    // them through that object.
    new GnomeSearchAdaptor(gnome.get(), provider);
    new KRunnerAdaptor(krunner.get(), provider);
    const bool gnomeShown =
        bus_.registerObject(QString::fromLatin1(gnomePath), gnome.get(), QDBusConnection::ExportAdaptors);
    const bool krunnerShown =
        bus_.registerObject(QString::fromLatin1(krunnerPath), krunner.get(), QDBusConnection::ExportAdaptors);
    // One registered path is enough to keep both objects, so the working half stays served
    // although the result is false.
    if (gnomeShown || krunnerShown) {
        gnome_ = std::move(gnome);
        krunner_ = std::move(krunner);
    }
    return gnomeShown && krunnerShown;
}

void DBusSearchProvider::withdraw() {
    if (!gnome_) return;
    bus_.unregisterObject(QString::fromLatin1(gnomePath));
    bus_.unregisterObject(QString::fromLatin1(krunnerPath));
    gnome_.reset();
    krunner_.reset();
}

}  // namespace nolt
