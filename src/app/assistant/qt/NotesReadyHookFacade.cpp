/*
 * Shows the notes-ready script settings to QML: the switch, the picker and the last run. The hook
 * holds the saved choice and the run state, while this object keeps only the list of scripts from
 * the latest scan. Running and outcome arrive through subscriptions; changes to the switch, the
 * choice and the list are announced by hand after each is stored.
 */
#include "app/assistant/qt/NotesReadyHookFacade.h"

#include <QUrl>

#include <algorithm>

#include "app/assistant/NotesReadyHook.h"
#include "core/text/DateFormatter.h"
#include "platform/desktop/Desktop.h"

namespace nolt {

// The scripts are looked up at once only if the hook is on; otherwise that waits until it is
// switched on or refreshed.
NotesReadyHookFacade::NotesReadyHookFacade(NotesReadyHook& hook, MainLoop& loop, Desktop& desktop, QObject* parent)
    : QObject(parent), hook_(hook), desktop_(desktop), tasks_(loop) {
    auto notify = [this] { emit changed(); };
    subscriptions_ += hook_.running().observe(notify);
    subscriptions_ += hook_.lastOutcome().observe(notify);
    if (hook_.enabled()) refresh();
}

bool NotesReadyHookFacade::enabled() const { return hook_.enabled(); }

void NotesReadyHookFacade::setEnabled(bool on) {
    if (on == hook_.enabled()) return;
    hook_.setEnabled(on);
    emit changed();
    if (on) refresh();
}

// A saved script that the scan did not find, or has not found yet, is put first so the picker can
// still show it. With a.sh and b.sh available and c.sh saved, the list is c.sh, a.sh, b.sh.
std::vector<std::string> NotesReadyHookFacade::offered() const {
    std::vector<std::string> names = available_;
    const std::string saved = hook_.name();
    if (!saved.empty() && std::ranges::find(names, saved) == names.end()) names.insert(names.begin(), saved);
    return names;
}

QStringList NotesReadyHookFacade::choices() const {
    QStringList names{QStringLiteral("Choose a script\u2026")};
    for (const std::string& name : offered()) names << QString::fromStdString(name);
    return names;
}

// Row 0 is the "Choose a script" prompt, so a script's row is its position plus one: b.sh, second
// in the list, is row 2. No saved name gives row 0.
int NotesReadyHookFacade::choiceIndex() const {
    const std::vector<std::string> names = offered();
    const auto found = std::ranges::find(names, hook_.name());
    return hook_.name().empty() || found == names.end() ? 0 : static_cast<int>(found - names.begin()) + 1;
}

// The reverse of choiceIndex(): row 2 takes names[1], and row 0 clears the saved name. An index
// equal to the size is valid because of the prompt row.
void NotesReadyHookFacade::setChoiceIndex(int index) {
    const std::vector<std::string> names = offered();
    if (index < 0 || index > static_cast<int>(names.size())) return;
    hook_.setName(index == 0 ? std::string() : names[static_cast<std::size_t>(index - 1)]);
    emit changed();
}

// Empty when there are scripts to choose from. loaded_ is never reset, so "Loading" shows only
// until the first scan ends; later ones keep the old list meanwhile.
QString NotesReadyHookFacade::status() const {
    if (!loaded_) return QStringLiteral("Loading your scripts\u2026");
    if (available_.empty()) {
        return QStringLiteral("No scripts found. Put an executable script in the hooks folder, then refresh.");
    }
    return {};
}

// Empty until there has been an outcome; the hook's message is added only for a failed run.
QString NotesReadyHookFacade::lastRun() const {
    const std::optional<NotesReadyHook::Outcome>& outcome = hook_.lastOutcome().get();
    if (!outcome) return {};
    const QString time =
        QString::fromStdString(DateFormatter::forUse(DateFormatter::Use::dayAndTime).format(outcome->at));
    if (outcome->succeeded) return QStringLiteral("Last run ") + time + QStringLiteral(": finished.");
    return QStringLiteral("Last run ") + time + QStringLiteral(" failed: ") + QString::fromStdString(outcome->message);
}

bool NotesReadyHookFacade::lastRunFailed() const {
    return hook_.lastOutcome().get() && !hook_.lastOutcome().get()->succeeded;
}

bool NotesReadyHookFacade::running() const { return hook_.running().get(); }

QString NotesReadyHookFacade::folder() const { return QString::fromStdString(hook_.folder().string()); }

// Returns at once. The list is replaced as a whole when the scan ends, and loaded_ is set before
// the signal so that status() and the picker change together.
void NotesReadyHookFacade::refresh() {
    tasks_.spawn([this]() -> Task<void> {
        std::vector<std::string> names = co_await hook_.available();
        available_ = std::move(names);
        loaded_ = true;
        emit changed();
    });
}

// The folder is made first, so that there is something to open before any script has been added.
void NotesReadyHookFacade::openFolder() {
    hook_.makeFolder();
    (void)desktop_.open(QUrl::fromLocalFile(folder()).toString().toStdString());
}

}  // namespace nolt
