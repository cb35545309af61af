// Opens a file in the desktop's app for it. The meeting's files ask it for an attachment; the
// window's parts answer it (WindowParts, through the desktop).
//
// Threads: main thread.
#pragma once

#include <filesystem>

namespace nolt {

class FileOpener {
public:
    virtual ~FileOpener() = default;

    // False when that failed.
    virtual bool openFile(const std::filesystem::path& file) = 0;
};

}  // namespace nolt
