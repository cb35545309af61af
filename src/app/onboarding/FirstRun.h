// What the main window shows before the first run is over, and what its buttons do: the welcome
// screen, or the recording setup flow at the record's step (its counter, header and footer
// buttons), and the ways out. Leaving the setup flow, by skipping it or finishing it, marks
// recording setup as seen and remembers the current recording choice before the record moves
// to done. The demo meeting, once it opened, shows in the window.
//
// Threads: the main thread. The services must outlive it.
#pragma once

#include <functional>
#include <string>

#include "app/onboarding/OnboardingController.h"
#include "app/pipeline/AppModel.h"

namespace nolt {

class FirstRun {
public:
    struct Services {
        OnboardingController& onboarding;
        AppModel& model;
        // Where "hasSeenRecordingSetup" is kept.
        Defaults& defaults;
        // Shows a meeting in the window (the demo meeting once it opened).
        std::function<void(const UUID&)> openMeeting;
    };

    struct StepHeader {
        std::string symbol;
        std::string title;
        std::string text;
        bool operator==(const StepHeader&) const = default;
    };

    explicit FirstRun(Services services) : services_(std::move(services)) {}

    bool shown() const { return stage() != OnboardingState::Stage::done; }
    bool showsSetup() const { return stage() == OnboardingState::Stage::setup; }

    // "Step 2 of 4".
    std::string stepCounter() const;
    StepHeader header() const;
    bool offersSkip() const;
    bool offersBack() const;
    // "Continue" before the last step, "Finish for now" on it.
    std::string primaryTitle() const;

    void openDemo();
    void setUpRecording() { services_.onboarding.send({OnboardingFlow::Event::Kind::setUpRecording}); }
    void skipWelcome() { services_.onboarding.send({OnboardingFlow::Event::Kind::skip}); }
    void back() { services_.onboarding.send({OnboardingFlow::Event::Kind::back}); }
    // Continue, which finishes the flow on its last step.
    void next();
    void skipSetup();

private:
    OnboardingState::Stage stage() const { return services_.onboarding.state().get().stage; }
    SetupStep step() const { return services_.onboarding.state().get().setupStep; }
    void leaveSetup();

    Services services_;
};

}  // namespace nolt
