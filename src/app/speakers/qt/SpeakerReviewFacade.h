// The QML face of the speaker review window (App.speakerReview): whether it is shown and for
// which meeting, and everything SpeakerReviewWindow::view() works out, again after any change
// it reads, at most once per turn of the event loop; and the window's controls.
//
// Threads: the main thread. Everything in Services must outlive the facade.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "SpeakerReviewValues.h"
#include "app/base/Subscriptions.h"
#include "app/speakers/SpeakerReviewWindow.h"

namespace nolt {

class SpeakerReviewFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.speakerReview.")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool exists READ exists NOTIFY changed)
    Q_PROPERTY(QString meetingTitle READ meetingTitle NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QList<nolt::ReviewGroupValue> groups READ groups NOTIFY changed)
    Q_PROPERTY(bool hasGroup READ hasGroup NOTIFY changed)
    Q_PROPERTY(QString groupName READ groupName NOTIFY changed)
    Q_PROPERTY(bool canListenToSample READ canListenToSample NOTIFY changed)
    Q_PROPERTY(bool hasSpeaker READ hasSpeaker NOTIFY changed)
    Q_PROPERTY(QString newName READ newName WRITE setNewName NOTIFY changed)
    Q_PROPERTY(bool canSaveName READ canSaveName NOTIFY changed)
    Q_PROPERTY(QList<QString> combineIDs READ combineIDs NOTIFY changed)
    Q_PROPERTY(QList<QString> combineNames READ combineNames NOTIFY changed)
    Q_PROPERTY(bool canCombine READ canCombine NOTIFY changed)
    Q_PROPERTY(bool showsSeparate READ showsSeparate NOTIFY changed)
    Q_PROPERTY(bool canSeparate READ canSeparate NOTIFY changed)
    // The search of the group's passages and the "Needs review" filter.
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(bool needsReviewOnly READ needsReviewOnly WRITE setNeedsReviewOnly NOTIFY changed)
    Q_PROPERTY(QList<nolt::ReviewPassageValue> passages READ passages NOTIFY changed)
    Q_PROPERTY(QString shownText READ shownText NOTIFY changed)
    Q_PROPERTY(QList<QString> moveIDs READ moveIDs NOTIFY changed)
    Q_PROPERTY(QList<QString> moveNames READ moveNames NOTIFY changed)
    Q_PROPERTY(bool canMove READ canMove NOTIFY changed)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY changed)
    Q_PROPERTY(QString result READ result NOTIFY changed)
    // Empty while no merge waits for confirmation.
    Q_PROPERTY(QString pendingMerge READ pendingMerge NOTIFY changed)

public:
    struct Services {
        MeetingStore& store;
        const SpeakerReviewEditing& editing;
        SpeakerReviewWindow& window;
    };

    explicit SpeakerReviewFacade(Services services, QObject* parent = nullptr);

    // Shows the window for the meeting, afresh.
    void open(const UUID& meetingID);

    bool shown() const { return shown_; }
    bool exists() const { return view_.exists; }
    QString meetingTitle() const;
    QString status() const;
    QList<ReviewGroupValue> groups() const { return groups_; }
    bool hasGroup() const { return view_.hasGroup; }
    QString groupName() const;
    bool canListenToSample() const { return view_.canListenToSample; }
    bool hasSpeaker() const { return view_.hasSpeaker; }
    QString newName() const;
    void setNewName(const QString& name);
    bool canSaveName() const { return view_.canSaveName; }
    QList<QString> combineIDs() const;
    QList<QString> combineNames() const;
    bool canCombine() const { return view_.canCombine; }
    bool showsSeparate() const { return view_.showsSeparate; }
    bool canSeparate() const { return view_.canSeparate; }
    QString query() const;
    void setQuery(const QString& query);
    bool needsReviewOnly() const { return services_.window.needsReviewOnly(); }
    void setNeedsReviewOnly(bool on);
    QList<ReviewPassageValue> passages() const { return passages_; }
    QString shownText() const;
    QList<QString> moveIDs() const;
    QList<QString> moveNames() const;
    bool canMove() const { return view_.canMove; }
    bool canUndo() const { return view_.canUndo; }
    QString result() const;
    QString pendingMerge() const;

    Q_INVOKABLE void open(const QString& meetingID);
    Q_INVOKABLE void close();
    Q_INVOKABLE void choose(const QString& groupID);
    Q_INVOKABLE void setSelected(const QString& passageID, bool selected);
    Q_INVOKABLE void selectShown();
    Q_INVOKABLE void clearSelection();
    Q_INVOKABLE void listenToSample();
    Q_INVOKABLE void saveName();
    Q_INVOKABLE void combineWith(const QString& speakerID);
    Q_INVOKABLE void confirmMerge();
    Q_INVOKABLE void cancelMerge();
    Q_INVOKABLE void moveSelectedTo(const QString& speakerID);
    Q_INVOKABLE void undo();
    Q_INVOKABLE void assignSelectedToName(const QString& name);
    Q_INVOKABLE void useSuggestedSpeakers();
    Q_INVOKABLE void separateVoices();

signals:
    void changed();

private:
    void schedule();
    void refresh();
    // Runs a control, then shows what follows at once.
    template <typename Control>
    void act(Control&& control) {
        control(services_.window);
        refresh();
    }

    Services services_;
    bool shown_ = false;
    SpeakerReviewWindow::View view_;
    QList<ReviewGroupValue> groups_;
    QList<ReviewPassageValue> passages_;
    bool scheduled_ = false;
    Subscriptions subscriptions_;
};

}  // namespace nolt
