// The QML face of the import center: the progress panel's rows (ImportJobListModel), header and
// "Clear", the actions of finished jobs, drops of files on the window or an open meeting, and the
// "Import recordings" settings section (the watched folder, its switch and message, and the
// automatic processing switch with its caption). Main thread.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "app/base/Subscriptions.h"
#include "app/base/qt/KeyedListModel.h"
#include "app/importcenter/ImportCenter.h"
#include "app/importcenter/ImportProgressPanel.h"
#include "core/async/TaskScope.h"

namespace nolt {

class ImportJobListModel : public KeyedListModel<ImportPanelRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.imports.jobs.")

public:
    enum Role {
        jobIDRole = Qt::UserRole + 1,
        nameRole,
        stateRole,
        detailRole,
        finishedRole,
        againLabelRole,
        meetingIDRole
    };
    using KeyedListModel::KeyedListModel;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant value(const ImportPanelRow& row, int role) const override;
};

class ImportCenterFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.imports.")
    Q_PROPERTY(nolt::ImportJobListModel* jobs READ jobs CONSTANT)
    Q_PROPERTY(bool hasJobs READ hasJobs NOTIFY jobsChanged)
    Q_PROPERTY(QString header READ header NOTIFY jobsChanged)
    Q_PROPERTY(bool canClear READ canClear NOTIFY jobsChanged)
    Q_PROPERTY(bool watchEnabled READ watchEnabled NOTIFY preferencesChanged)
    Q_PROPERTY(bool hasFolder READ hasFolder NOTIFY preferencesChanged)
    Q_PROPERTY(QString folderText READ folderText NOTIFY preferencesChanged)
    Q_PROPERTY(QString watchError READ watchError NOTIFY preferencesChanged)
    Q_PROPERTY(bool processAvailable READ processAvailable NOTIFY preferencesChanged)
    Q_PROPERTY(bool processOn READ processOn NOTIFY preferencesChanged)
    Q_PROPERTY(QString processCaption READ processCaption NOTIFY preferencesChanged)

public:
    // `center` and `store` must outlive the facade; `home` is the folder shown as "~".
    ImportCenterFacade(ImportCenter& center, MeetingStore& store, MainLoop& loop, std::filesystem::path home,
                       QObject* parent = nullptr);

    ImportJobListModel* jobs() { return &rows_; }
    bool hasJobs() const { return !center_.jobs().get().empty(); }
    QString header() const;
    bool canClear() const;
    bool watchEnabled() const { return center_.preferences().get().watchEnabled; }
    bool hasFolder() const { return center_.preferences().get().watchedFolderPath.has_value(); }
    QString folderText() const;
    QString watchError() const;
    bool processAvailable() const;
    bool processOn() const { return processAvailable() && center_.preferences().get().processAfterImport; }
    QString processCaption() const;

    Q_INVOKABLE void clear() { center_.dismissFinished(); }
    Q_INVOKABLE void dismiss(const QString& jobID);
    Q_INVOKABLE void open(const QString& meetingID);
    Q_INVOKABLE void importAgain(const QString& jobID);
    // Files or folders dropped; `meetingID` empty for the window, else the open meeting's.
    Q_INVOKABLE void importDropped(const QList<QUrl>& urls, const QString& meetingID);
    // Audio or video dropped as data of the MIME type `format`, without a file of its own.
    Q_INVOKABLE void importDroppedData(const QByteArray& data, const QString& format, const QString& meetingID);
    Q_INVOKABLE void setWatching(bool on);
    Q_INVOKABLE void chooseFolder() { center_.chooseWatchedFolder(); }
    Q_INVOKABLE void importExisting();
    Q_INVOKABLE void setProcessAfterImport(bool on) { center_.setProcessAfterImport(on); }

signals:
    void jobsChanged();
    void preferencesChanged();

private:
    ImportCenter& center_;
    MeetingStore& store_;
    MainLoop& loop_;
    std::filesystem::path home_;
    ImportJobListModel rows_;
    Subscriptions subscriptions_;
    TaskScope tasks_;
};

}  // namespace nolt
