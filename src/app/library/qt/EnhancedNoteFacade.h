// One enhanced note view's QML face, made by App.library.createNoteView() for each view and
// owned by it: the rows of the meeting's AI notes (NoteRowListModel), the selected statement
// (the window's selectedNoteClaimKey) and its passage tray, and the keys, clicks and tray
// buttons, which reach the window's note actions. It keeps the view's own render cache.
//
// Threads: the main thread. The window must outlive it.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "app/base/Subscriptions.h"
#include "app/base/qt/KeyedListModel.h"
#include "app/library/EnhancedNote.h"
#include "app/library/MainWindow.h"

namespace nolt {

struct NoteRowKey {
    const std::string& operator()(const EnhancedNote::Row& row) const { return row.id; }
};

class NoteRowListModel : public KeyedListModel<EnhancedNote::Row, NoteRowKey> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through an enhanced note view.")

public:
    enum Role {
        rowIDRole = Qt::UserRole + 1,
        kindRole,
        levelRole,
        markerRole,
        indentRole,
        tableRole,
        tableHeaderRole,
        textRole,
        cellsRole,
        claimKeyRole,
        stateRole,
        symbolRole,
        helpRole,
        selectedRole,
        accessibleLabelRole,
        noteRole
    };
    using KeyedListModel::KeyedListModel;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant value(const EnhancedNote::Row& row, int role) const override;
};

class EnhancedNoteFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by App.library.createNoteView().")
    Q_PROPERTY(QString meetingID READ meetingID WRITE setMeetingID NOTIFY changed)
    Q_PROPERTY(nolt::NoteRowListModel* rows READ rows CONSTANT)
    Q_PROPERTY(QString selectedKey READ selectedKey NOTIFY changed)
    // The tray of the selected statement; hasTray is false without one.
    Q_PROPERTY(bool hasTray READ hasTray NOTIFY changed)
    Q_PROPERTY(QString quoteHint READ quoteHint NOTIFY changed)
    Q_PROPERTY(bool hasPassage READ hasPassage NOTIFY changed)
    Q_PROPERTY(QString noPassageText READ noPassageText NOTIFY changed)
    Q_PROPERTY(bool choosePassageEnabled READ choosePassageEnabled NOTIFY changed)
    Q_PROPERTY(bool passageConfirmed READ passageConfirmed NOTIFY changed)
    Q_PROPERTY(bool playing READ playing NOTIFY changed)
    Q_PROPERTY(QString playLabel READ playLabel NOTIFY changed)
    Q_PROPERTY(QString playHelp READ playHelp NOTIFY changed)
    Q_PROPERTY(QString passageHeading READ passageHeading NOTIFY changed)
    Q_PROPERTY(QString passageText READ passageText NOTIFY changed)
    Q_PROPERTY(QString hedgeHint READ hedgeHint NOTIFY changed)
    Q_PROPERTY(bool confirmEnabled READ confirmEnabled NOTIFY changed)
    Q_PROPERTY(QString confirmHelp READ confirmHelp NOTIFY changed)
    Q_PROPERTY(bool playItFirst READ playItFirst NOTIFY changed)
    // The actions each statement offers assistive technology besides its press.
    Q_PROPERTY(QStringList statementActions READ statementActions CONSTANT)

public:
    explicit EnhancedNoteFacade(MainWindow& window, QObject* parent = nullptr);

    QString meetingID() const;
    void setMeetingID(const QString& id);
    NoteRowListModel* rows() { return &rows_; }
    QString selectedKey() const;
    bool hasTray() const { return tray_.has_value(); }
    QString quoteHint() const;
    bool hasPassage() const { return tray_ && tray_->passage; }
    QString noPassageText() const;
    bool choosePassageEnabled() const { return tray_ && tray_->choosePassageEnabled; }
    bool passageConfirmed() const { return hasPassage() && tray_->passage->isConfirmed; }
    bool playing() const { return tray_ && tray_->playing; }
    QString playLabel() const;
    QString playHelp() const;
    QString passageHeading() const;
    QString passageText() const;
    QString hedgeHint() const;
    bool confirmEnabled() const { return tray_ && tray_->confirmEnabled; }
    QString confirmHelp() const;
    bool playItFirst() const { return tray_ && tray_->playItFirst; }
    QStringList statementActions() const;

    // A click on a statement: selects it, or clears the selection when it was selected.
    Q_INVOKABLE void toggle(const QString& claimKey);
    // The arrow keys: the index of the row to bring into view, -1 when nothing moved.
    Q_INVOKABLE int moveSelection(int delta);
    // Space plays the selected statement's passage; Return confirms a played suggestion and
    // Escape clears the selection. Each says whether it used the key.
    Q_INVOKABLE void space();
    Q_INVOKABLE bool returnKey();
    Q_INVOKABLE bool escapeKey();
    // The tray's buttons, for the selected statement; the accessibility actions for `claimKey`.
    Q_INVOKABLE void play();
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void chooseAnother();
    Q_INVOKABLE void showSource();
    Q_INVOKABLE void exportClip();
    Q_INVOKABLE void removeConfirmation();
    Q_INVOKABLE void playPassageOf(const QString& claimKey);
    Q_INVOKABLE void chooseAnotherFor(const QString& claimKey);
    // One of statementActions performed on the statement `claimKey`.
    Q_INVOKABLE void performStatementAction(const QString& claimKey, const QString& action);

signals:
    void changed();

private:
    void refresh();
    const Meeting* meeting() const;

    MainWindow& window_;
    std::optional<UUID> meetingID_;
    EnhancedNote note_;
    NoteRowListModel rows_;
    std::optional<EnhancedNote::Tray> tray_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
