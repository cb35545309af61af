#include "app/library/qt/LibraryWindow.h"

#include <algorithm>

namespace nolt {

namespace {

// Unless the caller knows better: a passage's recording is saved while it is not removed and
// its file is on disk.
MainWindow::Hooks withSavedAudio(MainWindow::Hooks hooks, MeetingStore& store, FileSystem& files) {
    if (hooks.hasSavedAudio) return hooks;
    hooks.hasSavedAudio = [&store, &files](const TranscriptSegment& passage, const Meeting& meeting) {
        const auto artifact = std::find_if(meeting.audio.begin(), meeting.audio.end(), [&](const AudioArtifact& audio) {
            return audio.id == passage.audioArtifactID && !audio.removedAt;
        });
        if (artifact == meeting.audio.end()) return false;
        const std::optional<std::filesystem::path> file = store.repository().audioURL(meeting, *artifact);
        return file && files.exists(*file);
    };
    return hooks;
}

// A deleted meeting is no demo meeting of the first run's any more.
MainWindow::Hooks withOnboarding(MainWindow::Hooks hooks, OnboardingController& onboarding) {
    if (hooks.meetingDeleted) return hooks;
    hooks.meetingDeleted = [&onboarding](const UUID& meetingID) {
        onboarding.send(OnboardingFlow::Event::meetingDeleted(meetingID));
    };
    return hooks;
}

}  // namespace

LibraryWindow::LibraryWindow(Services services, MainWindow::Hooks hooks)
    : search(
          services.loop, services.root, services.files, services.store.meetings(),
          [&store = services.store] { return store.folders().get(); }, nullptr,
          [&store = services.store] { return store.settings().get().synced.yourName; }),
      onboarding(OnboardingController::Services{.loop = services.loop,
                                                .store = services.store,
                                                .files = services.files,
                                                .defaults = services.recordingDefaults,
                                                .demoAudio = std::move(services.demoAudio)}),
      window(MainWindow::Services{.loop = services.loop,
                                  .store = services.store,
                                  .model = services.model,
                                  .state = services.state,
                                  .search = search,
                                  .recordingDefaults = services.recordingDefaults,
                                  .passageFocus = services.passageFocus,
                                  .preparationEvent = services.preparationEvent,
                                  .choose = [&panels = services.panels](
                                                FilePanelRequest request) { return panels.choose(std::move(request)); },
                                  .diagnostics = services.diagnostics},
             withOnboarding(withSavedAudio(std::move(hooks), services.store, services.files), onboarding)),
      firstRun(FirstRun::Services{.onboarding = onboarding,
                                  .model = services.model,
                                  .defaults = services.recordingDefaults,
                                  .openMeeting = [this](const UUID& id) { window.openMeeting(id); },
                                  .privateSetup = services.privateSetup},
               services.loop),
      recordingSetup(services.model, services.loop, services.recordingDefaults),
      onboardingFacade(firstRun, onboarding, recordingSetup),
      upcoming(UpcomingMeetingsFacade::Services{.loop = services.loop,
                                                .calendar = services.calendar,
                                                .store = services.store,
                                                .model = services.model,
                                                .nudges = services.nudges,
                                                .preparationEvent = services.preparationEvent,
                                                .refresh = std::move(services.refreshCalendar),
                                                .openLink = std::move(services.openLink)}),
      home(window, onboarding, upcoming),
      recovery(RecordingRecoveryFacade::Services{.loop = services.loop,
                                                 .workers = services.workers,
                                                 .store = services.store,
                                                 .model = services.model,
                                                 .files = services.files,
                                                 .shown = services.state.showingRecordingRecovery,
                                                 .passageFocus = services.passageFocus}) {
    library.setRecovery(&recovery);
}

}  // namespace nolt
