// The rewrite sheet's QML face (App.noteRewrite): whether it is open, the original note, the
// request, the proposal and its state, the derived captions, and the sheet's buttons. A
// preview takes the Original view's selection in UTF-16 code units, snapped to whole
// characters before it reaches the model. Every property changes with changed().
//
// Threads: the main thread. The sheet must outlive the facade.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/base/Subscriptions.h"
#include "app/review/NoteRewriteSheet.h"

namespace nolt {

class NoteRewriteFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.noteRewrite.")
    Q_PROPERTY(bool open READ open NOTIFY changed)
    Q_PROPERTY(QString original READ original NOTIFY changed)
    Q_PROPERTY(QString request READ request WRITE setRequest NOTIFY changed)
    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(bool hasProposal READ hasProposal NOTIFY changed)
    Q_PROPERTY(QString replacement READ replacement WRITE setReplacement NOTIFY changed)
    Q_PROPERTY(bool accepted READ accepted NOTIFY changed)
    // Empty while there is nothing to report.
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool canPreview READ canPreview NOTIFY changed)
    Q_PROPERTY(bool canAccept READ canAccept NOTIFY changed)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY changed)
    Q_PROPERTY(bool refusesProposal READ refusesProposal NOTIFY changed)
    Q_PROPERTY(QString providerNotice READ providerNotice NOTIFY changed)
    // Empty without a proposal.
    Q_PROPERTY(QString replaceCaption READ replaceCaption NOTIFY changed)

public:
    explicit NoteRewriteFacade(NoteRewriteSheet& sheet, QObject* parent = nullptr);

    bool open() const { return sheet_.open(); }
    QString original() const;
    QString request() const;
    void setRequest(const QString& text);
    bool running() const;
    bool hasProposal() const;
    QString replacement() const;
    void setReplacement(const QString& text);
    bool accepted() const;
    QString error() const;
    bool canPreview() const { return sheet_.canPreview(); }
    bool canAccept() const;
    bool canUndo() const;
    bool refusesProposal() const { return sheet_.refusesProposal(); }
    QString providerNotice() const;
    QString replaceCaption() const;

    // `selectionStart`, `selectionEnd`: the Original view's selection; equal for none.
    Q_INVOKABLE void preview(int selectionStart, int selectionEnd);
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void accept();
    Q_INVOKABLE void undo();
    Q_INVOKABLE void close() { sheet_.close(); }

signals:
    void changed();

private:
    NoteRewriteSheet& sheet_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
