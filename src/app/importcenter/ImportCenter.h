// The import center's road for recording files the person brings in: one file added to a
// meeting (a drop, or "Import audio…"), or "Import recordings…", whose open panel's files each
// become a meeting of their own, one after another. Each file goes through the audio importer;
// a failure, or a file imported before, is said in the app's alert, and the meeting is not
// processed. Nothing starts while a backup or restore runs (the refusal says why). Planning and
// queueing imports is not part of this program yet; this runs the single road directly.
//
// Threads: the main loop's. Everything in Services must outlive the center; destroying it
// destroys its suspended imports without resuming them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/base/PromptCenter.h"
#include "app/store/LibraryActivity.h"
#include "app/store/MeetingStore.h"
#include "core/async/MainLoop.h"
#include "core/async/Task.h"
#include "core/async/TaskScope.h"
#include "core/async/ThreadPool.h"
#include "core/base/UUID.h"
#include "core/capture/AudioFileOpener.h"
#include "core/files/FileSystem.h"

namespace nolt {

class ImportCenter {
public:
    struct Services {
        MainLoop& loop;
        MeetingStore& store;
        FileSystem& files;
        AudioFileOpener& audio;
        // Copying and measuring the files.
        ThreadPool& workers;
        // Asks with the open panel.
        PromptCenter& prompts;
        // The app's one alert.
        std::function<void(std::string)> alert;
        // True, having told the person, when a backup or restore runs.
        std::function<bool(LibraryBusyAction)> refuseWhileLibraryBusy;
    };

    explicit ImportCenter(Services services);

    // Adds the recording `file` to the meeting `meetingID` in the background.
    void importAudio(std::filesystem::path file, UUID meetingID);
    // "Import recordings…": the open panel, then each chosen file imported as a meeting of its
    // own; nothing when the panel is cancelled.
    void chooseAndImport();
    // While a file is being imported.
    bool working() const { return running_ > 0; }

    static constexpr std::string_view importPanelTitle = "Import";
    // The files the import panels offer.
    static constexpr std::string_view recordingFilesFilter =
        "Audio and video (*.m4a *.mp3 *.wav *.aac *.aif *.aiff *.caf *.flac *.ogg *.opus *.mp4 *.m4v *.mov *.webm "
        "*.mkv)";
    static constexpr std::string_view alreadyImported = "Already imported in “";
    static constexpr std::string_view someMeeting = "a meeting";

private:
    // One import through the audio importer, its failure or duplicate said in the alert.
    Task<void> importFile(std::filesystem::path file, std::optional<UUID> attachTo, bool fromPanel);
    Task<void> chooseAndImportFiles();

    Services services_;
    std::size_t running_ = 0;
    TaskScope tasks_;
};

}  // namespace nolt
