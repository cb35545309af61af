// The QML face of the recording recovery window (Recording Recovery…, Ctrl+Shift+R): the
// library's saved audio and unfinished work as cards, searchable by title and narrowed to what
// needs attention, with "Open meeting" and the processing button of each; while other work
// runs the buttons wait and say why. Which recordings still have their files is checked on the
// workers when the window opens and whenever the library changes while it is open, never per
// redraw; the cards follow from that and from the store.
//
// Threads: main thread. Everything in Services must outlive the facade.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include "app/base/Published.h"
#include "app/base/Subscriptions.h"
#include "app/guards/RecordingRecovery.h"
#include "app/guards/qt/RecoveryItemValue.h"
#include "app/pipeline/AppModel.h"
#include "app/pipeline/PassageFocus.h"
#include "app/store/MeetingStore.h"
#include "core/async/TaskScope.h"
#include "core/async/ThreadPool.h"
#include "core/files/FileSystem.h"

namespace nolt {

class RecordingRecoveryFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.library.recovery.")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(bool attentionOnly READ attentionOnly WRITE setAttentionOnly NOTIFY changed)
    Q_PROPERTY(QList<nolt::RecoveryItemValue> items READ items NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString lastResult READ lastResult NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptyDetail READ emptyDetail NOTIFY changed)
    Q_PROPERTY(QString footer READ footer NOTIFY changed)

public:
    struct Services {
        MainLoop& loop;
        ThreadPool& workers;
        MeetingStore& store;
        AppModel& model;
        FileSystem& files;
        // The main window's request to show the window; cleared when it closes.
        Published<bool>& shown;
        Published<std::optional<PassageFocus>>& passageFocus;
    };

    explicit RecordingRecoveryFacade(Services services, QObject* parent = nullptr);

    bool shown() const { return services_.shown.get(); }
    QString query() const { return query_; }
    void setQuery(const QString& query);
    bool attentionOnly() const { return attentionOnly_; }
    void setAttentionOnly(bool only);
    QList<RecoveryItemValue> items() const { return values_; }
    bool busy() const;
    QString lastResult() const { return lastResult_; }
    QString emptyTitle() const;
    QString emptyDetail() const;
    QString footer() const;

    Q_INVOKABLE void close();
    Q_INVOKABLE void open(const QString& meetingID);
    Q_INVOKABLE void process(const QString& meetingID);

signals:
    void changed();

private:
    // Re-reads which recordings have their files, on the workers; the cards follow.
    void checkFiles();
    void rebuild();
    std::vector<RecordingRecovery::Item> list(std::string_view query) const;
    Task<void> run(UUID meetingID, bool transcribeAudio);

    Services services_;
    QString query_;
    bool attentionOnly_ = false;
    QString lastResult_;
    // "<meeting id>|<recording id>" of every recording whose file is usable.
    std::shared_ptr<const std::unordered_set<std::string>> present_;
    QList<RecoveryItemValue> values_;
    std::uint64_t checks_ = 0;
    Subscriptions subscriptions_;
    TaskScope tasks_;
};

}  // namespace nolt
