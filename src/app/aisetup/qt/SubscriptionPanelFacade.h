// The QML face of the subscription panel: the introduction, one row per subscription tool
// (Claude Code, then Codex) with its sign-in state, guidance and commands, the warning shown
// while transcription uploads audio, the Codex notice, the command copied last (kept here, as
// the chooser remakes its rows on every change, and cleared each time the panel opens), and
// the actions: check again, use a tool for notes, copy a command, open a tool's install guide. It runs no tool itself;
// the sign-ins come from the AI setup model's checks. Main thread; the model must outlive it.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/aisetup/qt/SubscriptionRowValue.h"
#include "app/base/Subscriptions.h"

namespace nolt {

class AISetupModel;
class Desktop;

class SubscriptionPanelFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through the AI setup's subscriptions.")
    Q_PROPERTY(QString introduction READ introduction CONSTANT)
    Q_PROPERTY(QList<nolt::SubscriptionRowValue> rows READ rows NOTIFY changed)
    Q_PROPERTY(QString transcriptionWarning READ transcriptionWarning NOTIFY changed)
    Q_PROPERTY(QString codexNotice READ codexNotice CONSTANT)
    Q_PROPERTY(QString writingText READ writingText CONSTANT)
    Q_PROPERTY(QString useText READ useText CONSTANT)
    Q_PROPERTY(QString checkAgainText READ checkAgainText CONSTANT)
    Q_PROPERTY(QString installGuideText READ installGuideText CONSTANT)
    Q_PROPERTY(QString copyText READ copyText CONSTANT)
    Q_PROPERTY(QString copiedText READ copiedText CONSTANT)
    Q_PROPERTY(QString copied READ copied NOTIFY changed)

public:
    // `desktop` takes the copied commands and opens the install guides in the browser.
    SubscriptionPanelFacade(AISetupModel& model, Desktop& desktop, QObject* parent = nullptr);

    QString introduction() const;
    QList<SubscriptionRowValue> rows() const;
    // Empty unless the transcription choice uploads audio.
    QString transcriptionWarning() const;
    QString codexNotice() const;
    QString writingText() const { return QStringLiteral("Writing your notes"); }
    QString useText() const { return QStringLiteral("Use for notes"); }
    QString checkAgainText() const { return QStringLiteral("Check again"); }
    QString installGuideText() const { return QStringLiteral("Install guide"); }
    QString copyText() const { return QStringLiteral("Copy"); }
    QString copiedText() const { return QStringLiteral("Copied"); }
    QString copied() const { return copied_; }

    Q_INVOKABLE void checkAgain();
    // The tool of the row at `index` writes the notes; nothing unless it is signed in.
    Q_INVOKABLE void use(int index);
    // Puts `command` on the clipboard as plain text; it reads "Copied" until the next copy.
    Q_INVOKABLE void copy(const QString& command);
    // The panel opened: every command reads "Copy" again.
    void opened();
    Q_INVOKABLE void openInstallGuide(int index);

signals:
    void changed();

private:
    AISetupModel& model_;
    Desktop& desktop_;
    QString copied_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
