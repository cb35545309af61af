#include "platform/search/qt/KRunnerAdaptor.h"

#include "platform/search/SearchProvider.h"

namespace nolt {

namespace {
// KRunner's category relevance for a match that is a good fit but not an exact one.
constexpr int possibleMatch = 50;

QList<KRunnerMatch> matchesOf(const std::vector<SearchResultMeta>& metas) {
    QList<KRunnerMatch> matches;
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
}  // namespace

KRunnerAdaptor::KRunnerAdaptor(LatestSearches* object, SearchProvider& provider)
    : QDBusAbstractAdaptor(object), provider_(provider), searches_(*object) {}

QList<KRunnerAction> KRunnerAdaptor::Actions() { return {}; }

QList<KRunnerMatch> KRunnerAdaptor::Match(const QString& query) {
    const QString trimmed = query.trimmed();
    if (trimmed.size() < minimumQueryLength) return {};
    std::vector<std::string> terms;
    for (const QString& term : trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts)) terms.push_back(term.toStdString());
    LatestSearches::Later later = searches_.later();
    // The provider answers only while it lives, so its metas can be read then.
    provider_.results(terms, std::move(later.stop),
                      [&provider = provider_, reply = std::move(later.reply)](std::vector<std::string> ids) {
                          reply(QVariant::fromValue(matchesOf(provider.metas(ids))));
                      });
    return {};
}

void KRunnerAdaptor::Run(const QString& matchId, const QString&) { provider_.activate(matchId.toStdString()); }

}  // namespace nolt
