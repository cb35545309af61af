/*
 * Turns the buttons of the demo card and banner into onboarding events, window state and calls on
 * the detail's actions. No tour state is kept here: the step and the set of demo meetings are read
 * from the onboarding controller on each query. Whatever needs a meeting's content or its menu
 * commands goes through MeetingDetailActions, so the demo takes the same paths as other meetings.
 */
#include "app/detail/DemoTour.h"

#include <algorithm>

#include "app/detail/MoreMenu.h"
#include "core/notes/EvidenceReview.h"

namespace nolt {

DemoTour::DemoTour(MeetingDetailServices& services, MeetingDetailActions& actions, OnboardingController& onboarding)
    : services_(services), actions_(actions), onboarding_(onboarding) {}

bool DemoTour::isDemo(const UUID& meetingID) const { return onboarding_.demoMeetingIDs().contains(meetingID); }

std::optional<DemoTourCard> DemoTour::card(const UUID& meetingID) const {
    const std::optional<std::int64_t>& step = onboarding_.state().get().tourStep;
    // The step is one value for the whole app, not one per meeting, so the demo check is what
    // keeps the card off ordinary meetings while the tour runs.
    if (!step || !isDemo(meetingID)) return std::nullopt;
    return DemoTourCard(*step);
}

void DemoTour::deleteDemo(const UUID& meetingID) {
    // The meeting's own delete confirmation: only a confirmed deletion removes the demo.
    actions_.more(MoreMenu::deleteMeeting, meetingID);
}

void DemoTour::perform(DemoTourCard::Action action, const UUID& meetingID) {
    switch (action) {
        case DemoTourCard::Action::playPassage: playLaunchLine(meetingID); return;
        case DemoTourCard::Action::openReview:
            showEnhanced();
            services_.window.showingClaimReview.set(true);
            return;
        case DemoTourCard::Action::exportMarkdown: actions_.more(MoreMenu::exportMarkdown, meetingID); return;
    }
}

void DemoTour::next(std::int64_t step) {
    onboarding_.send({OnboardingFlow::Event::Kind::tourNext, std::nullopt});
    // `step` is the card's step before the event was sent: leaving step 0 brings up the enhanced
    // notes, while leaving step 1 or later keeps the pane as it is.
    if (step == 0) services_.window.notesPane.set(MainWindowState::NotesPane::enhanced);
}

void DemoTour::setUpRecording() {
    onboarding_.send({OnboardingFlow::Event::Kind::endTour, std::nullopt});
    services_.model.showingRecordingSetup.set(true);
}

void DemoTour::showEnhanced() {
    services_.window.notesPane.set(MainWindowState::NotesPane::enhanced);
    services_.window.editingEnhanced.set(false);
}

void DemoTour::playLaunchLine(const UUID& meetingID) {
    showEnhanced();
    const Meeting* meeting = services_.store.meeting(meetingID);
    if (!meeting) return;
    const std::vector<EvidenceClaim> claims = EvidenceReview::claims(meeting->enhancedNotes);
    const auto line = std::ranges::find(claims, DemoTourCard::launchLine, &EvidenceClaim::text);
    // Edited away: the pane shows the notes, and nothing plays.
    if (line == claims.end()) return;
    // Selected before a passage is looked for, so the statement stays marked even when no passage
    // comes back and nothing plays.
    services_.window.selectedNoteClaimKey.set(line->key);
    const std::optional<ClaimPassage> passage =
        EvidenceReview::passage(*line, *meeting, [this, meeting](const TranscriptSegment& segment) {
            return services_.evidence.hasSavedAudio(segment, *meeting);
        });
    // Only the id is handed on; play() finds the passage in the store again and raises an alert if
    // it is gone.
    if (passage) actions_.play(passage->segment.id, meetingID);
}

}  // namespace nolt
