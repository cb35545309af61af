// The one worker on which every material extraction of the app runs: one document at a time,
// in the order asked, off the caller's thread. Optical recognition gets a time bound per
// document (120 s unless told otherwise), so that one large scan cannot hold the queue; a page
// or image still unread when it passes counts as one whose recognition failed.
//
// The app makes one and awaits extract() from its loop's thread, where the task resumes.
// Destroying the indexer waits for the extraction that runs. Not copyable.
#pragma once

#include "app/documents/MeetingMaterialText.h"
#include "app/documents/TextRecognizer.h"
#include "core/async/Task.h"
#include "core/base/SerialQueue.h"
#include "core/files/FileSystem.h"

#include <chrono>
#include <filesystem>

namespace nolt {

class LocalMaterialIndexer {
public:
    static constexpr std::chrono::seconds defaultRecognitionTime{120};

    // `files` must outlive the indexer and be usable from its queue.
    explicit LocalMaterialIndexer(FileSystem& files,
                                  std::chrono::steady_clock::duration recognitionTime = defaultRecognitionTime);
    LocalMaterialIndexer(const LocalMaterialIndexer&) = delete;
    LocalMaterialIndexer& operator=(const LocalMaterialIndexer&) = delete;

    // The text and note of one material file, after every extraction asked for before it.
    Task<MeetingMaterialText::Extraction> extract(std::filesystem::path file);

private:
    FileSystem& files_;
    std::chrono::steady_clock::duration recognitionTime_;
    TextRecognizer recognizer_;  // used only on the queue
    // Last: destroyed first, so that no job outlives what it uses.
    SerialQueue queue_;
};

}  // namespace nolt
