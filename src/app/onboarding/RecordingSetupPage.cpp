/*
 * Turns one set of inputs into the texts, rows, status and buttons of the recording setup page,
 * computing each answer afresh and changing nothing. The branches depend mainly on whether the
 * meeting plays on another device, which default devices the route holds, and what a check has
 * shown. The pass tests let a report of this visit outrank the stored pass in savedCheckAt, while
 * the texts look at savedCheckAt first, so they rely on the two not being set together. An empty
 * optional means that part of the page does not apply.
 */
#include "app/onboarding/RecordingSetupPage.h"

#include "core/text/OutsideText.h"

#include <cmath>

#include "app/onboarding/SetupFlow.h"
#include "app/pipeline/AudioCheck.h"
#include "app/speech/TranscriptionDefaults.h"
#include "core/text/NumberWords.h"
#include "core/text/TextFolding.h"

namespace nolt {

namespace {

// Used when the sound server answers but the route has no input; a missing server has its own text
// in SetupFlow.
constexpr std::string_view noInputAdvice =
    "Connect a microphone or headset, or choose an input in your desktop's sound settings, then click Recheck.";
constexpr std::string_view noOutputAdvice =
    "Connect speakers or headphones, or choose an output in your desktop's sound settings, then click Recheck.";

}  // namespace

std::string RecordingSetupPage::subtitle() const {
    if (otherDevice()) {
        return "This meeting plays on another device. Check the microphone of this computer that will hear everyone; "
               "this computer's system audio may stay quiet.";
    }
    return "Choose local transcription, check both meeting audio sources, and run a short check before your first "
           "call.";
}

std::string RecordingSetupPage::microphoneLine() const {
    return "Nolt microphone: " + (inputs_.route.input ? inputs_.route.input->name : "No input selected");
}

std::string RecordingSetupPage::playbackLine() const {
    return "Computer playback: " + (inputs_.route.output ? inputs_.route.output->name : "No output selected");
}

// Only the output's name is matched, so a headset in use just as the input, or one whose name
// lacks the word, gets no note.
std::optional<std::string> RecordingSetupPage::headsetNote() const {
    const auto& output = inputs_.route.output;
    if (!output || !TextFolding::contains(output->name, "airpods", {.diacriticInsensitive = false})) {
        return std::nullopt;
    }
    return "A call app may use its own microphone setting. Match it to the input above, then run the saved-audio "
           "check with your headset connected.";
}

// The order of the rows is a contract: chooseEngine() takes an index into this list, and the
// selection code below treats row 0 as the built-in engine.
std::vector<RecordingSetupPage::EngineRow> RecordingSetupPage::engineRows() const {
    const ModelChoice& current = inputs_.transcription;
    std::vector<EngineRow> rows{
        {"Built-in (no download) — lower accuracy",
         "PocketSphinx speech, which comes with Nolt. Works right away, and misses many words in real meetings.",
         TranscriptionDefaults::pocketSphinx()},
        {"Whisper (one-time download) — best accuracy",
         "Runs on this computer after a one-time download. English and many other languages. The model's size "
         "follows this computer's memory and cores.",
         TranscriptionDefaults::whisper()},
        {"Whisper English-only (one-time download)",
         "The English-only model. Slightly less accurate on the same clips; keep it if you already use it.",
         ModelChoice(AIProvider::whisper, "v2")},
    };
    // The built-in row stands for either system speech choice in any language, as PocketSphinx
    // serves both; a whisper row needs its own version.
    rows[0].selected = TranscriptionDefaults::pocketSphinxServes(current);
    // Starts at 1 to keep row 0's wider rule. A whisper choice whose version neither row carries
    // leaves both whisper rows unselected.
    for (std::size_t at = 1; at < rows.size(); ++at) rows[at].selected = current == rows[at].choice;
    return rows;
}

// A choice that holds an unknown provider is ruled out even if provider() reports whisper, so its
// model text is not taken for a whisper version.
std::optional<std::string> RecordingSetupPage::selectedWhisperModel() const {
    if (inputs_.transcription.provider() != AIProvider::whisper || inputs_.transcription.unknownProvider()) {
        return std::nullopt;
    }
    return inputs_.transcription.model;
}

// The preparation state names one model, which need not be the chosen one. With v2 chosen while
// another version is being prepared, forThis is false, each state branch is passed over and the
// closing invitation to prepare is returned.
std::optional<RecordingSetupPage::ModelStatus> RecordingSetupPage::modelStatus() const {
    const std::optional<std::string> model = selectedWhisperModel();
    if (!model) return std::nullopt;
    const WhisperPreparationState& state = inputs_.preparation;
    const bool forThis = state.model == *model;
    const std::string name = "Whisper " + *model;
    if (forThis && state.kind == WhisperPreparationState::Kind::ready) {
        return ModelStatus{Indicator::ready, 0, name + " is ready for this session."};
    }
    if (forThis && state.kind == WhisperPreparationState::Kind::preparing) {
        // Preparation has begun but no step has been reported yet, so there is no fraction to
        // show.
        if (!inputs_.preparationStep) {
            return ModelStatus{Indicator::busy, 0,
                               "Preparing " + name + ". The first download may take several minutes."};
        }
        // Only the download step carries a fraction; the other steps fall through to the busy text
        // below.
        if (const auto* download = std::get_if<WhisperPreparationStep::Downloading>(&inputs_.preparationStep->step)) {
            // Rounds to the nearest whole percent for the text, while the indicator keeps the
            // exact fraction: 0.426 reads as 43%, and 0.996 already reads as 100% although the
            // download still runs.
            const long percent = std::lround(download->fraction * 100);
            return ModelStatus{Indicator::progress, download->fraction,
                               "Downloading " + name + "… " + std::to_string(percent) +
                                   "%. If it stops, try again later; it continues where it left off."};
        }
        return ModelStatus{Indicator::busy, 0, "Preparing " + name + " for this computer…"};
    }
    // The button stays offered after a failure, because prepareButton() hides it only for the
    // ready state, so the user can try again.
    if (forThis && state.kind == WhisperPreparationState::Kind::failed) {
        return ModelStatus{Indicator::failed, 0, state.message};
    }
    return ModelStatus{Indicator::none, 0, "Prepare the model now so your first meeting does not wait for a download."};
}

std::optional<std::string> RecordingSetupPage::prepareButton() const {
    const std::optional<std::string> model = selectedWhisperModel();
    if (!model) return std::nullopt;
    // Compares the whole state, model included: another version being ready does not hide the
    // button for this one.
    if (inputs_.preparation == WhisperPreparationState::ready(*model)) return std::nullopt;
    return "Download and prepare Whisper " + *model;
}

// Looks at the kind alone, so preparing one version also blocks starting another.
bool RecordingSetupPage::prepareEnabled() const {
    return inputs_.preparation.kind != WhisperPreparationState::Kind::preparing && !inputs_.recordingActive;
}

// Local speech engines need no note, as the transcription card covers them. An unknown provider is
// tested first, since its stored name is then the one to show rather than the display name of
// provider().
std::optional<std::string> RecordingSetupPage::otherProviderNote() const {
    const ModelChoice& current = inputs_.transcription;
    if (!current.unknownProvider() && current.provider().isLocalSpeech()) return std::nullopt;
    const std::string name =
        current.unknownProvider() ? *current.unknownProvider() : std::string(current.provider().displayName());
    return "Your current " + name + " choice remains active. Configure its model and credentials in Settings.";
}

std::vector<RecordingSetupPage::SourceRow> RecordingSetupPage::sourceRows() const {
    return {microphoneRow(), systemAudioRow()};
}

// Ready here agrees with microphoneReady(): a server and a default input exist. It does not say
// that sound was heard; that is left to the check.
RecordingSetupPage::SourceRow RecordingSetupPage::microphoneRow() const {
    SourceRow row{.number = "1", .title = "Microphone", .symbol = "mic.fill"};
    if (!inputs_.soundServer) {
        row.status = "No sound server";
        row.detail = SetupFlow::soundServerMissing;
    } else if (!inputs_.route.input) {
        row.status = "No input";
        row.detail = noInputAdvice;
    } else {
        row.status = "Found";
        row.detail = otherDevice() ? "Records all voices audible near this computer, including the other device's "
                                     "speaker."
                                   : "Records your side of the conversation.";
        row.ready = true;
    }
    return row;
}

// The first matching case wins, from the strongest evidence to the weakest. A result of this visit
// therefore hides the advice about a missing server or output, which appears only when no check
// has been run or stored.
RecordingSetupPage::SourceRow RecordingSetupPage::systemAudioRow() const {
    SourceRow row{.number = "2", .title = "System audio", .symbol = "speaker.wave.2.fill"};
    // Fills only the two texts; ready is worked out once, after the chain.
    auto set = [&row](std::string status, std::string detail) {
        row.status = std::move(status);
        row.detail = std::move(detail);
    };
    // Another device comes first because a quiet system track is expected there. The stored check
    // must precede systemAudioVerified(), which is also true for a stored pass without a report
    // and would replace the dated text with the one for a fresh check.
    if (otherDevice()) {
        set("Optional for this meeting",
            "The call plays on another device, so this computer's system track may be quiet. The microphone is the "
            "source to verify.");
    } else if (inputs_.savedCheckAt) {
        set("Last check passed",
            "Both tracks worked on " + *inputs_.savedCheckAt + ". Recheck after changing audio devices.");
    } else if (systemAudioVerified()) {
        set("Sound captured", "Nolt received system sound in the audio check. No screen images are saved.");
    } else if (systemAudioAvailable()) {
        set("Recording saved · listen to confirm",
            "Nolt saved a system-audio track. Play it in the audio check to confirm the sound.");
    } else if (inputs_.report || inputs_.checkFailed) {
        set("Check needs attention", "Open the audio check for the result and steps to resolve it.");
    } else if (!inputs_.soundServer) {
        set("No sound server", std::string(SetupFlow::soundServerMissing));
    } else if (!inputs_.route.output) {
        set("No output", std::string(noOutputAdvice));
    } else {
        set("Output found · sound untested", "Nolt records what plays on " +
                                                 OutsideText::isolated(inputs_.route.output->name) +
                                                 ". Play sound from another app during the check.");
    }
    // A track that was saved but not found to hold a signal leaves the row unready, even though
    // its text asks the user to listen and confirm.
    row.ready = otherDevice() || systemAudioVerified();
    return row;
}

const CaptureDiagnosticTrack* RecordingSetupPage::systemTrack() const {
    return inputs_.report ? inputs_.report->track(AudioArtifact::Source::system) : nullptr;
}

// A track can only come from a report, so testing it first also guards the reads of the report.
// The length must exceed the limit: a track exactly shortestRecording long does not count.
bool RecordingSetupPage::systemAudioAvailable() const {
    const CaptureDiagnosticTrack* track = systemTrack();
    return track && !inputs_.report->streamError && track->buffers > 0 && track->file && track->durationSeconds &&
           *track->durationSeconds > CaptureDiagnosticTrack::shortestRecording;
}

// Stricter than systemAudioAvailable(): the report must be undisturbed and the track's finding a
// signal. Once a report exists, it alone decides and a stored pass is ignored.
bool RecordingSetupPage::systemAudioVerified() const {
    if (!inputs_.report) return inputs_.savedCheckAt.has_value();
    const CaptureDiagnosticTrack* track = systemTrack();
    return inputs_.report->undisturbed() && track && track->finding() == CaptureDiagnosticTrack::Finding::signal;
}

std::string RecordingSetupPage::checkTitle() const {
    return otherDevice() ? "Confirm the microphone" : "Confirm both audio tracks";
}

// With another device the microphone's result is enough. The answer also picks the label of
// checkButton().
bool RecordingSetupPage::checkPassed() const {
    if (!inputs_.report) return inputs_.savedCheckAt.has_value();
    return otherDevice() ? inputs_.report->microphonePassed() : inputs_.report->passed();
}

std::string RecordingSetupPage::checkDescription() const {
    if (otherDevice()) {
        // The length is spelled out from the check's own constant, so the text follows if that
        // changes.
        return "Play a voice on the other device, run the " + NumberWords::words(AudioCheck::checkSeconds) +
               "-second check, and listen to the saved microphone test. Quiet system audio on this computer is "
               "expected.";
    }
    if (inputs_.savedCheckAt) {
        return "The last check passed on this installed build. Run it again if you changed devices.";
    }
    // The stored pass has returned above, so a pass here comes from this visit's report.
    if (checkPassed()) {
        return "Microphone and system sound were captured. Play both tracks in the check window to confirm what "
               "they contain.";
    }
    return "The sound settings choose the devices; this test confirms Nolt actually receives sound. Speak and play a "
           "short sound from another app during the " +
           NumberWords::words(AudioCheck::checkSeconds) + "-second test. If a track fails, Nolt shows the next step.";
}

// Concerns the output only; a missing microphone is explained in its source row.
std::optional<std::string> RecordingSetupPage::checkHint() const {
    if (outputReady() || inputs_.savedCheckAt) return std::nullopt;
    return "If the check cannot start or hears nothing, check that the sound server runs and an output is chosen in "
           "your desktop's sound settings.";
}

std::vector<RecordingSetupPage::FooterButton> RecordingSetupPage::footerButtons() const {
    if (!inputs_.pendingRecording) {
        return {{.label = "Done", .action = FooterAction::done, .prominent = true}};
    }
    // One sign of the other side is enough, and no passed check is demanded: a default input and
    // output allow a start before any check. Without an input the button stays disabled, whatever
    // a stored check says.
    const bool otherSide = otherDevice() || outputReady() || systemAudioAvailable() || inputs_.savedCheckAt;
    return {{.label = "Not now", .action = FooterAction::notNow},
            {.label = "Start recording",
             .action = FooterAction::startRecording,
             .prominent = true,
             .enabled = microphoneReady() && otherSide}};
}

}  // namespace nolt
