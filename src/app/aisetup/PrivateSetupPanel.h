// What the private setup panel shows for the local plan and the setup runner's state: the
// writer picker's rows, the no-writer notice, the start block's estimate, each step's symbol
// and detail, and the actions that fit the runner's phase (pause or cancel, continue after
// installing or starting Ollama, try again, resume an interrupted download, choose again, set
// up again), with the paused and ready lines. Pure functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/speech/LocalAIPlan.h"
#include "app/writers/PrivateAISetupRunner.h"
#include "app/writers/PrivateSetupStep.h"

namespace nolt::PrivateSetupPanel {

enum class Action { pause, cancel, getOllama, continueSetup, chooseAgain, tryAgain, resumeDownload, setUpAgain };

struct Button {
    Action action;
    std::string title;
    bool prominent = false;
    bool link = false;
    bool operator==(const Button&) const = default;
};

struct Actions {
    std::vector<Button> buttons;
    // Under the buttons: the paused line; beside them: the ready line.
    std::string note;
    std::string ready;
    bool operator==(const Actions&) const = default;
};

inline constexpr std::string_view startTitle = "Set up private AI";
inline constexpr std::string_view noWriterNotice =
    "This computer can't run a note writer fast enough on its own. Transcripts stay private here; add a "
    "subscription or API key if you want AI notes.";
inline constexpr std::string_view pickerCaption = "Notes are written by";
inline constexpr std::string_view noSpace = "not enough free space";
inline constexpr std::string_view ollamaNote =
    "Uses the model already in your Ollama, which must be running when notes are written. Nolt's built-in writer "
    "needs no other app.";
inline constexpr std::string_view ollamaDownloadPage = "https://ollama.com/download/linux";

// "Downloads about 5 GB. Use Wi-Fi." or "Nothing large to download.".
std::string estimate(const LocalAIPlan& plan, const std::optional<LocalWriterOption>& writer);
// The picker appears for more than one option while no pass runs.
bool pickerShown(const LocalAIPlan& plan, const PrivateAISetupRunner::Phase& phase);
// An option can be chosen when it is installed or its download fits.
bool selectable(const LocalWriterOption& option);
// The step list replaces the start block once a run has steps and is not idle.
bool progressShown(const std::vector<PrivateSetupStep>& steps, const PrivateAISetupRunner::Phase& phase);
// `ollamaInstalled`: an ollama program was found (then no download link is offered).
Actions actions(const std::vector<PrivateSetupStep>& steps, const PrivateAISetupRunner::Phase& phase,
                bool ollamaInstalled);

}  // namespace nolt::PrivateSetupPanel
