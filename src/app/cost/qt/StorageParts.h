// The Settings window's Storage tab in the running app: its disk use, recently deleted audio and
// storage manager over the library and the app's audio retention, showing folders in the file
// manager.
//
// Threads: the main thread. Everything in Needs must outlive the parts.
#pragma once

#include <memory>

namespace nolt {

class AudioRetention;
class Desktop;
class FileSystem;
class MainLoop;
class MeetingStore;
class StorageFacade;
class ThreadPool;

class StorageParts {
public:
    struct Needs {
        MainLoop& loop;
        // Where the library's disk use is measured.
        ThreadPool& workers;
        FileSystem& files;
        MeetingStore& store;
        AudioRetention& retention;
        Desktop& desktop;
    };

    explicit StorageParts(Needs needs);
    ~StorageParts();
    StorageParts(const StorageParts&) = delete;
    StorageParts& operator=(const StorageParts&) = delete;

    StorageFacade& facade() { return *facade_; }

private:
    std::unique_ptr<StorageFacade> facade_;
};

}  // namespace nolt
