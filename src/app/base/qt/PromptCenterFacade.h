// The QML face of the prompt center: the question on screen (an alert's title, message and
// buttons, or a file panel's kind, folder, suggested name and filters) and the ways to settle
// it. Every property changes together, with currentChanged(), when the next question comes up.
// Before a view opens the app's own file or folder panel it asks panelToOpen(): the panel is
// loaded on demand, and needs a QML module that a system may lack.
//
// Each window that can show questions adds itself as a host; a question shows over the host the
// person used last (the last to have the keyboard focus) while it is shown, else over the main
// window's host, as a desktop shows a dialog over the window it was asked from. A host window
// hidden while its question is up takes the question with it (the asking task's fallback).
// Main thread.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/base/Subscription.h"

namespace nolt {

class PendingQuestion;
class PromptCenter;

class PromptCenterFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.prompts.")
    Q_PROPERTY(bool active READ active NOTIFY currentChanged)
    // "alert", "openFile", "openFiles", "openItems", "saveFile" or "chooseFolder"; empty when none.
    Q_PROPERTY(QString kind READ kind NOTIFY currentChanged)
    Q_PROPERTY(QString title READ title NOTIFY currentChanged)
    Q_PROPERTY(QString message READ message NOTIFY currentChanged)
    Q_PROPERTY(QStringList buttonLabels READ buttonLabels NOTIFY currentChanged)
    // Per button: "normal", "primary" (Return), "cancel" (Escape) or "destructive".
    Q_PROPERTY(QStringList buttonRoles READ buttonRoles NOTIFY currentChanged)
    // An alert's check boxes, and whether each is checked now.
    Q_PROPERTY(QStringList toggleLabels READ toggleLabels NOTIFY currentChanged)
    Q_PROPERTY(QList<bool> toggleStates READ toggleStates NOTIFY togglesChanged)
    // The folder a panel opens in, as a local path.
    Q_PROPERTY(QString directory READ directory NOTIFY currentChanged)
    Q_PROPERTY(QString suggestedName READ suggestedName NOTIFY currentChanged)
    Q_PROPERTY(QStringList nameFilters READ nameFilters NOTIFY currentChanged)
    // The window that shows the current question; none while no host window is known.
    Q_PROPERTY(QWindow* window READ window NOTIFY currentChanged)

public:
    // `center` must outlive the facade.
    explicit PromptCenterFacade(PromptCenter& center, QObject* parent = nullptr);
    ~PromptCenterFacade() override;

    bool active() const { return current_ != nullptr; }
    QString kind() const;
    QString title() const;
    QString message() const;
    QStringList buttonLabels() const;
    QStringList buttonRoles() const;
    QStringList toggleLabels() const;
    QList<bool> toggleStates() const;
    QString directory() const;
    QString suggestedName() const;
    QStringList nameFilters() const;
    QWindow* window() const { return presenter_; }

    // `window` shows questions from now on; `main` marks the main window's host, which shows
    // them when no other host window was used last. Adding a window again changes nothing.
    Q_INVOKABLE void addHost(QWindow* window, bool main);

    // "file" or "folder": the app's own panel to open for the current question; empty for an
    // alert, no question, or a panel that cannot be loaded in the calling view's engine. Then
    // the question answers nothing and an alert says why.
    Q_INVOKABLE QString panelToOpen();
    // The alert's button at `index` was chosen.
    Q_INVOKABLE void choose(int index);
    // The alert's check box at `index` was checked or cleared.
    Q_INVOKABLE void setToggle(int index, bool on);
    // The panel last opened (panelToOpen()) chose these files or this folder (local file URLs),
    // or was closed without a choice; nothing when its question was settled already (its task
    // stopped), so that a panel closed late never answers the next question. A save panel's name
    // takes the extension of the name filter at `filter` (the first when out of range) where it
    // has none of that filter's (NameFilter::savedPath).
    Q_INVOKABLE void chooseFiles(const QList<QUrl>& files, int filter = -1);
    // For the panel: what the person typed (absolute, "~/…", or relative to the folder shown,
    // with "." and "..") as a clean absolute path; and whether a path is a "folder", a "file"
    // or nothing there ("").
    Q_INVOKABLE QString resolvedPath(const QString& typed, const QString& folder) const;
    Q_INVOKABLE QString entryKind(const QString& path) const;
    Q_INVOKABLE void dismissPanel();
    // The current question was closed without a choice: the asking task gets its fallback.
    Q_INVOKABLE void dismiss();

signals:
    void currentChanged();
    void togglesChanged();

private:
    // Why Qt's own panels cannot be loaded; empty when they can. Checked once.
    const QString& ownPanelProblem();
    // The host for a question coming up now.
    QWindow* chosenHost() const;

    PromptCenter& center_;
    std::shared_ptr<PendingQuestion> current_;
    // The current alert's check boxes as the person left them.
    std::vector<bool> toggles_;
    std::optional<QString> ownPanelProblem_;
    // The question of the panel last opened.
    std::weak_ptr<PendingQuestion> panel_;
    Subscription subscription_;
    std::vector<QPointer<QWindow>> hosts_;
    QPointer<QWindow> mainHost_;
    QPointer<QWindow> lastUsed_;
    QPointer<QWindow> presenter_;
};

}  // namespace nolt
