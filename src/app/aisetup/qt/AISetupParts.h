// The Settings window's AI & cost tab in the running app: the face of the AI setup (the paths,
// keys and this computer's speech row) and its "Ollama (advanced)" section over the local
// Ollama service.
//
// Threads: the main thread. Everything in Needs must outlive the parts.
#pragma once

#include <memory>

namespace nolt {

class AISetupFacade;
class AISetupModel;
class Desktop;
class MainLoop;
class OllamaClient;
class OllamaSetupFacade;
class OllamaWriterRuntime;
class SettingsDraftEdit;
class SettingsTabOpener;
class SystemSpeechModel;

class AISetupParts {
public:
    struct Needs {
        MainLoop& loop;
        AISetupModel& setup;
        // Opens the providers' key and privacy pages and copies the setup's texts.
        Desktop& desktop;
        // This computer's speech model, whose row the tab shows; left out without it.
        SystemSpeechModel* speechModel = nullptr;
        // Opens the Settings window at a tab ("ai", "storage").
        SettingsTabOpener& tabs;
        // The local Ollama service, its runtime (where its program is installed) and the
        // Settings window's draft its section changes; the section is left out without them.
        OllamaClient* ollama = nullptr;
        OllamaWriterRuntime* ollamaRuntime = nullptr;
        SettingsDraftEdit* draft = nullptr;
    };

    explicit AISetupParts(Needs needs);
    ~AISetupParts();
    AISetupParts(const AISetupParts&) = delete;
    AISetupParts& operator=(const AISetupParts&) = delete;

    AISetupFacade& setup() { return *setup_; }
    // Null without the Ollama service or the draft.
    OllamaSetupFacade* ollama() { return ollama_.get(); }

private:
    std::unique_ptr<AISetupFacade> setup_;
    std::unique_ptr<OllamaSetupFacade> ollama_;
};

}  // namespace nolt
