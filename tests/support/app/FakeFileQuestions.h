// File panels that answer at once and keep every request, in the order asked: a panel of one
// path answers `chosen` (a folder panel `chosenFolder` when that is set), a panel of several
// `chosenFiles`; an empty answer is a cancel. Main thread, as the panels it stands for.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "app/base/FileQuestions.h"

namespace nolt {

class FakeFileQuestions final : public FileQuestions {
public:
    std::optional<std::filesystem::path> chosen;
    std::optional<std::filesystem::path> chosenFolder;
    std::vector<std::filesystem::path> chosenFiles;
    std::vector<FilePanelRequest> asked;

    Task<std::optional<std::filesystem::path>> choose(FilePanelRequest request) override {
        const bool folder = request.kind == FilePanelRequest::Kind::chooseFolder;
        asked.push_back(std::move(request));
        if (folder && chosenFolder) co_return chosenFolder;
        co_return chosen;
    }
    Task<std::vector<std::filesystem::path>> chooseFiles(FilePanelRequest request) override {
        asked.push_back(std::move(request));
        co_return chosenFiles;
    }
};

}  // namespace nolt
