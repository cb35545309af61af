// The QML face of the AI & cost tab's "AI cost" section: this month's estimated spending
// against the saved budget, the warning about paid calls without a rate, and the monthly
// budget's switch and amount, which edit the Settings window's draft that "Save settings"
// stores. Main thread; the draft, the store and the budget must outlive it.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/base/Subscriptions.h"

namespace nolt {

class MeetingStore;
class MonthlyBudget;
class SettingsDraft;

class CostSettingsFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.settings.cost.")
    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(QString spending READ spending NOTIFY changed)
    Q_PROPERTY(QString unpriced READ unpriced NOTIFY changed)
    Q_PROPERTY(QString budgetTitle READ budgetTitle CONSTANT)
    Q_PROPERTY(bool budgetOn READ budgetOn NOTIFY changed)
    Q_PROPERTY(QString budgetText READ budgetText NOTIFY changed)
    Q_PROPERTY(QString budgetPrompt READ budgetPrompt CONSTANT)
    Q_PROPERTY(QString caption READ caption CONSTANT)

public:
    CostSettingsFacade(SettingsDraft& draft, MeetingStore& store, MonthlyBudget& budget, QObject* parent = nullptr);

    QString heading() const { return QStringLiteral("AI cost"); }
    // Against the saved budget: an unsaved one changes it only once saved.
    QString spending() const;
    QString unpriced() const;
    QString budgetTitle() const { return QStringLiteral("Monthly budget for paid API calls"); }
    bool budgetOn() const;
    // The draft's budget with up to two decimals in the person's number format.
    QString budgetText() const;
    QString budgetPrompt() const { return QStringLiteral("USD per month"); }
    QString caption() const;

    // On keeps the draft's budget, or 10 dollars when it has none; off removes it.
    Q_INVOKABLE void setBudgetOn(bool on);
    // A number above 0 becomes the budget; 0 or less removes it; other text changes nothing.
    Q_INVOKABLE void commitBudget(const QString& text);

signals:
    void changed();

private:
    SettingsDraft& draft_;
    MeetingStore& store_;
    MonthlyBudget& budget_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
