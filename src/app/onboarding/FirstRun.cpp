#include "app/onboarding/FirstRun.h"

#include "app/pipeline/RecordingSetup.h"

namespace nolt {

std::string FirstRun::stepCounter() const {
    return "Step " + std::to_string(static_cast<int>(step()) + 1) + " of 4";
}

FirstRun::StepHeader FirstRun::header() const {
    switch (step()) {
    case SetupStep::microphone:
        return {"mic.fill", "Let Nolt hear your side of the call",
                "Nolt records your microphone so your own words are in the transcript. The recording is saved on "
                "this computer."};
    case SetupStep::systemAudio:
        return {"speaker.wave.2.fill", "Let Nolt hear the other people",
                "To record what others say on Zoom, Meet or Teams, Nolt records the call's sound on this computer. "
                "Nolt records audio only. It never records or saves your screen."};
    case SetupStep::audioCheck:
        if (services_.model.setupCaptureMode.get() == MeetingCaptureMode::otherDevice) {
            return {"waveform", "Check the microphone hears everyone",
                    "An eight-second test. Say a few words and play a voice on the other device near this computer. "
                    "Nolt checks the saved microphone track. Quiet system audio on this computer is expected."};
        }
        return {"waveform", "Check that both sides are saved",
                "An eight-second test. Say a few words, and play a short sound from another app, such as a video. "
                "Nolt saves the test in a temporary folder, measures each track, then deletes it."};
    case SetupStep::transcription:
        return {"text.bubble.fill", "Choose how Nolt's AI works",
                "Nolt turns audio into a transcript, then helps write your notes. Pick where that happens. You can "
                "change it anytime in Settings."};
    }
    return {};
}

bool FirstRun::offersSkip() const { return step() != SetupStep::transcription; }

bool FirstRun::offersBack() const {
    return step() != SetupStep::microphone || services_.onboarding.state().get().setupStartedFromWelcome;
}

std::string FirstRun::primaryTitle() const { return step() == SetupStep::transcription ? "Finish for now" : "Continue"; }

void FirstRun::openDemo() {
    const std::optional<UUID> demo = services_.onboarding.openDemo();
    if (demo && services_.openMeeting) services_.openMeeting(*demo);
}

void FirstRun::leaveSetup() {
    services_.defaults.set(RecordingSetup::seenKey, true);
    services_.model.rememberCurrentRecordingChoice(services_.model.setupCaptureMode.get());
}

void FirstRun::next() {
    if (step() == SetupStep::transcription) {
        leaveSetup();
        services_.onboarding.send({OnboardingFlow::Event::Kind::finishSetup});
        return;
    }
    services_.onboarding.send({OnboardingFlow::Event::Kind::next});
}

void FirstRun::skipSetup() {
    leaveSetup();
    services_.onboarding.send({OnboardingFlow::Event::Kind::skip});
}

}  // namespace nolt
