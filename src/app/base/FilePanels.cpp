/*
 * Turns a file panel request into chosen paths, through the desktop's chooser where one was given
 * and otherwise through a prompt of the app's own. choose() is chooseFiles() cut to its first
 * path, so both settle the start folder, ask, and store where the answer lay. The folder is
 * written into the request before anything is asked, so a fallback from the desktop's chooser to
 * the app's own panel keeps it. remember() and startFolder() meet only through the key that
 * lastFolderKey() builds from the purpose.
 */
#include "app/base/FilePanels.h"

#include <string>
#include <system_error>

#include "core/files/HomeFolder.h"
#include "platform/defaults/Defaults.h"

namespace nolt {

namespace {

// The alert shown when no panel could be shown, saying `why`.
Prompt failure(std::string_view why) {
    return Prompt{.kind = Prompt::Kind::alert,
                  .title = "Can't Show the File Panel",
                  .message = std::string(why) + " Nothing was chosen.",
                  .buttons = {{.label = "OK", .role = PromptButton::Role::primary}}};
}

// The error_code overload makes a path that cannot be examined count as no folder instead of
// throwing.
bool isFolder(const std::filesystem::path& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

}  // namespace

std::string FilePanels::lastFolderKey(std::string_view purpose) {
    return "filePanel.lastFolder." + std::string(purpose);
}

std::filesystem::path FilePanels::startFolder(const std::string& purpose) const {
    if (remembered_ && !purpose.empty()) {
        // A purpose with nothing stored yields an empty path, which isFolder() refuses, so it
        // falls through to the home folders like a stored folder that has gone.
        const std::filesystem::path last = remembered_->get<std::string>(lastFolderKey(purpose)).value_or("");
        if (isFolder(last)) return last;
    }
    const std::filesystem::path home = homeFolder();
    return isFolder(home / "Documents") ? home / "Documents" : home;
}

void FilePanels::remember(const FilePanelRequest& request, const std::vector<std::filesystem::path>& chosen) {
    // An empty answer leaves the folder stored earlier in place.
    if (!remembered_ || request.purpose.empty() || chosen.empty()) return;
    const std::filesystem::path& first = chosen.front();
    const bool folder = request.kind == FilePanelRequest::Kind::chooseFolder;
    // Choosing the file /data/notes/a.txt stores /data/notes; choosing the folder /data/notes
    // stores that same path, not its parent. Of several files, the first decides.
    remembered_->set(lastFolderKey(request.purpose), (folder ? first : first.parent_path()).string());
}

Prompt FilePanels::prompt(const FilePanelRequest& request) {
    Prompt prompt;
    switch (request.kind) {
        case FilePanelRequest::Kind::openFile: prompt.kind = Prompt::Kind::openFile; break;
        case FilePanelRequest::Kind::openFiles: prompt.kind = Prompt::Kind::openFiles; break;
        case FilePanelRequest::Kind::openItems: prompt.kind = Prompt::Kind::openItems; break;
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

Prompt FilePanels::ownPanelFailure(std::string_view reason) {
    return failure("Nolt's file panel could not be loaded (" + std::string(reason) +
                   "). Installing Qt's QML modules (qml6-module-qt-labs-folderlistmodel) provides it.");
}

Task<std::optional<std::filesystem::path>> FilePanels::choose(FilePanelRequest request) {
    const std::vector<std::filesystem::path> chosen = co_await chooseFiles(std::move(request));
    if (chosen.empty()) co_return std::nullopt;
    co_return chosen.front();
}

Task<std::vector<std::filesystem::path>> FilePanels::chooseFiles(FilePanelRequest request) {
    // A folder the caller kept may have gone since (removed, unmounted): a desktop's chooser
    // sent there opens wherever it likes, often the process's working folder.
    if (!isFolder(request.directory)) request.directory = startFolder(request.purpose);
    if (desktop_) {
        std::expected<std::vector<std::filesystem::path>, FileChooserError> answer = co_await desktop_->choose(request);
        // An empty list is an answer too and ends here, so no second panel follows it. remember()
        // has to read the paths before the return moves them out.
        if (answer) {
            remember(request, *answer);
            co_return std::move(*answer);
        }
        // Only this kind of error ends in an alert; any other leaves the branch and reaches the
        // app's own panel below.
        if (answer.error().kind == FileChooserError::Kind::failed) {
            const std::size_t closed =
                co_await prompts_.ask(Question<std::size_t>(failure(answer.error().message()), 0));
            (void)closed;
            co_return std::vector<std::filesystem::path>{};
        }
    }
    Question<std::vector<std::filesystem::path>> question(prompt(request), {});
    std::vector<std::filesystem::path> chosen = co_await prompts_.ask(std::move(question));
    remember(request, chosen);
    co_return chosen;
}

}  // namespace nolt
