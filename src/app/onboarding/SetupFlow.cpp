/*
 * Turns one set of inputs into the words, symbols and buttons of the setup step being shown. The
 * step picks the header and the footer's buttons; the two device steps read the sound server flag,
 * the route and the verdict, and the last step reads the verdict again together with the pending
 * recording. The methods work from inputs_ alone and change nothing, so they can be called in any
 * order and agree with each other. A change in the app shows only through a new SetupFlow built
 * from new inputs.
 */
#include "app/onboarding/SetupFlow.h"

#include "core/text/OutsideText.h"

#include "app/pipeline/AudioCheck.h"
#include "core/text/CaseMapping.h"
#include "core/text/NumberWords.h"
#include "core/text/Whitespace.h"

#include <algorithm>
#include <array>

namespace nolt {

namespace {

// "An eight-second test.", as long as the check listens.
std::string audioCheckLengthSentence() {
    return NumberWords::withArticle(AudioCheck::checkSeconds, true) + "-second test.";
}

// Input names that say only what kind of device it is; read into a sentence they sound like a
// missing word ("Nolt records Microphone.").
constexpr std::array<std::string_view, 9> kGenericInputs{"microphone",
                                                         "mic",
                                                         "input",
                                                         "default",
                                                         "built-in microphone",
                                                         "internal microphone",
                                                         "built-in audio",
                                                         "headset microphone",
                                                         "default input"};

// The input as a sentence names it: "your microphone" for a generic or empty name, else the
// device's own name in typographic quotes, so that a name like "Room" reads as a name.
std::string inputInSentence(std::string_view name) {
    // Trimming and folding come before the lookup, so " Default Input " matches "default input";
    // entries of kGenericInputs must therefore be written trimmed and folded. The whole name has
    // to match: "USB Microphone" is not in the list and keeps its own name.
    const std::string folded = CaseMapping::caseFolded(Whitespace::trimmed(name));
    if (folded.empty() || std::ranges::find(kGenericInputs, folded) != kGenericInputs.end()) return "your microphone";
    // Built from the name again, not from the folded copy, so that the device keeps its own
    // capitals.
    return "\u201C" + OutsideText::isolated(Whitespace::trimmed(name)) + "\u201D";
}

}  // namespace

std::string SetupFlow::counter() const {
    // The enum value counts from zero: a step with the value 2 reads "Step 3 of 4". stepCount is a
    // constant of its own, so adding a step means raising it too.
    return "Step " + std::to_string(static_cast<int>(inputs_.step) + 1) + " of " + std::to_string(stepCount);
}

// Only presence is tested, so an optional that holds an empty string still makes a message. A
// notice set together with an error stays hidden until the inputs come without the error.
std::optional<SetupFlow::Message> SetupFlow::message() const {
    if (inputs_.error) return Message{*inputs_.error, true};
    if (inputs_.notice) return Message{*inputs_.notice, false};
    return std::nullopt;
}

SetupFlow::Header SetupFlow::header() const {
    switch (inputs_.step) {
        case SetupStep::microphone:
            return {"mic.fill", "Let Nolt hear your side of the call",
                    "Nolt records your microphone so your own words are in the transcript. The recording is saved on "
                    "this computer."};
        case SetupStep::systemAudio:
            return {
                "speaker.wave.2.fill", "Let Nolt hear the other people",
                "To record what others say on Zoom, Meet or Teams, Nolt records the sound this computer plays. Nolt "
                "records audio only. It never records or saves your screen."};
        case SetupStep::audioCheck:
            // The mode changes the words because the test differs: with the call on another device
            // both voices reach Nolt through the microphone, and SetupReadiness::verdict() then
            // leaves the system track out of its judgement.
            if (inputs_.captureMode == MeetingCaptureMode::otherDevice) {
                return {"waveform", "Check the microphone hears everyone",
                        audioCheckLengthSentence() +
                            " Say a few words and play a voice on the other device near this computer. Nolt checks the "
                            "saved microphone track. Quiet system audio on this computer is expected."};
            }
            return {"waveform", "Check that both sides are saved",
                    audioCheckLengthSentence() +
                        " Say a few words, and play a short sound from another app, such as a video. Nolt saves the "
                        "test in a temporary folder, measures each track, then deletes it."};
        case SetupStep::transcription:
            return {"text.bubble.fill", "Choose how Nolt's AI works",
                    "Nolt turns audio into a transcript, then helps write your notes. Pick where that happens. You can "
                    "change it anytime in Settings."};
    }
    // Reached only with a value outside the cases above. The switch has no default, so a compiler
    // can warn when a new step has no header.
    return {};
}

// The server is tested before the input, because without a server the route has no input either
// and the second line would send the user after the wrong cause. An input alone makes the status
// good; the verdict is not asked here.
SetupFlow::Status SetupFlow::microphoneStatus() const {
    if (!inputs_.soundServer) return {std::string(soundServerMissing), false, "mic.slash"};
    if (!inputs_.route.input) {
        return {"No microphone is available to the sound server.", false, "mic.slash"};
    }
    // "In two steps" is fixed text that counts from this step to the audio check, so it must
    // change if the steps are reordered.
    return {"Nolt records " + inputInSentence(inputs_.route.input->name) +
                ". The saved-audio check in two steps confirms Nolt really hears you.",
            true, "checkmark.circle.fill"};
}

// Tests the same conditions in the same order as microphoneStatus(), so that the advice fits the
// status above it.
std::string SetupFlow::microphoneNote() const {
    if (!inputs_.soundServer) return "You can still write notes and import recordings without it.";
    if (!inputs_.route.input) {
        return "Connect a microphone or headset, or choose an input in your desktop's sound settings, then choose "
               "Check again. You can still write notes and import recordings without it.";
    }
    return "Nolt records the default input. Choose another microphone above; one you plug in appears after Check "
           "again.";
}

// The order of the tests decides which line wins: the verdict comes before the route, so a system
// track that failed the last check is reported even when there is no output now.
SetupFlow::Status SetupFlow::systemAudioStatus() const {
    if (!inputs_.soundServer) return {std::string(soundServerMissing), false, "speaker.slash"};
    if (SetupReadiness::isReady(inputs_.verdict)) {
        return {"Confirmed: Nolt saved audible sound from other apps.", true, "checkmark.circle.fill"};
    }
    // False when no check has run, when the check could not run (its failed list is empty) and
    // when only the microphone failed. Those cases go on to the lines about the output.
    if (SetupReadiness::failedSource(inputs_.verdict, AudioArtifact::Source::system)) {
        return {"The last check did not hear other apps. The next screen shows how to fix it.", false, "circle.dashed"};
    }
    if (!inputs_.route.output) {
        return {"No sound output is available, so there is no call sound to record.", false, "speaker.slash"};
    }
    // Not good yet, unlike the microphone's status with an input present: a named output tells
    // where the sound would be taken from, not that any arrived.
    return {"Nolt records what plays on " + OutsideText::isolated(inputs_.route.output->name) +
                ". The next screen checks that sound really arrives.",
            false, "circle.dashed"};
}

std::string SetupFlow::systemAudioNote() const {
    // The flag matters here: as SetupFlowModel fills it, this branch means a route with an input
    // but no output. With neither device the general advice below is returned, and
    // systemAudioStatus() names the missing server.
    if (inputs_.soundServer && !inputs_.route.output) {
        return "Connect speakers or headphones, or choose an output in your desktop's sound settings, then choose "
               "Check again. Meetings on another device need only the microphone.";
    }
    return "Play the call on the output Nolt records. To record another output, choose it in your desktop's sound "
           "settings, then choose Check again.";
}

// A failed check and one that never ran give the same warning; a pending recording changes only
// the second sentence. The warning blocks nothing, since primaryButtons() does not need a passed
// check to enable its buttons.
std::optional<std::string> SetupFlow::transcriptionWarning() const {
    if (SetupReadiness::isReady(inputs_.verdict)) return std::nullopt;
    if (inputs_.pendingRecording) {
        return "Recording hasn't passed the saved-audio check yet. You can still record; check the capture receipt "
               "afterwards.";
    }
    return "Recording hasn't passed the saved-audio check yet. You can run it anytime in Settings.";
}

// The engine's name lands in the middle of a sentence, so it must be a phrase without a full stop,
// as in "Transcription uses the on-device recognizer on this computer."
std::string SetupFlow::transcriptionLine() const {
    return "Transcription uses " + inputs_.transcriptionEngine + ". Change it anytime in Settings → AI & cost.";
}

// The last step has nothing after it to skip to; its finish buttons end the flow.
bool SetupFlow::offersSkip() const { return inputs_.step != SetupStep::transcription; }

bool SetupFlow::offersBack() const { return inputs_.step != SetupStep::microphone || inputs_.canGoBackFromFirst; }

// With a recording pending, the "Not now" button of primaryButtons() is the way out instead.
bool SetupFlow::offersDecideLater() const {
    return inputs_.step == SetupStep::transcription && !inputs_.pendingRecording;
}

// Fields left out of a button keep their defaults: not prominent, enabled and not bound to Return.
std::vector<SetupFlow::Button> SetupFlow::primaryButtons() const {
    if (inputs_.step != SetupStep::transcription) {
        // A running check holds Continue back on each step before the last. The buttons of the
        // last step do not look at diagnosticRunning.
        return {{.label = "Continue",
                 .action = Action::next,
                 .prominent = true,
                 .enabled = !inputs_.diagnosticRunning,
                 .isDefault = true}};
    }
    // Neither button is bound to Return, so that key does not start a recording by itself.
    // Starting needs a sound server and an input, but not a passed check; "Not now" stays enabled,
    // so the flow can be left without a microphone.
    if (inputs_.pendingRecording) {
        return {{.label = "Not now", .action = Action::finishNow},
                {.label = "Start recording",
                 .action = Action::finishStart,
                 .prominent = true,
                 .enabled = microphoneReady()}};
    }
    // Only the label depends on the verdict; the action is the same, so an unchecked setup can
    // still be finished.
    return {{.label = SetupReadiness::isReady(inputs_.verdict) ? "Finish" : "Finish for now",
             .action = Action::finishNow,
             .prominent = true,
             .isDefault = true}};
}

}  // namespace nolt
