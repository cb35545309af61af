// The presenter of the "Set up local AI" sheet of the Settings window: get the local Ollama
// service running, download the recommended model through it, and choose that model for
// meeting notes, for transcription, or both. Its choices go into the Settings window's unsaved
// draft only; saving is the window's.
//
// On Linux the person installs Ollama with their system's own means: the sheet links to the
// official download page and never downloads or opens an installer itself, which would run a
// file nobody checked.
//
// Threads: the main thread. The client must outlive the section; destroying the section stops
// its download.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/base/Published.h"
#include "app/store/AppSettings.h"
#include "app/writers/OllamaClient.h"
#include "core/async/MainLoop.h"
#include "core/async/TaskScope.h"

namespace nolt {

class OllamaSetupSection {
public:
    struct State {
        bool checking = false;
        // The service's version from the last check that succeeded.
        std::optional<std::string> version;
        std::vector<OllamaModel> models;
        // The last problem, shown in orange.
        std::optional<std::string> issue;
        // The last choice made, shown in green: which use the model now has in the draft.
        std::optional<std::string> notice;
        bool pulling = false;
        std::string pullStatus;
        std::optional<double> pullFraction;

        // The recommended model is listed as a local model, under exactly its tag.
        bool recommendedReady() const;
        // Step 1: "Running locally · version <v>", or what to do to get there.
        std::string serviceLine() const;
        // Step 2: "Downloaded models: " and the local models' names, when any model is listed.
        std::optional<std::string> downloadedModelsLine() const;
        bool canRecheck() const { return !checking && !pulling; }
        bool canDownload() const { return version && !checking && !pulling && !recommendedReady(); }
        // Step 3's two buttons.
        bool canChoose() const { return recommendedReady() && !pulling; }

        bool operator==(const State&) const = default;
    };

    // The page the "Official download page" link opens.
    static constexpr std::string_view kDownloadPage = "https://ollama.com/download/linux";

    OllamaSetupSection(MainLoop& loop, OllamaClient& client);

    Published<State> state{State{}};

    // A check of the service: its version and its models; a failure clears both and says why.
    // Runs when the sheet is shown and on "Recheck".
    void refresh();
    // "Download local model": pulls the recommended model, then checks again.
    void downloadModel();
    // "Cancel download".
    void cancelDownload();
    // "Use for meeting notes" and "Use for transcription": the recommended model in the draft.
    static void useForNotes(AppSettings& draft);
    static void useForTranscription(AppSettings& draft);
    // After either: the notice that confirms the choice until the next one (or a new sheet).
    enum class Use { notes, transcription };
    void chose(Use use);

private:
    Task<void> check();
    Task<void> pull();
    void change(const std::function<void(State&)>& edit);

    OllamaClient& client_;
    TaskScope checks_;
    TaskScope pulls_;
};

}  // namespace nolt
