// What a file chooser is asked for: a file to open, several files to open, a file to save (with
// a suggested name) or a folder, with its title, the folder it opens in and its name filters
// ("Audio (*.m4a *.wav)"). Plain value; any thread.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace nolt {

struct FileChooserRequest {
    enum class Kind { openFile, openFiles, saveFile, chooseFolder };

    Kind kind = Kind::openFile;
    std::string title;
    std::filesystem::path directory;
    std::string suggestedName;
    std::vector<std::string> nameFilters;

    bool operator==(const FileChooserRequest&) const = default;
};

}  // namespace nolt
