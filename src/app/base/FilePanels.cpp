#include "app/base/FilePanels.h"

namespace nolt {

Prompt FilePanels::prompt(const FilePanelRequest& request) {
    Prompt prompt;
    switch (request.kind) {
        case FilePanelRequest::Kind::openFile: prompt.kind = Prompt::Kind::openFile; break;
        case FilePanelRequest::Kind::openFiles: prompt.kind = Prompt::Kind::openFiles; break;
        case FilePanelRequest::Kind::saveFile: prompt.kind = Prompt::Kind::saveFile; break;
        case FilePanelRequest::Kind::chooseFolder: prompt.kind = Prompt::Kind::chooseFolder; break;
    }
    // A desktop's panel shows a title and no message: a panel without a title of its own says
    // what it is for there.
    prompt.title = request.title.empty() ? request.message : request.title;
    prompt.message = request.message;
    if (!request.acceptLabel.empty()) prompt.buttons = {{request.acceptLabel, PromptButton::Role::primary}};
    prompt.directory = request.directory;
    prompt.suggestedName = request.suggestedName;
    prompt.nameFilters = request.nameFilters;
    return prompt;
}

Task<std::optional<std::filesystem::path>> FilePanels::choose(FilePanelRequest request) {
    const std::vector<std::filesystem::path> chosen = co_await chooseFiles(std::move(request));
    if (chosen.empty()) co_return std::nullopt;
    co_return chosen.front();
}

Task<std::vector<std::filesystem::path>> FilePanels::chooseFiles(FilePanelRequest request) {
    Question<std::vector<std::filesystem::path>> question(prompt(request), {});
    std::vector<std::filesystem::path> chosen = co_await prompts_.ask(std::move(question));
    co_return chosen;
}

}  // namespace nolt
