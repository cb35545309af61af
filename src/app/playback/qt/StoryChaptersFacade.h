// The "Story chapters" sheet's QML face (App.storyChapters): the list of the meeting's chapters
// with their review state, the editor of one chapter with its passages and photos to choose,
// and the sharing copy with its acceptance. Lists are handed over as typed values; every
// property changes with changed().
//
// Threads: the main thread. The sheet and the store must outlive the facade.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/base/Subscriptions.h"
#include "app/playback/StoryChaptersSheet.h"
#include "app/playback/qt/StoryChapterValue.h"
#include "app/playback/qt/StoryCopyPassageValue.h"
#include "app/playback/qt/StoryCopyPhotoValue.h"
#include "app/playback/qt/StoryPassageValue.h"
#include "app/playback/qt/StoryPhotoValue.h"

namespace nolt {

// Holds no copy of the sheet's data: the inline getters read sheet_ afresh at every call, and the
// inline invokables forward to it and return nothing. Control therefore runs from QML into the
// sheet, and results come back only through the properties. A change that is not followed by
// changed() stays invisible to bindings, which go on showing the value they read last.
class StoryChaptersFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.storyChapters.")
    Q_PROPERTY(bool open READ open NOTIFY changed)
    Q_PROPERTY(bool hasMeeting READ hasMeeting NOTIFY changed)
    // "list", "compose" or "sharingCopy".
    Q_PROPERTY(QString face READ face NOTIFY changed)
    Q_PROPERTY(bool exporting READ exporting NOTIFY changed)
    Q_PROPERTY(bool removing READ removing NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString exported READ exported NOTIFY changed)
    Q_PROPERTY(QList<nolt::StoryChapterValue> chapters READ chapters NOTIFY changed)

    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(QString query READ query NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool accepted READ accepted NOTIFY changed)
    Q_PROPERTY(QString editorError READ editorError NOTIFY changed)
    Q_PROPERTY(bool unavailable READ unavailable NOTIFY changed)
    Q_PROPERTY(QString passagesHeading READ passagesHeading NOTIFY changed)
    Q_PROPERTY(QString photosHeading READ photosHeading NOTIFY changed)
    Q_PROPERTY(QList<nolt::StoryPassageValue> passages READ passages NOTIFY changed)
    Q_PROPERTY(bool morePassages READ morePassages NOTIFY changed)
    // Under the list while more passages matched than it shows, stating how many it shows.
    Q_PROPERTY(QString morePassagesNote READ morePassagesNote CONSTANT)
    Q_PROPERTY(QList<nolt::StoryPhotoValue> photos READ photos NOTIFY changed)

    Q_PROPERTY(QString copyNotice READ copyNotice NOTIFY changed)
    Q_PROPERTY(QString copyTitle READ copyTitle NOTIFY changed)
    Q_PROPERTY(QString copyBody READ copyBody NOTIFY changed)
    Q_PROPERTY(QList<nolt::StoryCopyPassageValue> copyPassages READ copyPassages NOTIFY changed)
    Q_PROPERTY(QList<nolt::StoryCopyPhotoValue> copyPhotos READ copyPhotos NOTIFY changed)

public:
    // The sheet is borrowed, not owned. With a parent, QObject ownership applies and the parent
    // deletes the facade. StoryChaptersParts passes none and keeps the facade in a unique_ptr, so
    // giving it a parent there as well would delete it twice.
    StoryChaptersFacade(StoryChaptersSheet& sheet, const MeetingStore& store, QObject* parent = nullptr);

    // True as soon as the state holds a meeting id, whether or not sheet_.meeting() finds a
    // meeting for it. QML has to look at hasMeeting as well before it relies on the meeting's
    // content.
    bool open() const { return sheet_.state.get().meetingID.has_value(); }
    bool hasMeeting() const { return sheet_.meeting() != nullptr; }
    QString face() const;
    // The state keeps an optional here, and for removing too. Only its presence reaches QML as a
    // bool, so a binding can tell that an export is under way but not what the optional holds.
    bool exporting() const { return sheet_.state.get().exporting.has_value(); }
    bool removing() const { return sheet_.state.get().removing.has_value(); }
    QString error() const;
    QString exported() const;
    QList<StoryChapterValue> chapters() const;
    QString title() const;
    QString body() const;
    QString query() const;
    bool busy() const;
    bool accepted() const;
    QString editorError() const;
    bool unavailable() const { return sheet_.hasUnavailable(); }
    QString passagesHeading() const;
    QString photosHeading() const;
    QList<StoryPassageValue> passages() const;
    bool morePassages() const;
    // Declared CONSTANT, so bindings do not follow changes to it. The text must not depend on the
    // sheet's state; morePassages decides when it is shown.
    QString morePassagesNote() const;
    QList<StoryPhotoValue> photos() const;
    QString copyNotice() const;
    QString copyTitle() const;
    QString copyBody() const;
    QList<StoryCopyPassageValue> copyPassages() const;
    QList<StoryCopyPhotoValue> copyPhotos() const;

    Q_INVOKABLE void close() { sheet_.close(); }
    Q_INVOKABLE void newChapter() { sheet_.newChapter(); }
    Q_INVOKABLE void edit(const QString& chapterID);
    Q_INVOKABLE void exportChapter(const QString& chapterID);
    Q_INVOKABLE void askToRemove(const QString& chapterID);
    Q_INVOKABLE void confirmRemoval() { sheet_.confirmRemoval(); }
    Q_INVOKABLE void cancelRemoval() { sheet_.cancelRemoval(); }
    // toStdString() encodes as UTF-8, so title, body and query reach the sheet as UTF-8 bytes. A
    // length or index taken there counts bytes, not the UTF-16 units of the QString.
    Q_INVOKABLE void setTitle(const QString& text) { sheet_.setTitle(text.toStdString()); }
    Q_INVOKABLE void setBody(const QString& text) { sheet_.setBody(text.toStdString()); }
    Q_INVOKABLE void setQuery(const QString& text) { sheet_.setQuery(text.toStdString()); }
    Q_INVOKABLE void choosePassage(const QString& segmentID, bool chosen);
    Q_INVOKABLE void choosePhoto(const QString& attachmentID, bool chosen);
    Q_INVOKABLE void removeUnavailable() { sheet_.removeUnavailable(); }
    // Named for the button's view of it: the call asks the sheet to prepare the sharing copy, and
    // backToEditing() is the way back.
    Q_INVOKABLE void preview() { sheet_.prepareSharingCopy(); }
    Q_INVOKABLE void backToEditing() { sheet_.backToEditing(); }
    Q_INVOKABLE void setAccepted(bool on) { sheet_.setAccepted(on); }
    // Both kinds of save are one call, and the flag alone tells a reviewed chapter from a draft.
    // Neither returns a result, so QML has to read the outcome from the properties.
    Q_INVOKABLE void saveDraft() { sheet_.save(false); }
    Q_INVOKABLE void saveReviewed() { sheet_.save(true); }
    Q_INVOKABLE void closeEditor() { sheet_.closeEditor(); }
    Q_INVOKABLE void listen(const QString& segmentID);

signals:
    // Carries no argument and serves all the notifying properties, so one emission makes every
    // binding on them evaluate again. Getters should stay cheap for that reason.
    void changed();

private:
    // The pointer is borrowed from the sheet. Callers must allow for null and must not keep it
    // across a change of the sheet's state.
    const StoryChaptersSheet::Editor* editor() const;

    StoryChaptersSheet& sheet_;
    // As a member it is destroyed before the QObject base, so the subscriptions do not outlive the
    // object they report to.
    Subscriptions subscriptions_;
};

}  // namespace nolt
