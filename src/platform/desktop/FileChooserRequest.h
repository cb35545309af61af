// What a file chooser is asked for: a file to open, several files to open, several files and
// folders to open (folders taken as they are, not opened), a file to save (with a suggested
// name) or a folder, with its title, message and accept button, the folder it opens
// in and its name filters ("Audio (*.m4a *.wav)"), and what the app asks it for. Plain value;
// any thread.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace nolt {

struct FileChooserRequest {
    enum class Kind { openFile, openFiles, openItems, saveFile, chooseFolder };

    Kind kind = Kind::openFile;
    std::string title;
    // What the chooser is for, in a sentence (the title when it has none); and its accept
    // button's label when it names the action ("Export clip"). Empty: none, and the desktop's
    // own label.
    std::string message;
    std::string acceptLabel;
    std::filesystem::path directory;
    std::string suggestedName;
    std::vector<std::string> nameFilters;
    // Which of the app's questions this is ("attachment", "syncedFolder"): a chooser without a
    // `directory` opens where the last one of the same purpose was answered. Not shown.
    std::string purpose;

    bool operator==(const FileChooserRequest&) const = default;
};

}  // namespace nolt
