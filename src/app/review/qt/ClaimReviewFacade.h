// The statement review sheet's QML face (App.claimReview): whether it is open, the header's
// counter and progress, the statement under review with its hints and passage, the controls'
// titles and enabling, the summary with its counts and recap, and every action of the sheet.
// Every property changes with changed().
//
// Threads: the main thread. The sheet must outlive the facade.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/base/Subscriptions.h"
#include "app/review/ClaimReviewSheet.h"

namespace nolt {

// Bridges the sheet to QML by delegation: getters read the sheet as it is now, and invokables pass
// the person's action on. Results come back through changed() and not as return values: confirm()
// returns nothing, and what it alters is seen when QML reads the properties again.
class ClaimReviewFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.claimReview.")
    Q_PROPERTY(bool open READ open NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool hasMeeting READ hasMeeting NOTIFY changed)
    Q_PROPERTY(QString meetingID READ meetingID NOTIFY changed)
    Q_PROPERTY(QString counter READ counter NOTIFY changed)
    Q_PROPERTY(QString progressName READ progressName NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(bool complete READ complete NOTIFY changed)
    Q_PROPERTY(QString kindLabel READ kindLabel NOTIFY changed)
    Q_PROPERTY(bool edited READ edited NOTIFY changed)
    Q_PROPERTY(QString outcomeLabel READ outcomeLabel NOTIFY changed)
    Q_PROPERTY(QString statement READ statement NOTIFY changed)
    Q_PROPERTY(QString quoteHint READ quoteHint NOTIFY changed)
    Q_PROPERTY(QString hedgeHint READ hedgeHint NOTIFY changed)
    Q_PROPERTY(bool hasPassage READ hasPassage NOTIFY changed)
    Q_PROPERTY(QString noPassageText READ noPassageText CONSTANT)
    Q_PROPERTY(QString passageHeading READ passageHeading NOTIFY changed)
    Q_PROPERTY(QString passageText READ passageText NOTIFY changed)
    Q_PROPERTY(bool passagePlaying READ passagePlaying NOTIFY changed)
    Q_PROPERTY(bool canTryAnother READ canTryAnother NOTIFY changed)
    Q_PROPERTY(QString confirmTitle READ confirmTitle NOTIFY changed)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY changed)
    Q_PROPERTY(QString confirmHelp READ confirmHelp NOTIFY changed)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY changed)
    Q_PROPERTY(bool editing READ editing NOTIFY changed)
    Q_PROPERTY(QString editText READ editText WRITE setEditText NOTIFY changed)
    Q_PROPERTY(bool canSaveEdit READ canSaveEdit NOTIFY changed)
    Q_PROPERTY(QString editHint READ editHint CONSTANT)
    Q_PROPERTY(bool choosingUnsupported READ choosingUnsupported NOTIFY changed)
    Q_PROPERTY(bool autoPlay READ autoPlay WRITE setAutoPlay NOTIFY changed)
    Q_PROPERTY(QString keyHint READ keyHint CONSTANT)
    Q_PROPERTY(QString summaryHeading READ summaryHeading NOTIFY changed)
    Q_PROPERTY(bool hasItems READ hasItems NOTIFY changed)
    Q_PROPERTY(int confirmedCount READ confirmedCount NOTIFY changed)
    Q_PROPERTY(int editedCount READ editedCount NOTIFY changed)
    Q_PROPERTY(int notSupportedCount READ notSupportedCount NOTIFY changed)
    Q_PROPERTY(int skippedCount READ skippedCount NOTIFY changed)
    Q_PROPERTY(QString alsoReviewTitle READ alsoReviewTitle NOTIFY changed)
    Q_PROPERTY(bool includeUnverified READ includeUnverified WRITE setIncludeUnverified NOTIFY changed)
    Q_PROPERTY(bool copied READ copied NOTIFY changed)
    Q_PROPERTY(QString recap READ recap NOTIFY changed)

public:
    // Keeps a reference and takes no ownership of the sheet; parent is the usual Qt owner, which
    // deletes the facade along with itself.
    explicit ClaimReviewFacade(ClaimReviewSheet& sheet, QObject* parent = nullptr);

    bool open() const { return sheet_.open(); }
    QString title() const;
    // Tests the pointer from meeting(), whereas meetingID() reads the id in the state: a non-empty
    // id alone does not make this true.
    bool hasMeeting() const { return sheet_.meeting() != nullptr; }
    QString meetingID() const;
    QString counter() const;
    QString progressName() const;
    double progress() const { return sheet_.progress(); }
    // A meeting without a current statement counts as complete, whether its queue was worked
    // through or held nothing; hasItems() tells these two apart. Without the first test, a sheet
    // that has no meeting could pass as complete.
    bool complete() const { return hasMeeting() && sheet_.current() == nullptr; }
    QString kindLabel() const;
    bool edited() const;
    QString outcomeLabel() const;
    QString statement() const;
    QString quoteHint() const;
    QString hedgeHint() const;
    // Tests the same optional that passageText() quotes, so while this is true that text is not
    // empty: it holds at least the two quote marks.
    bool hasPassage() const { return sheet_.currentPassage().has_value(); }
    QString noPassageText() const;
    QString passageHeading() const;
    QString passageText() const;
    bool passagePlaying() const { return sheet_.passagePlaying(); }
    // Trying another match needs something to switch to: 0 or 1 suggestions give false, 2 give
    // true.
    bool canTryAnother() const { return sheet_.suggestions().size() >= 2; }
    QString confirmTitle() const;
    bool canConfirm() const { return sheet_.canConfirm(); }
    QString confirmHelp() const;
    // False at position 0, where nothing lies before the current statement, and true from position
    // 1 on.
    bool canGoBack() const { return sheet_.state.get().queue.position >= 1; }
    bool editing() const { return sheet_.state.get().editing; }
    QString editText() const;
    // The WRITE side of editText. The typed text goes to the sheet as it changes, which is why
    // saveEdit() takes no argument.
    void setEditText(const QString& text);
    bool canSaveEdit() const;
    QString editHint() const;
    bool choosingUnsupported() const { return sheet_.state.get().choosingUnsupported; }
    bool autoPlay() const { return sheet_.autoPlay.get(); }
    // Sets the published value directly, since autoPlay sits beside the sheet's state and not in
    // it; setIncludeUnverified() goes through a method of the sheet instead.
    void setAutoPlay(bool on) { sheet_.autoPlay.set(on); }
    QString keyHint() const;
    QString summaryHeading() const;
    // Looks at the whole queue and not at the position in it, so it does not tell whether
    // statements remain to be reviewed.
    bool hasItems() const { return !sheet_.state.get().queue.items.empty(); }
    // The four counts ask the queue for its summary anew at each read, so they match the queue as
    // it is at that moment and need no refresh here.
    int confirmedCount() const { return sheet_.state.get().queue.summary().confirmed; }
    int editedCount() const { return sheet_.state.get().queue.summary().edited; }
    int notSupportedCount() const { return sheet_.state.get().queue.summary().notSupported; }
    int skippedCount() const { return sheet_.state.get().queue.summary().skipped; }
    QString alsoReviewTitle() const;
    bool includeUnverified() const { return sheet_.state.get().includeUnverified; }
    void setIncludeUnverified(bool include) { sheet_.setIncludeUnverified(include); }
    bool copied() const { return sheet_.state.get().copied; }
    QString recap() const;

    // The actions from here on forward without asking canConfirm(), canGoBack() and the like;
    // those getters are there for QML to enable its controls.
    Q_INVOKABLE void playPassage() { sheet_.playPassage(); }
    Q_INVOKABLE void tryAnotherMatch() { sheet_.tryAnotherMatch(); }
    Q_INVOKABLE void confirm() { sheet_.confirm(); }
    Q_INVOKABLE void skip() { sheet_.skip(); }
    Q_INVOKABLE void goBack() { sheet_.goBack(); }
    // The argument is the wanted state and not a toggle, so sending the same value twice asks for
    // the same thing.
    Q_INVOKABLE void chooseNotSupported(bool choosing) { sheet_.chooseNotSupported(choosing); }
    Q_INVOKABLE void markNotSupported(bool remove) { sheet_.markNotSupported(remove); }
    Q_INVOKABLE void startEdit() { sheet_.startEdit(); }
    Q_INVOKABLE void cancelEdit() { sheet_.cancelEdit(); }
    Q_INVOKABLE void saveEdit() { sheet_.saveEdit(); }
    Q_INVOKABLE void alsoReviewNotes() { sheet_.alsoReviewNotes(); }
    Q_INVOKABLE void copyRecap() { sheet_.copyRecap(); }
    Q_INVOKABLE void done() { sheet_.done(); }

signals:
    // One signal serves all the properties that can change, so a single change makes QML evaluate
    // again whatever it has bound to them. Getters should therefore stay cheap and free of side
    // effects.
    void changed();

private:
    ClaimReviewSheet& sheet_;
    // Destroyed before the QObject base, as members are, so the facade's hold on the callback ends
    // while the object can still emit changed().
    Subscriptions subscriptions_;
};

}  // namespace nolt
