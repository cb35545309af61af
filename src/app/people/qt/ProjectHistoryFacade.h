// The QML face of the project history sheet (App.projectHistory): shown while the window's
// sheet is the project history, opened afresh on the window's scope each time it appears.
//
// Threads: the main thread. Everything in Services must outlive the facade.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "app/base/Published.h"
#include "app/base/Subscriptions.h"
#include "app/people/ProjectHistorySheet.h"
#include "app/people/qt/HistoryRowValue.h"
#include "core/text/DateFormatter.h"

namespace nolt {

// One signal, changed(), serves every property that is not CONSTANT, so any change makes QML read
// all its bindings on them again, and getters should stay cheap. The CONSTANT ones are not
// announced again, so their getters must give the same value for the facade's whole life; they
// return fixed texts and titles.
class ProjectHistoryFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.projectHistory.")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString explanation READ explanation CONSTANT)
    Q_PROPERTY(QStringList scopeChoices READ scopeChoices NOTIFY changed)
    Q_PROPERTY(int scopeIndex READ scopeIndex WRITE setScopeIndex NOTIFY changed)
    Q_PROPERTY(QStringList kindChoices READ kindChoices CONSTANT)
    Q_PROPERTY(int kindIndex READ kindIndex WRITE setKindIndex NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasScope READ hasScope NOTIFY changed)
    Q_PROPERTY(QList<nolt::HistoryRowValue> rows READ rows NOTIFY changed)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString footer READ footer NOTIFY changed)
    Q_PROPERTY(bool canCopy READ canCopy NOTIFY changed)
    Q_PROPERTY(QString copyLabel READ copyLabel NOTIFY changed)
    Q_PROPERTY(QString earlierNote READ earlierNote NOTIFY changed)
    Q_PROPERTY(QString footnote READ footnote CONSTANT)

public:
    struct Services {
        ProjectHistorySheet& sheet;
        // The window shows the project history sheet.
        const Published<bool>& showing;
        // The scope the window opens the sheet on, and closing it.
        ProjectHistoryWindow& window;
    };

    explicit ProjectHistoryFacade(Services services, QObject* parent = nullptr);

    // Reads the same value whose observer opens and closes the sheet, so no second flag can drift
    // from it.
    bool shown() const { return services_.showing.get(); }
    QString explanation() const;
    QStringList scopeChoices() const;
    // Falls back to 0 when the sheet's scope is not among the choices; hasScope() tells whether
    // there is a scope at all.
    int scopeIndex() const;
    void setScopeIndex(int index);
    QStringList kindChoices() const;
    // 0 for all types, else the kind's number plus one.
    int kindIndex() const;
    void setKindIndex(int index);
    QString query() const;
    void setQuery(const QString& query);
    bool loading() const { return services_.sheet.loading(); }
    bool hasScope() const { return services_.sheet.scope().has_value(); }
    QList<HistoryRowValue> rows() const;
    bool hasMore() const { return services_.sheet.hasMore(); }
    QString error() const;
    QString footer() const;
    bool canCopy() const { return services_.sheet.canCopy(); }
    QString copyLabel() const;
    QString earlierNote() const;
    QString footnote() const;

    // This and the next two calls emit nothing here; QML hears of their effect when the sheet's
    // revision changes.
    Q_INVOKABLE void refresh() { services_.sheet.refresh(); }
    Q_INVOKABLE void showMore() { services_.sheet.showMore(); }
    Q_INVOKABLE void copyShown() { services_.sheet.copyShown(); }
    // `index` is a position in rows(). Differs from openSource() only in the flag handed to the
    // sheet, true here and false there.
    Q_INVOKABLE void listen(int index);
    Q_INVOKABLE void openSource(int index);
    // Asks the window alone; the sheet is closed by the observer once `showing` turns false.
    Q_INVOKABLE void done() { services_.window.dismissProjectHistory(); }

signals:
    void changed();

private:
    Services services_;
    DateFormatter dates_;
    // Declared last and so destroyed first, while services_, which the callbacks use, still
    // exists.
    Subscriptions subscriptions_;
};

}  // namespace nolt
