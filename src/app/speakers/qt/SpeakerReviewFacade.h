// The QML face of one speaker review window, for one meeting: everything
// SpeakerReviewWindow::view() works out, again after any change it reads, at most once per turn
// of the event loop; and the window's controls. It owns its window; SpeakerReviewWindowsFacade
// makes one per meeting and drops it when it closes.
//
// Threads: the main thread. Everything in the window's services must outlive the facade.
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
    QML_UNCREATABLE("Reached through App.speakerReviews.")
    Q_PROPERTY(QString meetingID READ meetingID CONSTANT)
    Q_PROPERTY(bool exists READ exists NOTIFY changed)
    Q_PROPERTY(QString meetingTitle READ meetingTitle NOTIFY changed)
    Q_PROPERTY(QString findTitle READ findTitle NOTIFY changed)
    Q_PROPERTY(bool canFind READ canFind NOTIFY changed)
    Q_PROPERTY(bool finding READ finding NOTIFY changed)
    Q_PROPERTY(QString findingMessage READ findingMessage NOTIFY changed)
    Q_PROPERTY(QString findError READ findError NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(bool showsMicrophone READ showsMicrophone NOTIFY changed)
    Q_PROPERTY(bool separatesMicrophone READ separatesMicrophone WRITE setSeparatesMicrophone NOTIFY changed)
    Q_PROPERTY(bool canEdit READ canEdit NOTIFY changed)
    Q_PROPERTY(bool prioritizeReview READ prioritizeReview WRITE setPrioritizeReview NOTIFY changed)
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
    // The roster's speakers, for "Move selected to…" and each passage's "Change speaker".
    Q_PROPERTY(QList<QString> moveIDs READ moveIDs NOTIFY changed)
    Q_PROPERTY(QList<QString> moveNames READ moveNames NOTIFY changed)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY changed)
    Q_PROPERTY(bool canMove READ canMove NOTIFY changed)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY changed)
    Q_PROPERTY(QString result READ result NOTIFY changed)
    // Empty while no merge waits for confirmation.
    Q_PROPERTY(QString pendingMerge READ pendingMerge NOTIFY changed)
    // A name is asked for: the naming prompt shows.
    Q_PROPERTY(bool pendingName READ pendingName NOTIFY changed)
    // Empty while the library saves fine.
    Q_PROPERTY(QString storageError READ storageError NOTIFY changed)
    Q_PROPERTY(bool canRetrySave READ canRetrySave NOTIFY changed)

public:
    // Opens the window for the meeting.
    SpeakerReviewFacade(const SpeakerReviewWindow::Services& services, const UUID& meetingID,
                        QObject* parent = nullptr);

    const UUID& meeting() const { return meetingID_; }
    QString meetingID() const;
    bool exists() const { return view_.exists; }
    QString meetingTitle() const;
    QString findTitle() const;
    bool canFind() const { return view_.canFind; }
    bool finding() const { return view_.finding; }
    QString findingMessage() const;
    QString findError() const;
    QString status() const;
    bool showsMicrophone() const { return view_.showsMicrophone; }
    bool separatesMicrophone() const { return view_.separatesMicrophone; }
    void setSeparatesMicrophone(bool on);
    bool canEdit() const { return view_.canEdit; }
    bool prioritizeReview() const { return view_.prioritizeReview; }
    void setPrioritizeReview(bool on);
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
    bool needsReviewOnly() const { return window_.needsReviewOnly(); }
    void setNeedsReviewOnly(bool on);
    QList<ReviewPassageValue> passages() const { return passages_; }
    QString shownText() const;
    QList<QString> moveIDs() const;
    QList<QString> moveNames() const;
    bool hasSelection() const { return view_.hasSelection; }
    bool canMove() const { return view_.canMove; }
    bool canUndo() const { return view_.canUndo; }
    QString result() const;
    QString pendingMerge() const;
    bool pendingName() const { return view_.pendingName; }
    QString storageError() const;
    bool canRetrySave() const { return view_.canRetrySave; }

    // Brings the window forward.
    void raise() { emit raiseRequested(); }

    Q_INVOKABLE void close();
    Q_INVOKABLE void find();
    Q_INVOKABLE void cancelFind();
    Q_INVOKABLE void retrySave();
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
    Q_INVOKABLE void offerNameForSelected();
    Q_INVOKABLE void offerNameForPassage(const QString& passageID);
    Q_INVOKABLE void assignPendingName(const QString& name);
    Q_INVOKABLE void cancelName();
    Q_INVOKABLE void useSuggestedSpeakers();
    Q_INVOKABLE void separateVoices();
    Q_INVOKABLE void listen(const QString& passageID);
    Q_INVOKABLE void assignPassage(const QString& passageID, const QString& speakerID);
    Q_INVOKABLE void useSuggestedSpeaker(const QString& passageID);

signals:
    void changed();
    void raiseRequested();
    // The window was closed; its owner drops the facade.
    void closed();

private:
    void schedule();
    void refresh();
    // Runs a control, then shows what follows at once.
    template <typename Control>
    void act(Control&& control) {
        control(window_);
        refresh();
    }
    // Runs a control on one passage named by the view.
    template <typename Control>
    void actOn(const QString& passageID, Control&& control) {
        const std::optional<UUID> id = UUID::parse(passageID.toStdString());
        if (id) act([&](SpeakerReviewWindow& window) { control(window, *id); });
    }

    UUID meetingID_;
    SpeakerReviewWindow window_;
    SpeakerReviewWindow::View view_;
    QList<ReviewGroupValue> groups_;
    QList<ReviewPassageValue> passages_;
    bool scheduled_ = false;
    Subscriptions subscriptions_;
};

}  // namespace nolt
