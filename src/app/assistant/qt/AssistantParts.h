// The Settings window's Assistant tab in the running app: the setup of the assistants that reach
// the library (its sheet and the configuration it writes), the "Scripts" section over the script
// run when notes are ready, and the tab's sections over the assistants' change requests.
//
// Threads: the main thread. Everything in Needs must outlive the parts.
#pragma once

#include <memory>

namespace nolt {

class AssistantRequestService;
class AssistantSettingsFacade;
class AssistantSetupFacade;
class AssistantSetupModel;
class Desktop;
class FileSystem;
class LibrarySearchService;
class MainLoop;
class MeetingStore;
class NotesReadyHook;
class NotesReadyHookFacade;
class ThreadPool;

class AssistantParts {
public:
    struct Needs {
        MainLoop& loop;
        // Where the setup looks for the assistants' programs and writes their configuration.
        ThreadPool& workers;
        FileSystem& files;
        MeetingStore& store;
        AssistantRequestService& requests;
        // Shows the configuration files, opens the scripts' folder and copies the setup's texts.
        Desktop& desktop;
        // The library search the setup's check asks; it says so without it.
        LibrarySearchService* search = nullptr;
        // The script run when notes are ready; the "Scripts" section is left out without it.
        NotesReadyHook* notesReadyHook = nullptr;
    };

    explicit AssistantParts(Needs needs);
    ~AssistantParts();
    AssistantParts(const AssistantParts&) = delete;
    AssistantParts& operator=(const AssistantParts&) = delete;

    AssistantSettingsFacade& settings() { return *settings_; }

private:
    std::unique_ptr<AssistantSetupModel> setup_;
    std::unique_ptr<AssistantSetupFacade> setupFace_;
    std::unique_ptr<NotesReadyHookFacade> notesReadyHook_;
    std::unique_ptr<AssistantSettingsFacade> settings_;
};

}  // namespace nolt
