#include "platform/search/qt/KRunnerAdaptor.h"

#include "platform/search/SearchProvider.h"

namespace nolt {

namespace {
// KRunner's category relevance for a match that is a good fit but not an exact one.
constexpr int possibleMatch = 50;
}  // namespace

KRunnerAdaptor::KRunnerAdaptor(QObject* object, SearchProvider& provider) : QDBusAbstractAdaptor(object), provider_(provider) {}

QList<KRunnerAction> KRunnerAdaptor::Actions() { return {}; }

QList<KRunnerMatch> KRunnerAdaptor::Match(const QString& query) {
    QList<KRunnerMatch> matches;
    const QString trimmed = query.trimmed();
    if (trimmed.size() < minimumQueryLength) return matches;
    std::vector<std::string> terms;
    for (const QString& term : trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts)) terms.push_back(term.toStdString());
    const std::vector<SearchResultMeta> metas = provider_.metas(provider_.results(terms));
    for (std::size_t index = 0; index < metas.size(); ++index) {
        KRunnerMatch match;
        match.id = QString::fromStdString(metas[index].id);
        match.text = QString::fromStdString(metas[index].name);
        match.iconName = QStringLiteral("app.nolt.Nolt");
        match.categoryRelevance = possibleMatch;
        // Best first: the order of the results, from 1 down.
        match.relevance = 1.0 - static_cast<double>(index) / static_cast<double>(metas.size() + 1);
        if (!metas[index].description.empty()) {
            match.properties.insert(QStringLiteral("subtext"), QString::fromStdString(metas[index].description));
        }
        matches.push_back(match);
    }
    return matches;
}

void KRunnerAdaptor::Run(const QString& matchId, const QString&) { provider_.activate(matchId.toStdString()); }

}  // namespace nolt
