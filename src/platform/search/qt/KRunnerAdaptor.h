// org.kde.krunner1 over a SearchProvider: a typed query becomes matches with the meeting's
// title and summary line, and running a match opens the meeting. A match is answered once the
// provider's search is done, so the main thread never waits for the library to be scored; a
// newer query of the same runner stops its older one. Main thread.
#pragma once

#include <QDBusAbstractAdaptor>
#include <QList>

#include "platform/search/qt/KRunnerMatch.h"
#include "platform/search/qt/LatestSearches.h"

namespace nolt {

class SearchProvider;

class KRunnerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.krunner1")

public:
    static constexpr int minimumQueryLength = 2;

    KRunnerAdaptor(LatestSearches* object, SearchProvider& provider);

public slots:
    QList<nolt::KRunnerAction> Actions();
    QList<nolt::KRunnerMatch> Match(const QString& query);
    void Run(const QString& matchId, const QString& actionId);

private:
    SearchProvider& provider_;
    LatestSearches& searches_;
};

}  // namespace nolt
