/*
 * Feeds the home screen: it keeps the attention and recent lists for QML and turns its clicks into
 * window state or opened meetings. Changes that affect the lists run refresh(), which rebuilds
 * them in one pass and then emits changed(); other changes only emit it. Texts such as the banner
 * and notices are read from their sources at each call, so the signal alone brings them up to
 * date.
 */
#include "app/library/qt/HomeFacade.h"

namespace nolt {

HomeFacade::HomeFacade(MainWindow& window, OnboardingController& onboarding, UpcomingMeetingsFacade& upcoming,
                       QObject* parent)
    : QObject(parent), window_(window), onboarding_(onboarding), upcoming_(upcoming), attention_(this), recent_(this) {
    MeetingStore& store = window_.store();
    AppModel& model = window_.model();
    auto changes = [this] { refresh(); };
    subscriptions_ += store.meetings().observe(changes);
    subscriptions_ += store.loading().observe(changes);
    subscriptions_ += model.activeID.observe(changes);
    subscriptions_ += onboarding_.state().observe(changes);
    // These four leave the lists alone, so they skip the rebuild and only tell QML to read its
    // properties again.
    subscriptions_ += onboarding_.demoError().observe([this] { emit changed(); });
    subscriptions_ += model.audioCheckReceipt.observe([this] { emit changed(); });
    subscriptions_ += store.recoveryNotice().observe([this] { emit changed(); });
    subscriptions_ += store.libraryOperation().observe([this] { emit changed(); });
    // Fills the lists once now, so QML doesn't have to wait for a first change.
    refresh();
}

void HomeFacade::refresh() {
    const MeetingStore& store = window_.store();
    const std::set<UUID> demos = onboarding_.demoMeetingIDs();
    const std::optional<UUID>& active = window_.model().activeID.get();
    // One pass per change; QML reads showsAllUnfinished on every notification.
    HomeScreen::Lists lists = home_.lists(store, demos, active);
    attention_.assign(std::move(lists.attention));
    showsAllUnfinished_ = lists.showsAllUnfinished;
    recent_.assign(std::move(lists.recent));
    loading_ = lists.loading;
    // Comes last, so whoever reads on this signal finds the lists and both flags from the same
    // pass.
    emit changed();
}

QString HomeFacade::recordingBanner() const {
    const std::optional<std::string> banner = home_.recordingBanner(window_.store(), window_.model().activeID.get());
    return banner ? QString::fromStdString(*banner) : QString();
}

QString HomeFacade::recordingMeetingID() const {
    const std::optional<UUID>& active = window_.model().activeID.get();
    return active ? QString::fromStdString(active->text()) : QString();
}

QString HomeFacade::recoveryNotice() const {
    const std::optional<std::string>& notice = window_.store().recoveryNotice().get();
    return notice ? QString::fromStdString(*notice) : QString();
}

void HomeFacade::openMeeting(const QString& meetingID) {
    // Text that doesn't parse as an ID is ignored and the window stays where it is.
    if (const std::optional<UUID> id = UUID::parse(meetingID.toStdString())) window_.openMeeting(*id);
}

void HomeFacade::seeAllUnfinished() { window_.state().showingRecordingRecovery.set(true); }
void HomeFacade::openPeople() { window_.state().destination.set(MainWindowState::LibraryDestination::people); }
void HomeFacade::openReviewedFollowUps() { window_.state().showingReviewedFollowUps.set(true); }
void HomeFacade::openLibraryAsk() { window_.state().showingLibraryAsk.set(true); }
// Unlike the requests above, this flag lives on the app model, not in the window's state.
void HomeFacade::openRecordingSetup() { window_.model().showingRecordingSetup.set(true); }

QString HomeFacade::demoError() const {
    const std::optional<std::string>& error = onboarding_.demoError().get();
    return error ? QString::fromStdString(*error) : QString();
}

void HomeFacade::exploreSample() {
    // Navigates only when openDemo() hands back a meeting; a message about a failure is read
    // separately, through demoError().
    if (const std::optional<UUID> demo = onboarding_.openDemo()) window_.openMeeting(*demo);
}

}  // namespace nolt
