// The meeting store's QML face: the list of meetings, the selection, the loading state, the
// storage error and recovery notice with their dismissal and retry, the reload generation and
// whether a backup or restore holds the library. Views edit meetings through the facades of
// their own areas, which call the store.
//
// Threads: the main thread. The store must outlive the facade.
#pragma once

#include "app/base/Subscriptions.h"
#include "app/store/qt/MeetingListModel.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

class MeetingStore;

class MeetingStoreFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.store.")
    Q_PROPERTY(MeetingListModel* meetings READ meetings CONSTANT)
    Q_PROPERTY(QString selectedID READ selectedID WRITE setSelectedID NOTIFY selectedIDChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString storageError READ storageError NOTIFY storageErrorChanged)
    Q_PROPERTY(QString recoveryNotice READ recoveryNotice NOTIFY recoveryNoticeChanged)
    Q_PROPERTY(int reloadGeneration READ reloadGeneration NOTIFY reloadGenerationChanged)
    Q_PROPERTY(bool libraryBusy READ libraryBusy NOTIFY libraryBusyChanged)

public:
    explicit MeetingStoreFacade(MeetingStore& store, QObject* parent = nullptr);

    MeetingListModel* meetings() { return &meetings_; }
    // The selected meeting's identifier; empty for none. Setting a text that is no identifier
    // selects nothing.
    QString selectedID() const;
    void setSelectedID(const QString& id);
    bool loading() const;
    // Empty when there is none.
    QString storageError() const;
    QString recoveryNotice() const;
    int reloadGeneration() const;
    bool libraryBusy() const;

    Q_INVOKABLE void clearStorageError();
    Q_INVOKABLE void clearRecoveryNotice();
    Q_INVOKABLE void retrySaving();

signals:
    void selectedIDChanged();
    void loadingChanged();
    void storageErrorChanged();
    void recoveryNoticeChanged();
    void reloadGenerationChanged();
    void libraryBusyChanged();

private:
    MeetingStore& store_;
    MeetingListModel meetings_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
