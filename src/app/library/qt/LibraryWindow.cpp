/*
 * Builds the window's parts from the caller's services and connects them to one another. Members
 * are initialized in the order the class declares them, and each part here takes references only
 * to services and to parts declared before it, so moving a declaration can hand out a reference to
 * something not yet built. Two members are missing from the constructor's list because their
 * default initializers build them in their turn: deletions_ from onboarding, and library from
 * window. Deletions travel from window through deletions_ to onboarding.
 */
#include "app/library/qt/LibraryWindow.h"

namespace nolt {

// Passes on each deletion without checking whether the meeting concerns the first run; that is
// left to what handles the event.
void LibraryWindow::OnboardingDeletions::meetingDeleted(const UUID& meetingID) {
    onboarding.send(OnboardingFlow::Event::meetingDeleted(meetingID));
}

// The Services parameter ends with the constructor, so the search's callbacks must not refer to
// it. Their capture `&store = services.store` binds to the MeetingStore that the reference member
// names, which the caller owns, and so stays valid afterwards. Capturing `services` itself by
// reference would leave them dangling.
LibraryWindow::LibraryWindow(Services services)
    : search(
          services.loop, services.root, services.files, services.store.meetings(),
          [&store = services.store] { return store.folders().get(); }, nullptr,
          [&store = services.store] { return store.settings().get().synced.yourName; },
          [&store = services.store] { return store.meetingsAsRead(); }),
      onboarding(OnboardingController::Services{.loop = services.loop,
                                                .store = services.store,
                                                .files = services.files,
                                                .defaults = services.recordingDefaults,
                                                .programFolder = services.programFolder}),
      window(MainWindow::Services{.loop = services.loop,
                                  .store = services.store,
                                  .model = services.model,
                                  .state = services.state,
                                  .search = search,
                                  .recordingDefaults = services.recordingDefaults,
                                  .passageFocus = services.passageFocus,
                                  .preparationEvent = services.preparationEvent,
                                  .playback = services.playback,
                                  .evidence = services.evidence,
                                  .deletions = deletions_,
                                  .panels = services.panels,
                                  .diagnostics = services.diagnostics,
                                  .feedback = services.feedback}),
      firstRun(FirstRun::Services{.onboarding = onboarding,
                                  .model = services.model,
                                  .defaults = services.recordingDefaults,
                                  .opener = window,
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
                                                .desktop = services.desktop}),
      home(window, onboarding, upcoming),
      recovery(RecordingRecoveryFacade::Services{.loop = services.loop,
                                                 .workers = services.workers,
                                                 .store = services.store,
                                                 .model = services.model,
                                                 .files = services.files,
                                                 .shown = services.state.showingRecordingRecovery,
                                                 .passageFocus = services.passageFocus}) {
    // library is built before recovery, so it can't take it in its initializer; the link is made
    // here, once both exist.
    library.setRecovery(&recovery);
}

}  // namespace nolt
