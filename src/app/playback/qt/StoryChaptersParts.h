// The "Story chapters" sheet in the running app (App.storyChapters): the chapters' export
// package, cutting its clips and sharing its photos as JPEG, the sheet over it, which opens and
// closes with the window's choice of meeting, and its face.
//
// Threads: the main thread. Everything in Needs must outlive the parts.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "app/base/Published.h"
#include "app/base/Subscription.h"
#include "core/base/UUID.h"

namespace nolt {

class AudioFileOpener;
class ClipCutter;
class Desktop;
class FileQuestions;
class FileSystem;
class MainLoop;
class MeetingStore;
class SavedAudioActions;
class StoryChapterPackage;
class StoryChaptersFacade;
class StoryChaptersSheet;
class ThreadPool;

class StoryChaptersParts {
public:
    struct Needs {
        MainLoop& loop;
        ThreadPool& workers;
        FileSystem& files;
        AudioFileOpener& audio;
        MeetingStore& store;
        ClipCutter& clips;
        SavedAudioActions& savedAudio;
        // Where the chapters' folder goes.
        FileQuestions& panels;
        // Shows the written folder in the file manager.
        Desktop& desktop;
        // The meeting whose chapters the window shows; none closes the sheet.
        Published<std::optional<UUID>>& shown;
        // Where the file panel last took a chapter's export: a killed export's leftovers there
        // are removed before the next one.
        std::filesystem::path lastFolder;
    };

    explicit StoryChaptersParts(Needs needs);
    ~StoryChaptersParts();
    StoryChaptersParts(const StoryChaptersParts&) = delete;
    StoryChaptersParts& operator=(const StoryChaptersParts&) = delete;

    StoryChaptersFacade& facade() { return *facade_; }

private:
    std::unique_ptr<StoryChapterPackage> package_;
    std::unique_ptr<StoryChaptersSheet> sheet_;
    std::unique_ptr<StoryChaptersFacade> facade_;
    Subscription shown_;
};

}  // namespace nolt
