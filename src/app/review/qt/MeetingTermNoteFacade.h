// The term note sheet's QML face (App.termNote): whether it is open, its texts, the two phrase
// fields, the seconds field, the refusal message, and its buttons. The seconds field shows the
// sheet's starting value as a decimal with at most one fraction digit in the person's locale
// when the sheet opens, then what was typed, so a half-typed number is never rewritten under
// the cursor. Every property changes with changed().
//
// Threads: the main thread. The sheet must outlive the facade.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/base/Subscriptions.h"
#include "app/review/MeetingTermNoteSheet.h"

namespace nolt {

class MeetingTermNoteFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.termNote.")
    Q_PROPERTY(bool open READ open NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString explanation READ explanation CONSTANT)
    Q_PROPERTY(QString heardAsPlaceholder READ heardAsPlaceholder CONSTANT)
    Q_PROPERTY(QString canonicalPlaceholder READ canonicalPlaceholder CONSTANT)
    Q_PROPERTY(QString secondsLabel READ secondsLabel CONSTANT)
    Q_PROPERTY(QString secondsName READ secondsName CONSTANT)
    Q_PROPERTY(QString timeHint READ timeHint CONSTANT)
    Q_PROPERTY(QString heardAs READ heardAs WRITE setHeardAs NOTIFY changed)
    Q_PROPERTY(QString canonical READ canonical WRITE setCanonical NOTIFY changed)
    Q_PROPERTY(QString seconds READ seconds WRITE setSeconds NOTIFY changed)
    // Empty until a save is refused.
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    explicit MeetingTermNoteFacade(MeetingTermNoteSheet& sheet, QObject* parent = nullptr);

    bool open() const { return sheet_.open(); }
    QString title() const;
    QString explanation() const;
    QString heardAsPlaceholder() const;
    QString canonicalPlaceholder() const;
    QString secondsLabel() const;
    QString secondsName() const;
    QString timeHint() const;
    QString heardAs() const;
    void setHeardAs(const QString& text);
    QString canonical() const;
    void setCanonical(const QString& text);
    QString seconds() const;
    // A text that is no number is refused when saving.
    void setSeconds(const QString& text);
    QString error() const;

    Q_INVOKABLE void save() { sheet_.save(); }
    Q_INVOKABLE void cancel() { sheet_.cancel(); }

signals:
    void changed();

private:
    MeetingTermNoteSheet& sheet_;
    QString secondsText_;
    bool wasOpen_ = false;
    Subscriptions subscriptions_;
};

}  // namespace nolt
