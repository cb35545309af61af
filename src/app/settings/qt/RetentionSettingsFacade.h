// The QML face of the audio retention controls at the top of the Privacy tab: the "Audio
// recordings" picker and, for the days-based rule, "Delete audio after", both on the Settings
// window's draft that "Save settings" stores; their captions; and the warning of what saving a
// new day count would delete, which follows the draft, the saved settings and the library.
// Main thread; the draft, the store and the clock must outlive it.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/base/Subscriptions.h"

namespace nolt {

class Clock;
class MeetingStore;
class SettingsDraft;

class RetentionSettingsFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.settings.retention.")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QList<QString> choices READ choices CONSTANT)
    Q_PROPERTY(int choice READ choice NOTIFY changed)
    Q_PROPERTY(QString daysTitle READ daysTitle CONSTANT)
    Q_PROPERTY(QList<QString> dayChoices READ dayChoices CONSTANT)
    Q_PROPERTY(int dayIndex READ dayIndex NOTIFY changed)
    Q_PROPERTY(bool daysShown READ daysShown NOTIFY changed)
    Q_PROPERTY(QString caption READ caption CONSTANT)
    Q_PROPERTY(QString afterNotesCaption READ afterNotesCaption NOTIFY changed)
    Q_PROPERTY(QString preview READ preview NOTIFY changed)

public:
    RetentionSettingsFacade(SettingsDraft& draft, MeetingStore& store, const Clock& clock, QObject* parent = nullptr);

    QString title() const { return QStringLiteral("Audio recordings"); }
    QStringList choices() const;
    int choice() const;
    QString daysTitle() const { return QStringLiteral("Delete audio after"); }
    QStringList dayChoices() const;
    // -1 for a stored day count that is none of the choices.
    int dayIndex() const;
    bool daysShown() const;
    QString caption() const;
    // Shown only for "Delete after notes are written".
    QString afterNotesCaption() const;
    QString preview() const;

    Q_INVOKABLE void choose(int index);
    Q_INVOKABLE void chooseDays(int index);

signals:
    void changed();

private:
    SettingsDraft& draft_;
    MeetingStore& store_;
    const Clock& clock_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
