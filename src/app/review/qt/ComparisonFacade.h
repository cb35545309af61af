// The model comparison sheet's QML face (App.comparison): whether it is open, its texts, the
// shown results as a list, whether a comparison may start or runs for this meeting, and running,
// rating and adopting. The cost is written in the person's locale. Every property changes with
// changed().
//
// Threads: the main thread. The sheet must outlive the facade.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ComparisonResultListModel.h"
#include "app/base/Subscriptions.h"
#include "app/review/ComparisonSheet.h"

namespace nolt {

class ComparisonFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.comparison.")
    Q_PROPERTY(bool open READ open NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString explanation READ explanation CONSTANT)
    Q_PROPERTY(QString runningText READ runningText CONSTANT)
    Q_PROPERTY(bool canRun READ canRun NOTIFY changed)
    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(nolt::ComparisonResultListModel* results READ results CONSTANT)

public:
    explicit ComparisonFacade(ComparisonSheet& sheet, QObject* parent = nullptr);

    // "$0.0123" in the locale's form for a provider that takes an API key ("Cost unavailable"
    // without a cost); "Plan usage; check account limits" for every other writer.
    static QString costText(const BenchmarkResult& result);
    // "1200 input · 340 output tokens · 12.4 seconds".
    static QString usageText(const BenchmarkResult& result);

    bool open() const { return sheet_.open(); }
    QString title() const;
    QString explanation() const;
    QString runningText() const;
    bool canRun() const { return sheet_.canRun(); }
    bool running() const { return sheet_.running(); }
    ComparisonResultListModel* results() { return &results_; }

    Q_INVOKABLE void run() { sheet_.run(); }
    Q_INVOKABLE void rate(const QString& resultID, int rating);
    Q_INVOKABLE void use(const QString& resultID);
    Q_INVOKABLE void close() { sheet_.close(); }

signals:
    void changed();

private:
    void refresh();

    ComparisonSheet& sheet_;
    ComparisonResultListModel results_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
