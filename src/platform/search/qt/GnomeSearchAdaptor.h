// org.gnome.Shell.SearchProvider2 over a SearchProvider: result identifiers for the typed
// terms, their metas (id, name, description), activation of a result and "search in the app".
// The result sets are answered once the provider's search is done, so the main thread never
// waits for the library to be scored; a newer search of the same shell stops its older one.
// Main thread (QtDBus delivers calls to the object's thread).
#pragma once

#include <QDBusAbstractAdaptor>
#include <QList>
#include <QStringList>
#include <QVariantMap>

#include "platform/search/qt/LatestSearches.h"

namespace nolt {

class SearchProvider;

class GnomeSearchAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Shell.SearchProvider2")

public:
    // `provider` must outlive the adaptor; `object` becomes its parent.
    GnomeSearchAdaptor(LatestSearches* object, SearchProvider& provider);

public slots:
    QStringList GetInitialResultSet(const QStringList& terms);
    QStringList GetSubsearchResultSet(const QStringList& previousResults, const QStringList& terms);
    QList<QVariantMap> GetResultMetas(const QStringList& identifiers);
    void ActivateResult(const QString& identifier, const QStringList& terms, uint timestamp);
    void LaunchSearch(const QStringList& terms, uint timestamp);

private:
    SearchProvider& provider_;
    LatestSearches& searches_;
};

}  // namespace nolt
