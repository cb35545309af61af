// The QML face of the Storage tab's "Storage" section and of the storage manager it opens:
// the library's size and split, the free space with its recording time, the retention runner's
// error and its recently deleted audio, the commands that show the library in the file
// manager and delete the audio of the selected meetings (after the confirmation), and the
// manager's table. The library is measured on the workers each time the section or the
// manager is shown, when the number of meetings changes while the section is shown, and after
// a deletion; the figures shown stay until the next measurement ends, and only the newest
// measurement started is shown.
//
// Main thread; everything in Services must outlive it.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>

#include "app/base/Subscriptions.h"
#include "app/cost/StorageOverview.h"
#include "app/cost/qt/StorageManagerModel.h"
#include "core/async/TaskScope.h"

namespace nolt {

class Desktop;
class AudioRetention;
class FileSystem;
class MeetingStore;
class ThreadPool;

class StorageFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.settings.storage.")
    Q_PROPERTY(bool measured READ measured NOTIFY usageChanged)
    Q_PROPERTY(QString library READ library NOTIFY usageChanged)
    Q_PROPERTY(QString breakdown READ breakdown NOTIFY usageChanged)
    Q_PROPERTY(QString free READ free NOTIFY usageChanged)
    Q_PROPERTY(QString recordingTime READ recordingTime NOTIFY usageChanged)
    Q_PROPERTY(bool spaceWarning READ spaceWarning NOTIFY usageChanged)
    Q_PROPERTY(QString managerHeader READ managerHeader NOTIFY usageChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY ledgerChanged)
    Q_PROPERTY(QString ledgerTitle READ ledgerTitle NOTIFY ledgerChanged)
    Q_PROPERTY(QStringList ledgerLines READ ledgerLines NOTIFY ledgerChanged)
    Q_PROPERTY(bool working READ working NOTIFY workingChanged)
    Q_PROPERTY(nolt::StorageManagerModel* manager READ manager CONSTANT)

public:
    struct Services {
        MainLoop& loop;
        ThreadPool& workers;
        FileSystem& files;
        MeetingStore& store;
        AudioRetention& retention;
        // Shows the library's folder in the file manager.
        Desktop& desktop;
    };

    explicit StorageFacade(Services services, QObject* parent = nullptr);

    bool measured() const { return usage_.has_value(); }
    QString library() const;
    QString breakdown() const;
    QString free() const;
    QString recordingTime() const;
    bool spaceWarning() const { return overview_.spaceWarning; }
    QString managerHeader() const;
    QString lastError() const;
    QString ledgerTitle() const;
    QStringList ledgerLines() const;
    bool working() const { return working_; }
    StorageManagerModel* manager() { return &manager_; }

    // Measures the library again.
    Q_INVOKABLE void refresh();
    // The section comes on screen (measured at once) or leaves it; meanwhile a change in the
    // number of meetings measures again.
    Q_INVOKABLE void setShown(bool shown);
    // The manager opens: an empty selection, largest audio first, and a new measurement.
    Q_INVOKABLE void openManager();
    Q_INVOKABLE void revealLibrary();
    // Asks, deletes what the person confirms, then measures again; the selection stays.
    Q_INVOKABLE void deleteSelected();

    // Finishes the measurement of refresh(); for tests that wait for it.
    Task<void> measure();

signals:
    void usageChanged();
    void ledgerChanged();
    void workingChanged();

private:
    Task<void> deleteAndMeasure();

    Services services_;
    std::optional<LibraryUsage> usage_;
    StorageOverview overview_;
    bool working_ = false;
    bool shown_ = false;
    // Counts the measurements started; an older one ending late is dropped.
    std::uint64_t measurements_ = 0;
    StorageManagerModel manager_;
    DateFormatter dates_;
    Subscriptions subscriptions_;
    TaskScope tasks_;
};

}  // namespace nolt
