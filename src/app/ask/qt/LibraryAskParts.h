// The ask window in the running app (App.ask): the app model's ask model, made on the window's
// first opening and writing its answers through the model, the saved actions' editor over the
// library's folder, and the window's face, which plays passages through the window's player.
//
// Threads: the main thread. Everything in Needs must outlive the parts; the ask model the app
// model makes holds the parts' writer, so the parts go only as the app ends.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/ask/LibraryAskSource.h"
#include "app/ask/WrittenLibraryAnswer.h"
#include "app/base/Published.h"
#include "app/pipeline/PassageFocus.h"

namespace nolt {

class AnswerPlayback;
class AppModel;
class FileSystem;
class LibraryAskFacade;
class MainLoop;
class MeetingStore;
class SavedActionsEditor;
class ThreadPool;

class LibraryAskParts final : public LibraryAskSource {
public:
    struct Needs {
        MainLoop& loop;
        ThreadPool& workers;
        FileSystem& files;
        MeetingStore& store;
        AppModel& model;
        // Where an answer's passage is shown.
        Published<std::optional<PassageFocus>>& passageFocus;
        AnswerPlayback& audio;
        // Where the person's saved actions are kept.
        std::filesystem::path libraryFolder;
        // Whether the window shows, and the question asked from the library's search field.
        Published<bool>& showing;
        Published<std::string>& askedFromSearch;
    };

    explicit LibraryAskParts(Needs needs);
    ~LibraryAskParts() override;
    LibraryAskParts(const LibraryAskParts&) = delete;
    LibraryAskParts& operator=(const LibraryAskParts&) = delete;

    LibraryAskFacade& facade() { return *facade_; }
    LibraryAskModel& libraryAsk() override;

private:
    AppModel& model_;
    WrittenLibraryAnswer writtenAnswers_;
    std::unique_ptr<SavedActionsEditor> editor_;
    std::unique_ptr<LibraryAskFacade> facade_;
};

}  // namespace nolt
