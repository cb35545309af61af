#include "app/library/qt/HomeFacade.h"

#include "app/library/DemoMeeting.h"

namespace nolt {

HomeFacade::HomeFacade(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)), attention_(this), recent_(this) {
    MeetingStore& store = services_.window.store();
    AppModel& model = services_.window.model();
    auto changes = [this] { refresh(); };
    subscriptions_ += store.meetings().observe(changes);
    subscriptions_ += model.activeID.observe(changes);
    subscriptions_ += store.recoveryNotice().observe([this] { emit changed(); });
    subscriptions_ += store.libraryOperation().observe([this] { emit changed(); });
    refresh();
}

std::set<UUID> HomeFacade::demoIDs() const {
    return services_.demoMeetingIDs ? services_.demoMeetingIDs() : std::set<UUID>{};
}

void HomeFacade::refresh() {
    const MeetingStore& store = services_.window.store();
    const std::set<UUID> demos = demoIDs();
    const std::optional<UUID>& active = services_.window.model().activeID.get();
    // One pass per change; QML reads showsAllUnfinished on every notification.
    HomeScreen::Lists lists = home_.lists(store, demos, active);
    attention_.assign(std::move(lists.attention));
    showsAllUnfinished_ = lists.showsAllUnfinished;
    recent_.assign(std::move(lists.recent));
    emit changed();
}

QString HomeFacade::recordingBanner() const {
    const std::optional<std::string> banner =
        home_.recordingBanner(services_.window.store(), services_.window.model().activeID.get());
    return banner ? QString::fromStdString(*banner) : QString();
}

QString HomeFacade::recordingMeetingID() const {
    const std::optional<UUID>& active = services_.window.model().activeID.get();
    return active ? QString::fromStdString(active->text()) : QString();
}

QString HomeFacade::recoveryNotice() const {
    const std::optional<std::string>& notice = services_.window.store().recoveryNotice().get();
    return notice ? QString::fromStdString(*notice) : QString();
}

void HomeFacade::openMeeting(const QString& meetingID) {
    if (const std::optional<UUID> id = UUID::parse(meetingID.toStdString())) services_.window.openMeeting(*id);
}

void HomeFacade::seeAllUnfinished() { services_.window.state().showingRecordingRecovery.set(true); }
void HomeFacade::openPeople() { services_.window.state().destination.set(MainWindowState::LibraryDestination::people); }
void HomeFacade::openReviewedFollowUps() { services_.window.state().showingReviewedFollowUps.set(true); }
void HomeFacade::openLibraryAsk() { services_.window.state().showingLibraryAsk.set(true); }
void HomeFacade::openRecordingSetup() { services_.window.model().showingRecordingSetup.set(true); }

void HomeFacade::exploreSample() {
    demoError_.clear();
    MeetingStore& store = services_.window.store();
    const std::set<UUID> demos = demoIDs();
    for (const Meeting& meeting : store.meetings().get()) {
        if (HomeScreen::isDemo(meeting, demos)) {
            services_.window.openMeeting(meeting.id);
            emit changed();
            return;
        }
    }
    const std::optional<std::filesystem::path> audio = services_.demoAudio ? services_.demoAudio() : std::nullopt;
    std::expected<Meeting, std::string> installed =
        DemoMeeting::install(store, services_.files, audio, services_.window.loopNow());
    if (installed) {
        services_.window.openMeeting(installed->id);
    } else {
        demoError_ = QString::fromStdString(installed.error());
    }
    emit changed();
}

}  // namespace nolt
