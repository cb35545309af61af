/*
 * Presents the state of a library backup or restore to a Qt interface as finished strings, flags
 * and a fraction. The getters read the published values afresh at each call, so there is no copy
 * here to keep in step. One changed() signal serves all of them: whoever receives it has to read
 * every value again. Commands are passed straight on to the controller.
 */
#include "LibraryBackupFacade.h"

#include "app/store/LibraryBackupController.h"
#include "app/store/LibraryBackupTexts.h"
#include "core/text/Locales.h"

namespace nolt {

LibraryBackupFacade::LibraryBackupFacade(LibraryBackupController& controller, const Published<MeetingList>& meetings,
                                         const Published<bool>& recording, QObject* parent)
    : QObject(parent), controller_(controller), meetings_(meetings), recording_(recording) {
    subscriptions_ += controller_.activity().observe([this] { emit changed(); });
    subscriptions_ += controller_.status().observe([this] { emit changed(); });
    // The meeting list and the recording flag are observed along with the controller's own values
    // because suggestion() depends on both.
    subscriptions_ += meetings_.observe([this] { emit changed(); });
    subscriptions_ += recording_.observe([this] { emit changed(); });
}

bool LibraryBackupFacade::running() const { return controller_.activity().get().has_value(); }

QString LibraryBackupFacade::title() const {
    const auto& activity = controller_.activity().get();
    return activity ? QString::fromStdString(activity->title) : QString();
}

// True only between the start of an activity and its first progress; with no activity at all it is
// false.
bool LibraryBackupFacade::preparing() const {
    const auto& activity = controller_.activity().get();
    return activity && !activity->progress;
}

// Gives 0 while idle and while preparing as well as at the very start of the work, so running()
// and preparing() are needed to tell these apart.
double LibraryBackupFacade::fraction() const {
    const auto& activity = controller_.activity().get();
    return activity && activity->progress ? activity->progress->fraction() : 0.0;
}

QString LibraryBackupFacade::detail() const {
    const auto& activity = controller_.activity().get();
    if (!activity) return QString();
    if (!activity->progress) return QStringLiteral("Preparing…");
    return QString::fromStdString(LibraryBackupTexts::detail(*activity->progress));
}

QString LibraryBackupFacade::cancelText() const {
    const auto& activity = controller_.activity().get();
    return activity && activity->cancelling ? QStringLiteral("Cancelling…") : QStringLiteral("Cancel");
}

// Turns false as soon as a cancel is under way, while cancelText() switches to its waiting
// wording; with no activity it is false too.
bool LibraryBackupFacade::cancelEnabled() const {
    const auto& activity = controller_.activity().get();
    return activity && !activity->cancelling;
}

bool LibraryBackupFacade::commandsEnabled() const { return controller_.commandsEnabled(); }

QString LibraryBackupFacade::lastBackup() const {
    return QString::fromStdString(
        LibraryBackupTexts::lastBackup(controller_.status().get().lastBackupAt, Locales::forDates()));
}

// An empty string means there is nothing to suggest. A running recording suppresses the suggestion
// whatever the status says; otherwise the status decides from the current number of meetings, and
// the same number goes into the text.
QString LibraryBackupFacade::suggestion() const {
    const auto count = static_cast<std::int64_t>(meetings_.get().size());
    if (recording_.get() || !controller_.status().get().suggestsBackup(count)) return QString();
    return QString::fromStdString(LibraryBackupTexts::backupSuggestion(count));
}

QString LibraryBackupFacade::caption() const {
    return QStringLiteral("Backups include every meeting, recording, attachment and your settings. ") +
           QString::fromUtf8(LibraryBackupTexts::keysNote);
}

void LibraryBackupFacade::chooseAndBackUp() { controller_.chooseAndBackUp(); }
void LibraryBackupFacade::chooseAndRestore() { controller_.chooseAndRestore(); }
void LibraryBackupFacade::cancel() { controller_.cancel(); }

}  // namespace nolt
