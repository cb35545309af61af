/*
 * Translates GNOME Shell's search calls into SearchProvider calls, converting between Qt and
 * standard strings on the way. The two result-set methods take a delayed reply from searches_ and
 * answer through it when the provider delivers its ids; metas are answered at once, and activation
 * and launching are only passed on.
 */
#include "platform/search/qt/GnomeSearchAdaptor.h"

#include "platform/search/SearchProvider.h"

namespace nolt {

namespace {
std::vector<std::string> strings(const QStringList& list) {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(list.size()));
    for (const QString& item : list) out.push_back(item.toStdString());
    return out;
}
QStringList list(const std::vector<std::string>& strings) {
    QStringList out;
    out.reserve(static_cast<qsizetype>(strings.size()));
    for (const std::string& item : strings) out.push_back(QString::fromStdString(item));
    return out;
}
}  // namespace

GnomeSearchAdaptor::GnomeSearchAdaptor(LatestSearches* object, SearchProvider& provider)
    : QDBusAbstractAdaptor(object), provider_(provider), searches_(*object) {}

QStringList GnomeSearchAdaptor::GetInitialResultSet(const QStringList& terms) {
    // Taken first: later() marks the call as delayed and stops this caller's previous search, and
    // the provider may answer before results() returns. The lambda below holds the reply but not
    // `this`, so a late answer does not touch the adaptor.
    LatestSearches::Later later = searches_.later();
    provider_.results(strings(terms), std::move(later.stop),
                      [reply = std::move(later.reply)](std::vector<std::string> ids) { reply(list(ids)); });
    // Not sent to the caller, since the reply is delayed; the ids go out through `reply`.
    return {};
}

QStringList GnomeSearchAdaptor::GetSubsearchResultSet(const QStringList& previousResults, const QStringList& terms) {
    LatestSearches::Later later = searches_.later();
    provider_.subsearch(strings(previousResults), strings(terms), std::move(later.stop),
                        [reply = std::move(later.reply)](std::vector<std::string> ids) { reply(list(ids)); });
    return {};
}

QList<QVariantMap> GnomeSearchAdaptor::GetResultMetas(const QStringList& identifiers) {
    QList<QVariantMap> metas;
    // Identifiers the provider no longer knows are left out, so three asked with one unknown give
    // two entries.
    for (const SearchResultMeta& meta : provider_.metas(strings(identifiers))) {
        QVariantMap entry;
        entry.insert(QStringLiteral("id"), QString::fromStdString(meta.id));
        entry.insert(QStringLiteral("name"), QString::fromStdString(meta.name));
        entry.insert(QStringLiteral("description"), QString::fromStdString(meta.description));
        entry.insert(QStringLiteral("gicon"), QStringLiteral("app.nolt.Nolt"));
        metas.push_back(entry);
    }
    return metas;
}

void GnomeSearchAdaptor::ActivateResult(const QString& identifier, const QStringList&, uint) {
    provider_.activate(identifier.toStdString());
}

void GnomeSearchAdaptor::LaunchSearch(const QStringList& terms, uint) { provider_.launchSearch(strings(terms)); }

}  // namespace nolt
