// The QML face of the library backup and restore commands: the progress sheet's title, bar,
// caption and cancel button, the settings row's texts, and whether the commands may be chosen.
// Every property changes together, with changed(), when the command's activity, the last
// backup, the meetings or the recording state change. Main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "app/base/Published.h"
#include "app/base/Subscriptions.h"
#include "core/model/MeetingList.h"
#include "core/model/Meeting.h"

namespace nolt {

class LibraryBackupController;

class LibraryBackupFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.libraryBackup.")
    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // No report yet: the bar is indeterminate and the caption reads "Preparing…".
    Q_PROPERTY(bool preparing READ preparing NOTIFY changed)
    Q_PROPERTY(double fraction READ fraction NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(QString cancelText READ cancelText NOTIFY changed)
    Q_PROPERTY(bool cancelEnabled READ cancelEnabled NOTIFY changed)
    Q_PROPERTY(bool commandsEnabled READ commandsEnabled NOTIFY changed)
    Q_PROPERTY(QString lastBackup READ lastBackup NOTIFY changed)
    // Empty when no suggestion is shown.
    Q_PROPERTY(QString suggestion READ suggestion NOTIFY changed)
    Q_PROPERTY(QString lastBackupLabel READ lastBackupLabel CONSTANT)
    Q_PROPERTY(QString backUpLabel READ backUpLabel CONSTANT)
    Q_PROPERTY(QString restoreLabel READ restoreLabel CONSTANT)
    Q_PROPERTY(QString caption READ caption CONSTANT)

public:
    // `controller`, `meetings` (the store's) and `recording` (whether a recording runs) must
    // outlive the facade.
    LibraryBackupFacade(LibraryBackupController& controller, const Published<MeetingList>& meetings,
                        const Published<bool>& recording, QObject* parent = nullptr);

    bool running() const;
    QString title() const;
    bool preparing() const;
    double fraction() const;
    QString detail() const;
    QString cancelText() const;
    bool cancelEnabled() const;
    bool commandsEnabled() const;
    QString lastBackup() const;
    QString suggestion() const;
    QString lastBackupLabel() const { return QStringLiteral("Last backup"); }
    QString backUpLabel() const { return QStringLiteral("Back Up Library…"); }
    QString restoreLabel() const { return QStringLiteral("Restore from Backup…"); }
    QString caption() const;

    Q_INVOKABLE void chooseAndBackUp();
    Q_INVOKABLE void chooseAndRestore();
    Q_INVOKABLE void cancel();

signals:
    void changed();

private:
    LibraryBackupController& controller_;
    const Published<MeetingList>& meetings_;
    const Published<bool>& recording_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
