/*
 * Mirrors the question a PromptCenter has up into values QML can read, and carries the person's
 * choice back to that question. An observer on the center swaps in each new question, picks its
 * window and refills the check boxes, then signals. Alerts settle through choose() on current_;
 * panels go through panelToOpen(), which remembers their question in panel_, and then
 * chooseFiles() or dismissPanel(). Settling a question can bring up the next one and so replace
 * current_ in the middle of a call, which is why the settling methods hold a shared_ptr of their
 * own.
 */
#include "app/base/qt/PromptCenterFacade.h"

#include "app/base/qt/QtString.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>

#include "app/base/FilePanels.h"
#include "app/base/PromptCenter.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "platform/desktop/NameFilter.h"

namespace nolt {

namespace {

// These strings are what QML compares against, so a new role needs a case here and a match in the
// views.
QString roleName(PromptButton::Role role) {
    switch (role) {
        case PromptButton::Role::normal: return QStringLiteral("normal");
        case PromptButton::Role::primary: return QStringLiteral("primary");
        case PromptButton::Role::cancel: return QStringLiteral("cancel");
        case PromptButton::Role::destructive: return QStringLiteral("destructive");
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a role is added without a case.
    return QStringLiteral("normal");
}

// Compiling the panel, from where the host loads it when a panel opens, loads every module it
// imports.
QString problemLoadingOwnPanels(QQmlEngine& engine) {
    QStringList reasons;
    // Only compiles the component; nothing is created or shown. An empty error list joins to an
    // empty string, which callers read as "can be loaded".
    const QQmlComponent check(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Nolt/FilePanel.qml")));
    for (const QQmlError& error : check.errors()) reasons.push_back(error.description());
    return reasons.join(QStringLiteral("; "));
}

}  // namespace

PromptCenterFacade::PromptCenterFacade(PromptCenter& center, QObject* parent)
    : QObject(parent), center_(center), current_(center.current().get()) {
    // All state is replaced before either signal goes out, because bindings re-read the getters
    // during the emit and would otherwise mix the old question with the new one. A null question
    // clears the check boxes.
    subscription_ = center.current().observe([this](const std::shared_ptr<PendingQuestion>& question) {
        current_ = question;
        presenter_ = chosenHost();
        toggles_.clear();
        if (question) {
            for (const PromptToggle& toggle : question->prompt().toggles) toggles_.push_back(toggle.on);
        }
        emit currentChanged();
        emit togglesChanged();
    });
    // Takes over the check boxes of a question already up at construction. This appends without
    // clearing, so it relies on toggles_ being empty here. presenter_ stays null until addHost()
    // supplies a window.
    if (current_) {
        for (const PromptToggle& toggle : current_->prompt().toggles) toggles_.push_back(toggle.on);
    }
    if (qGuiApp) {
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
            // Focus moving to a window that is not a host, such as a separate panel window, leaves
            // lastUsed_ as it was.
            if (std::ranges::find(hosts_, QPointer(focused)) != hosts_.end()) lastUsed_ = focused;
        });
    }
}

void PromptCenterFacade::addHost(QWindow* window, bool main) {
    // A window added again is ignored entirely, its main flag included.
    if (!window || std::ranges::find(hosts_, QPointer(window)) != hosts_.end()) return;
    hosts_.emplace_back(window);
    if (main) mainHost_ = window;
    // A window that already has the focus sends no further focus change, so it is recorded here.
    if (window->isActive()) lastUsed_ = window;
    connect(window, &QWindow::visibleChanged, this, [this, window](bool visible) {
        if (visible || window != presenter_ || !current_) return;
        const std::shared_ptr<PendingQuestion> question = current_;
        question->dismiss();
    });
    // A question asked before any window could show it comes up now.
    if (current_ && !presenter_) {
        // Bindings read window() while no host was known, so they need the signal although the
        // question itself is the same.
        presenter_ = chosenHost();
        emit currentChanged();
    }
}

// The main host is taken even while hidden; only the last used one must be visible. With main
// window M and second window S, S focused last gives S, and once S is hidden the result is M.
QWindow* PromptCenterFacade::chosenHost() const {
    if (lastUsed_ && lastUsed_->isVisible()) return lastUsed_;
    if (mainHost_) return mainHost_;
    return hosts_.empty() ? nullptr : hosts_.front().data();
}

PromptCenterFacade::~PromptCenterFacade() = default;

QString PromptCenterFacade::kind() const {
    if (!current_) return {};
    switch (current_->prompt().kind) {
        case Prompt::Kind::alert: return QStringLiteral("alert");
        case Prompt::Kind::openFile: return QStringLiteral("openFile");
        case Prompt::Kind::openFiles: return QStringLiteral("openFiles");
        case Prompt::Kind::openItems: return QStringLiteral("openItems");
        case Prompt::Kind::saveFile: return QStringLiteral("saveFile");
        case Prompt::Kind::chooseFolder: return QStringLiteral("chooseFolder");
    }
    return {};
}

QString PromptCenterFacade::title() const { return current_ ? qtString(current_->prompt().title) : QString(); }
QString PromptCenterFacade::message() const { return current_ ? qtString(current_->prompt().message) : QString(); }

QStringList PromptCenterFacade::buttonLabels() const {
    QStringList labels;
    if (current_) {
        for (const PromptButton& button : current_->prompt().buttons) labels.push_back(qtString(button.label));
    }
    return labels;
}

QStringList PromptCenterFacade::buttonRoles() const {
    QStringList roles;
    if (current_) {
        for (const PromptButton& button : current_->prompt().buttons) roles.push_back(roleName(button.role));
    }
    return roles;
}

QStringList PromptCenterFacade::toggleLabels() const {
    QStringList labels;
    if (current_) {
        for (const PromptToggle& toggle : current_->prompt().toggles) labels.push_back(qtString(toggle.label));
    }
    return labels;
}

// Read from toggles_, not from the prompt, which holds only the initial states.
QList<bool> PromptCenterFacade::toggleStates() const { return QList<bool>(toggles_.begin(), toggles_.end()); }

void PromptCenterFacade::setToggle(int index, bool on) {
    // The negative test comes before the cast, which would turn -1 into a huge index. An unchanged
    // value emits nothing, so a check box bound both ways does not loop.
    if (index < 0 || static_cast<std::size_t>(index) >= toggles_.size() || toggles_[index] == on) return;
    toggles_[index] = on;
    emit togglesChanged();
}

QString PromptCenterFacade::directory() const {
    return current_ ? QString::fromStdString(current_->prompt().directory.string()) : QString();
}

QString PromptCenterFacade::suggestedName() const {
    return current_ ? qtString(current_->prompt().suggestedName) : QString();
}

QStringList PromptCenterFacade::nameFilters() const {
    QStringList filters;
    if (current_) {
        for (const std::string& filter : current_->prompt().nameFilters) filters.push_back(qtString(filter));
    }
    return filters;
}

QString PromptCenterFacade::panelToOpen() {
    if (!current_) return {};
    const Prompt::Kind kind = current_->prompt().kind;
    if (kind == Prompt::Kind::alert) return {};
    // Checked before panel_ is set: when the panel cannot be loaded, panel_ keeps its earlier
    // value and the question is dismissed here.
    if (const QString& problem = ownPanelProblem(); !problem.isEmpty()) {
        DiagnosticLog::event(DiagnosticCategory::app, "filePanel.own.unavailable", DiagnosticLevel::error);
        const std::shared_ptr<PendingQuestion> question = current_;
        // Nobody awaits the alert: the center keeps it until it is closed.
        center_.show(Question<std::size_t>(FilePanels::ownPanelFailure(problem.toStdString()), 0).pending());
        question->dismiss();
        return {};
    }
    // From here on the panel's answer goes to this question, even if current_ has moved on by
    // then. The weak pointer does not keep a settled question alive.
    panel_ = current_;
    return kind == Prompt::Kind::chooseFolder ? QStringLiteral("folder") : QStringLiteral("file");
}

const QString& PromptCenterFacade::ownPanelProblem() {
    // The first result is kept for the facade's life, whether it is a problem or an empty string,
    // so later panels do not compile the check again.
    if (!ownPanelProblem_) {
        auto* engine = qobject_cast<QQmlEngine*>(qjsEngine(this));
        ownPanelProblem_ = engine ? problemLoadingOwnPanels(*engine) : QStringLiteral("no QML engine shows the app");
    }
    return *ownPanelProblem_;
}

QString PromptCenterFacade::resolvedPath(const QString& typed, const QString& folder) const {
    QString path = typed;
    // Replaces only the tilde, so the slash after it stays. A form such as "~name" is not expanded
    // and counts as relative.
    if (path == QStringLiteral("~") || path.startsWith(QStringLiteral("~/"))) path.replace(0, 1, QDir::homePath());
    // With folder "/home/a", "../b/c.txt" becomes "/home/a/../b/c.txt" and is cleaned to
    // "/home/b/c.txt". Empty text gives the folder itself. The folder must be absolute for the
    // result to be.
    if (!QDir::isAbsolutePath(path)) path = folder + QLatin1Char('/') + path;
    return QDir::cleanPath(path);
}

QString PromptCenterFacade::entryKind(const QString& path) const {
    // QFileInfo follows symbolic links: a link to a folder is a "folder", and a link whose target
    // is gone counts as nothing there.
    const QFileInfo entry(path);
    if (entry.isDir()) return QStringLiteral("folder");
    return entry.exists() ? QStringLiteral("file") : QString();
}

void PromptCenterFacade::choose(int index) {
    if (!current_ || index < 0 || static_cast<std::size_t>(index) >= current_->prompt().buttons.size()) return;
    // Keeps the question alive while it settles and the next one comes up.
    const std::shared_ptr<PendingQuestion> question = current_;
    // The form of the answer depends on the prompt: a bare index without check boxes, a
    // PromptChoice with index and states when there are some.
    if (question->prompt().toggles.empty()) {
        question->answer(static_cast<std::size_t>(index));
    } else {
        question->answer(PromptChoice{static_cast<std::size_t>(index), toggles_});
    }
}

void PromptCenterFacade::chooseFiles(const QList<QUrl>& files, int filter) {
    // Keeps the question alive while it settles and the next one comes up.
    const std::shared_ptr<PendingQuestion> question = panel_.lock();
    if (!question) return;
    std::vector<std::filesystem::path> paths;
    for (const QUrl& file : files) {
        // URLs that are not local files are dropped; if none remain, the question is dismissed
        // below.
        if (file.isLocalFile()) paths.emplace_back(file.toLocalFile().toStdString());
    }
    const Prompt& asked = question->prompt();
    if (asked.kind == Prompt::Kind::saveFile && !asked.nameFilters.empty() && !paths.empty()) {
        // With three filters, 0 to 2 pick their own filter, while -1 or 3 falls back to the first.
        const bool known = filter >= 0 && static_cast<std::size_t>(filter) < asked.nameFilters.size();
        paths.front() = NameFilter::parse(asked.nameFilters[known ? filter : 0]).savedPath(paths.front());
    }
    // An empty choice or a refused answer ends as a dismissal, so the asking task is not left
    // waiting.
    if (paths.empty() || !question->answer(std::move(paths))) question->dismiss();
}

void PromptCenterFacade::dismissPanel() {
    if (const std::shared_ptr<PendingQuestion> question = panel_.lock()) question->dismiss();
}

void PromptCenterFacade::dismiss() {
    if (!current_) return;
    // current_ may be reset by the observer during dismiss(), so this copy keeps the object alive
    // until the call returns.
    const std::shared_ptr<PendingQuestion> question = current_;
    question->dismiss();
}

}  // namespace nolt
