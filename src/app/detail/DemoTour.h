// The demo tour and banner at the top of a demo meeting's notes: which of the two the meeting
// shows (the card while the onboarding state's tour step is set, else the banner; nothing for
// any other meeting), and what their buttons do to the notes pane, the window's sheets, the
// saved-audio player and the onboarding record. The review of decisions and actions and the
// Markdown export open what the window has for them (each says so while it is not built).
//
// Threads: main thread only. The detail's services, its actions and the onboarding controller
// must outlive it.
#pragma once

#include <optional>

#include "app/detail/MeetingDetailActions.h"
#include "app/onboarding/DemoTourCard.h"
#include "app/onboarding/OnboardingController.h"

namespace nolt {

class DemoTour {
public:
    DemoTour(MeetingDetailServices& services, MeetingDetailActions& actions, OnboardingController& onboarding);
    DemoTour(const DemoTour&) = delete;
    DemoTour& operator=(const DemoTour&) = delete;

    bool isDemo(const UUID& meetingID) const;
    // The card a demo meeting shows while the tour runs.
    std::optional<DemoTourCard> card(const UUID& meetingID) const;
    bool showsBanner(const UUID& meetingID) const { return isDemo(meetingID) && !card(meetingID); }

    // The banner.
    void takeTour() { onboarding_.openDemo(); }
    void deleteDemo(const UUID& meetingID);
    // The card's buttons; `step` is the card's.
    void perform(DemoTourCard::Action action, const UUID& meetingID);
    void back() { onboarding_.send({OnboardingFlow::Event::Kind::tourBack, std::nullopt}); }
    void next(std::int64_t step);
    void skip() { onboarding_.send({OnboardingFlow::Event::Kind::endTour, std::nullopt}); }
    void setUpRecording();

private:
    void showEnhanced();
    void playLaunchLine(const UUID& meetingID);

    MeetingDetailServices& services_;
    MeetingDetailActions& actions_;
    OnboardingController& onboarding_;
};

}  // namespace nolt
