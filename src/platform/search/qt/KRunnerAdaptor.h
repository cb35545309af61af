// org.kde.krunner1 over a SearchProvider: a typed query becomes matches with the meeting's
// title and summary line, and running a match opens the meeting. Main thread.
#pragma once

#include <QDBusAbstractAdaptor>
#include <QList>

#include "platform/search/qt/KRunnerMatch.h"

namespace nolt {

class SearchProvider;

class KRunnerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.krunner1")

public:
    static constexpr int minimumQueryLength = 2;

    KRunnerAdaptor(QObject* object, SearchProvider& provider);

public slots:
    QList<nolt::KRunnerAction> Actions();
    QList<nolt::KRunnerMatch> Match(const QString& query);
    void Run(const QString& matchId, const QString& actionId);

private:
    SearchProvider& provider_;
};

}  // namespace nolt
