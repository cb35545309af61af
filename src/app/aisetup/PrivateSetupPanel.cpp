/*
 * Maps the local plan, the setup steps and the runner's phase to the texts and buttons of the
 * private setup panel. Nothing is stored: the caller passes the current steps and phase each time,
 * and `actions` picks the buttons by phase first, then by the state of the built-in model's step
 * where pausing or resuming is possible.
 */
#include "app/aisetup/PrivateSetupPanel.h"

#include <algorithm>

namespace nolt::PrivateSetupPanel {

namespace {

using Phase = PrivateAISetupRunner::Phase::Case;
using Kind = PrivateSetupStep::Kind::Case;
using State = PrivateSetupStep::State::Case;

// Looks only at embeddedModel steps and is false when there are none. `test` is a plain function
// pointer, so the lambdas passed in can't capture anything.
bool anyBuiltInStep(const std::vector<PrivateSetupStep>& steps, bool (*test)(State)) {
    return std::ranges::any_of(steps, [test](const PrivateSetupStep& step) {
        return step.kind.kind == Kind::embeddedModel && test(step.state.kind);
    });
}

}  // namespace

std::string estimate(const LocalAIPlan& plan, const std::optional<LocalWriterOption>& writer) {
    // Without a writer only the speech download counts: 1.5 GB of speech and a 3.5 GB writer total
    // 5, while 1.5 and no writer stay 1.5.
    const double total = plan.transcriptionDownloadGB + (writer ? writer->downloadGB : 0);
    if (total > 0) return "Downloads about " + LocalAIPlan::formatGB(total) + ". Use Wi-Fi.";
    return "Nothing large to download.";
}

bool pickerShown(const LocalAIPlan& plan, const PrivateAISetupRunner::Phase& phase) {
    return plan.writerOptions.size() > 1 && phase.kind != Phase::running;
}

bool selectable(const LocalWriterOption& option) { return option.alreadyInstalled || option.fitsOnDisk; }

bool progressShown(const std::vector<PrivateSetupStep>& steps, const PrivateAISetupRunner::Phase& phase) {
    return !steps.empty() && phase.kind != Phase::idle;
}

Actions actions(const std::vector<PrivateSetupStep>& steps, const PrivateAISetupRunner::Phase& phase,
                bool ollamaInstalled) {
    const Button chooseAgain{Action::chooseAgain, "Choose again"};
    switch (phase.kind) {
        case Phase::idle: return {};
        case Phase::running: {
            // Pause is offered only while the built-in model's step itself is running; during any
            // other step the same place holds Cancel.
            const bool downloading = anyBuiltInStep(steps, [](State state) { return state == State::running; });
            return {{downloading ? Button{Action::pause, "Pause download"} : Button{Action::cancel, "Cancel"}}};
        }
        case Phase::needsAction: {
            Actions result;
            if (!ollamaInstalled) result.buttons.push_back({Action::getOllama, "Get Ollama (free)", false, true});
            result.buttons.push_back({Action::continueSetup, "Continue setup", true});
            result.buttons.push_back(chooseAgain);
            return result;
        }
        case Phase::cancelled:
            // A built-in model step that isn't done makes the stop a pause that can be resumed. If
            // that step is done, or the run had none, control goes on to the plain "Try again"
            // below.
            if (anyBuiltInStep(steps, [](State state) { return state != State::done; })) {
                return {{{Action::resumeDownload, "Resume download", true}, chooseAgain},
                        "Paused. It picks up where it stopped, even after quitting Nolt.",
                        {}};
            }
            return {{{Action::tryAgain, "Try again", true}, chooseAgain}};
        case Phase::failed: return {{{Action::tryAgain, "Try again", true}, chooseAgain}};
        case Phase::ready:
            // The empty middle value is `note`; the text after it fills `ready`, which is shown
            // beside the buttons.
            return {{{Action::setUpAgain, "Set up again", false, true}},
                    {},
                    "Ready. Nolt will transcribe and write notes on this computer."};
    }
    return {};
}

}  // namespace nolt::PrivateSetupPanel
