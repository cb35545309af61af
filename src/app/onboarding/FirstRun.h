// What the main window shows before the first run is over, and what its buttons do: the welcome
// screen, or the recording setup flow at the record's step, and the ways out. Leaving the setup
// flow, by skipping it or finishing it, marks recording setup as seen, remembers the current
// recording choice and throws the flow's audio check away before the record moves to done. The demo meeting, once it
// opened, shows in the window.
//
// Threads: the main thread. The services must outlive it.
#pragma once

#include <string>

#include "app/onboarding/OnboardingController.h"
#include "app/people/MeetingOpener.h"
#include "app/onboarding/SetupFlowModel.h"
#include "app/pipeline/AppModel.h"
#include "app/writers/PrivateAISetupRunner.h"

namespace nolt {

class FirstRun final : private SetupFlowModel::Host {
public:
    struct Services {
        OnboardingController& onboarding;
        AppModel& model;
        // Where "hasSeenRecordingSetup" is kept.
        Defaults& defaults;
        // Shows the demo meeting in the window once it opened.
        MeetingOpener& opener;
        // The private AI setup; none: finishing never waits for it.
        const PrivateAISetupRunner* privateSetup = nullptr;
    };

    static constexpr std::string_view privateSetupFailed =
        "Private AI isn't set up: its download failed. Choose Try again, or choose another way for the notes.";

    FirstRun(Services services, MainLoop& loop);
    FirstRun(const FirstRun&) = delete;
    FirstRun& operator=(const FirstRun&) = delete;

    bool shown() const { return stage() != OnboardingState::Stage::done; }
    bool showsSetup() const { return stage() == OnboardingState::Stage::setup; }
    // The setup flow at the record's step.
    SetupFlowModel& flow() { return flow_; }
    const SetupFlowModel& flow() const { return flow_; }

    void openDemo();
    void setUpRecording() { services_.onboarding.send({OnboardingFlow::Event::Kind::setUpRecording}); }
    void skipWelcome() { services_.onboarding.send({OnboardingFlow::Event::Kind::skip}); }
    void back() { services_.onboarding.send({OnboardingFlow::Event::Kind::back}); }
    void next() { services_.onboarding.send({OnboardingFlow::Event::Kind::next}); }
    void skipSetup();
    // Either finish button: the flow ends; the first run has no waiting recording to start. While
    // the private AI setup has failed, the flow stays and its message line says why.
    void finishSetup();
    // "Decide AI later": the flow ends with the AI choices as they are, even after a failed private
    // AI setup, which Settings → AI & cost can take up again.
    void decideAILater();

private:
    OnboardingState::Stage stage() const { return services_.onboarding.state().get().stage; }
    void leaveSetup();

    // The flow's host: the record's step, and the record's moves.
    SetupStep shownStep() const override { return services_.onboarding.state().get().setupStep; }
    bool canGoBackFromFirst() const override { return services_.onboarding.state().get().setupStartedFromWelcome; }
    bool pendingRecording() const override { return false; }
    void stepBack() override { back(); }
    void stepNext() override { next(); }
    void skipFlow() override { skipSetup(); }
    void finishFlow(bool) override { finishSetup(); }
    void decideLater() override { decideAILater(); }

    Services services_;
    SetupFlowModel flow_;
};

}  // namespace nolt
