// "Export as Markdown…" and "Export All as Markdown…": the three switches of what each note
// includes (an alert with check boxes before the folder panel, since the desktop's folder panel
// holds none; remembered as "markdownExport.options"), the folder (remembered as
// "markdownExport.lastFolder"), the export on the workers, and the alert that says what was
// written, with "Show in Files". A failure of one meeting's export sets the app's alert to
// "Could not export Markdown: <reason>". Export All covers every meeting but the demo ones.
// One choice at a time, as a modal panel is: while a command's switches or folder panel are
// asked, another start (the same press reaching the commands twice) is left out, so one press
// shows one alert and one panel, and each choice makes one export.
//
// What a killed export left in the remembered folder is removed on the workers when the commands
// are made, at launch, once: an export that comes first removes it itself before it writes.
//
// Threads: the main thread; the writing runs on the workers with copies of the meetings. The
// services must outlive the commands; destroying them stops what they run.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/base/FileQuestions.h"
#include "app/base/PromptCenter.h"
#include "app/exports/ExportServices.h"
#include "app/exports/MarkdownExportOptions.h"
#include "app/exports/MarkdownExportResult.h"
#include "app/people/DemoMeetings.h"
#include "app/store/MeetingStore.h"
#include "core/async/Prompt.h"
#include "core/async/Task.h"
#include "core/async/TaskScope.h"
#include "core/async/ThreadPool.h"
#include "core/files/FileSystem.h"
#include "platform/defaults/Defaults.h"

namespace nolt {

class MarkdownExportCommands {
public:
    struct Services {
        ExportServices common;
        // Shows the folder panel; none when cancelled.
        FileQuestions& panels;
        // Shows the alert with check boxes.
        PromptCenter& prompts;
        // Left out of Export All.
        const DemoMeetings& demos;
        // Written into every note as "Nolt <version>".
        std::string appVersion;
    };

    static constexpr std::string_view optionsKey = "markdownExport.options";
    static constexpr std::string_view lastFolderKey = "markdownExport.lastFolder";

    explicit MarkdownExportCommands(Services services);

    // Start the commands; each returns at once.
    void exportMeeting(const Meeting& meeting);
    void exportAll();
    // Every meeting of the store, in its order, but the demo meetings.
    std::vector<Meeting> meetingsForExportAll() const;

    // The alert after one meeting and after Export All: title, message, what to show.
    static Prompt resultAlert(const MarkdownExportResult& result);
    // The alert of the three switches, starting as `options` are.
    static Prompt optionsPrompt(std::string title, std::string message, const MarkdownExportOptions& options);
    // The switches chosen in it; none when it was cancelled.
    static std::optional<MarkdownExportOptions> chosenOptions(const PromptChoice& choice,
                                                              MarkdownExportOptions options);
    static Prompt summaryAlert(const MarkdownExportSummary& summary, const std::filesystem::path& folder);
    // What "Show in Files" selects after Export All: every note when there are 1 to 100, else
    // the folder.
    static std::vector<std::filesystem::path> revealed(const MarkdownExportSummary& summary,
                                                       const std::filesystem::path& folder);
    // The version text written into notes: "1.4 (812)", "1.4", or "development build".
    static std::string versionText(std::string_view version, std::string_view build);

private:
    struct Choice {
        std::filesystem::path folder;
        MarkdownExportOptions options;
    };

    Task<std::optional<Choice>> choose(std::string title, std::string message, std::string accept);
    Task<void> runOne(Meeting meeting);
    Task<void> runAll();
    MarkdownExportOptions completed(MarkdownExportOptions options) const;

    Services services_;
    // Whether the launch's removal of what a killed export left has run; shared with its job.
    std::shared_ptr<std::once_flag> swept_ = std::make_shared<std::once_flag>();
    std::filesystem::path leftovers_;
    // While a command's switches or folder panel are asked.
    bool choosing_ = false;
    TaskScope tasks_;
};

}  // namespace nolt
