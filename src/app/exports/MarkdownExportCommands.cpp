/*
 * Runs each export as a coroutine: ask for the switches and the folder, write on the workers, then
 * report in an alert. Both commands share choose(), which holds the flag that turns away a second
 * start. Both hand the worker a closure that owns its copies of the meetings, so the store may
 * change while the files are written. The once flag is shared with the launch's job, so leftovers
 * are dealt with before either export writes.
 */
#include "app/exports/MarkdownExportCommands.h"

#include "core/text/OutsideText.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "app/exports/ExportAlert.h"
#include "app/exports/MarkdownVaultExport.h"
#include "core/async/Awaitables.h"

namespace nolt {

namespace {

namespace fs = std::filesystem;
using Outcome = MarkdownExportResult::Outcome;

// Caps the warnings and the failures listed after Export All; the alert for one meeting passes its
// own full count instead.
constexpr std::size_t kShownLines = 5;
constexpr std::size_t kRevealedFiles = 100;
// The buttons of the switches' alert.
constexpr std::size_t kChooseFolder = 0;
// Both indexes follow the order of the buttons in optionsPrompt().
constexpr std::size_t kCancel = 1;

// Lines past `count` are left out without a mark; summaryAlert() gives the total of the failures
// in the line above them.
std::string joinedFirst(const std::vector<std::string>& lines, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < std::min(count, lines.size()); ++i) text += (i == 0 ? "" : "\n") + lines[i];
    return text;
}

// What a killed export left in `folder`, removed by whichever of the launch's job and the first
// export comes first.
void removeLeftoversOnce(std::once_flag& swept, FileSystem& files, const fs::path& folder) {
    // A second caller waits in call_once until the first has finished, so an export that meets the
    // launch's job halfway does not write into a folder still being cleared. With no remembered
    // folder the flag is left unused.
    if (!folder.empty()) std::call_once(swept, [&] { MarkdownVaultExport::removeLeftovers(files, folder); });
}

}  // namespace

// The later members read services_ rather than the parameter, which has been moved from; this
// works because services_ is declared first. tasks_ is declared last and so destroyed first, while
// the members its coroutines use still exist. leftovers_ keeps the folder remembered at launch,
// even when another is chosen later.
MarkdownExportCommands::MarkdownExportCommands(Services services)
    : services_(std::move(services)),
      leftovers_(services_.common.defaults.get<std::string>(lastFolderKey).value_or("")),
      tasks_(services_.common.loop) {
    if (leftovers_.empty()) return;
    // The job holds the flag and the folder by value and never `this`, so it may outlive the
    // commands; only the file system has to be there still.
    services_.common.workers.submit([swept = swept_, folder = leftovers_, &files = services_.common.files] {
        removeLeftoversOnce(*swept, files, folder);
    });
}

std::string MarkdownExportCommands::versionText(std::string_view version, std::string_view build) {
    // A build number without a version is not used.
    if (version.empty()) return "development build";
    if (build.empty()) return std::string(version);
    return fmt::format("{} ({})", version, build);
}

// Returns copies, so runAll() keeps a steady list across its waits.
std::vector<Meeting> MarkdownExportCommands::meetingsForExportAll() const {
    const std::set<UUID> demos = services_.demos.demoMeetingIDs();
    std::vector<Meeting> meetings;
    for (const Meeting& meeting : services_.common.store.meetings().get()) {
        if (!demos.contains(meeting.id)) meetings.push_back(meeting);
    }
    return meetings;
}

// The flag covers only the questions, so a new export can be started while an earlier one is still
// writing.
void MarkdownExportCommands::exportMeeting(const Meeting& meeting) {
    if (!choosing_) tasks_.spawn(runOne(meeting));
}

void MarkdownExportCommands::exportAll() {
    if (!choosing_) tasks_.spawn(runAll());
}

// Fills in what the stored switches do not carry. It is called while the worker's closure is being
// made, so the store is read before the work leaves for the workers.
MarkdownExportOptions MarkdownExportCommands::completed(MarkdownExportOptions options) const {
    options.yourName = services_.common.store.settings().get().synced.yourName;
    options.folderNames = services_.common.store.folderNames();
    return options;
}

Prompt MarkdownExportCommands::optionsPrompt(std::string title, std::string message,
                                             const MarkdownExportOptions& options) {
    return Prompt{.kind = Prompt::Kind::alert,
                  .title = std::move(title),
                  .message = std::move(message),
                  .buttons = {{"Choose Folder…", PromptButton::Role::primary}, {"Cancel", PromptButton::Role::cancel}},
                  .toggles = {{"Include audio (copied beside each note, linked from timestamps)", options.includeAudio},
                              {"Include attachments", options.includeAttachments},
                              {"Include transcript", options.includeTranscript}}};
}

// The switches are read by position, so their order has to match optionsPrompt(). An answer with
// any number of switches but three counts as cancelled, which keeps the indexes in range. The
// other fields pass through as they came.
std::optional<MarkdownExportOptions> MarkdownExportCommands::chosenOptions(const PromptChoice& choice,
                                                                           MarkdownExportOptions options) {
    if (choice.button != kChooseFolder || choice.toggles.size() != 3) return std::nullopt;
    options.includeAudio = choice.toggles[0];
    options.includeAttachments = choice.toggles[1];
    options.includeTranscript = choice.toggles[2];
    return options;
}

// Asks for the switches, then for the folder. Nothing is stored until both are answered, so
// cancelling the folder panel also drops the switches just changed.
Task<std::optional<MarkdownExportCommands::Choice>> MarkdownExportCommands::choose(std::string title,
                                                                                   std::string message,
                                                                                   std::string accept) {
    // Set before the first wait and cleared however the choice ends (answered, cancelled, stopped).
    choosing_ = true;
    // The pointer owns no memory: its deleter only resets the flag, and it also runs when the
    // coroutine is destroyed during a wait.
    const std::unique_ptr<bool, void (*)(bool*)> endsChoosing{&choosing_, [](bool* flag) { *flag = false; }};
    const std::optional<std::string> stored = services_.common.defaults.get<std::string>(optionsKey);
    MarkdownExportOptions options =
        stored ? MarkdownExportOptions::fromStoredJSON(*stored).value_or(MarkdownExportOptions{})
               : MarkdownExportOptions{};
    // `message` is copied here because the folder panel below shows the same text and takes it by
    // move.
    Prompt sheet = optionsPrompt(std::move(title), message, options);
    // Carries the Cancel button, so chosenOptions() turns it into no choice.
    const PromptChoice fallback{kCancel, {options.includeAudio, options.includeAttachments, options.includeTranscript}};
    const PromptChoice answer = co_await services_.prompts.ask(Question<PromptChoice>(std::move(sheet), fallback));
    std::optional<MarkdownExportOptions> chosen = chosenOptions(answer, options);
    if (!chosen) co_return std::nullopt;
    options = std::move(*chosen);
    FilePanelRequest request{.kind = FilePanelRequest::Kind::chooseFolder,
                             .message = std::move(message),
                             .acceptLabel = std::move(accept),
                             .directory = services_.common.defaults.get<std::string>(lastFolderKey).value_or("")};
    const std::optional<fs::path> folder = co_await services_.panels.choose(std::move(request));
    if (!folder) co_return std::nullopt;
    services_.common.defaults.set(optionsKey, options.storedJSON());
    services_.common.defaults.set(lastFolderKey, folder->string());
    co_return Choice{*folder, std::move(options)};
}

Task<void> MarkdownExportCommands::runOne(Meeting meeting) {
    std::optional<Choice> choice =
        co_await choose("Export as Markdown",
                        "Choose a folder, such as an Obsidian vault, for " + ExportAlert::quoted(meeting.title) +
                            ". Nolt never overwrites a note you edited.",
                        "Export");
    if (!choice) co_return;
    // Taken before the closure below moves `meeting` away.
    const fs::path from = services_.common.store.repository().directory(meeting.id);
    auto write = [meeting = std::move(meeting), folder = choice->folder, options = completed(choice->options), from,
                  &files = services_.common.files, version = services_.appVersion, swept = swept_,
                  leftovers = leftovers_] {
        removeLeftoversOnce(*swept, files, leftovers);
        return MarkdownVaultExport::exportMeeting(
            meeting, from, folder, options, MarkdownVaultExport::Environment{files, version, TimeZone::current()});
    };
    std::expected<MarkdownExportResult, MarkdownExportError> result =
        co_await runOn(services_.common.workers, std::move(write));
    if (!result) {
        services_.common.alert.showAlert("Could not export Markdown: " + result.error().description);
        co_return;
    }
    Prompt alert = resultAlert(*result);
    Task<void> offered = ExportAlert::offerReveal(services_.common, std::move(alert), {result->file});
    co_await std::move(offered);
}

// The number in the question is that of the meetings listed before the wait; fewer may be
// exported.
Task<void> MarkdownExportCommands::runAll() {
    const std::vector<Meeting> listed = meetingsForExportAll();
    if (listed.empty()) co_return;
    std::optional<Choice> choice = co_await choose(
        "Export All as Markdown",
        fmt::format(
            "Choose a folder, such as an Obsidian vault, for all {} meetings. Nolt never overwrites a note you edited.",
            listed.size()),
        "Export All");
    if (!choice) co_return;
    services_.common.store.flushPendingSaves();
    std::vector<MarkdownVaultExport::Pair> pairs;
    for (const Meeting& meeting : listed) {
        // Looked up again because the store may have changed while the questions were open: a
        // meeting edited since is exported as it is now, and one deleted since is left out, so 12
        // listed with 1 deleted gives 11 pairs.
        if (const Meeting* current = services_.common.store.meeting(meeting.id)) {
            pairs.emplace_back(*current, services_.common.store.repository().directory(meeting.id));
        }
    }
    // The closure is mutable so that the pairs can be moved on; in a const one they would be
    // copied, transcripts and all.
    auto write = [pairs = std::move(pairs), folder = choice->folder, options = completed(choice->options),
                  &files = services_.common.files, version = services_.appVersion, swept = swept_,
                  leftovers = leftovers_]() mutable {
        removeLeftoversOnce(*swept, files, leftovers);
        return MarkdownVaultExport::exportAll(std::move(pairs), folder, options,
                                              MarkdownVaultExport::Environment{files, version, TimeZone::current()});
    };
    const MarkdownExportSummary summary = co_await runOn(services_.common.workers, std::move(write));
    Prompt alert = summaryAlert(summary, choice->folder);
    Task<void> offered =
        ExportAlert::offerReveal(services_.common, std::move(alert), revealed(summary, choice->folder));
    co_await std::move(offered);
}

// Only results count, not skipped or failed meetings: 3 results out of 5 meetings select those 3
// notes, and notes that were already up to date are among them.
std::vector<fs::path> MarkdownExportCommands::revealed(const MarkdownExportSummary& summary, const fs::path& folder) {
    const std::size_t count = summary.results.size();
    if (count < 1 || count > kRevealedFiles) return {folder};
    std::vector<fs::path> notes;
    for (const MarkdownExportResult& result : summary.results) notes.push_back(result.file);
    return notes;
}

Prompt MarkdownExportCommands::resultAlert(const MarkdownExportResult& result) {
    const std::string file = OutsideText::isolated(result.file.filename().string());
    std::string title;
    std::string message;
    switch (result.outcome) {
        case Outcome::created:
        case Outcome::updated:
            title = "Exported " + ExportAlert::quoted(result.title);
            message = "Saved " + file + ".";
            break;
        case Outcome::unchanged:
            title = ExportAlert::quoted(result.title) + " is already up to date";
            message = file + " already matches this meeting.";
            break;
        case Outcome::keptEditedCopy:
            title = "Exported a new copy of " + ExportAlert::quoted(result.title);
            message = "You edited " + OutsideText::isolated(result.edited.filename().string()) +
                      ", so Nolt left it unchanged and saved " + file + " beside it.";
            break;
    }
    // Each warning is shown here, as the limit passed is the size of the list.
    if (!result.warnings.empty()) message += "\n\n" + joinedFirst(result.warnings, result.warnings.size());
    return ExportAlert::done(std::move(title), std::move(message));
}

// Collects paragraphs in a fixed order, each only when it has something to say. The title counts
// the unchanged notes too: 10 results with 4 unchanged and 1 edited give "Exported 10 meetings",
// then "4 already up to date." and the sentence about the 1 kept version.
Prompt MarkdownExportCommands::summaryAlert(const MarkdownExportSummary& summary, const fs::path& folder) {
    const std::size_t count = summary.results.size();
    std::string title = count == 1 ? "Exported 1 meeting" : fmt::format("Exported {} meetings", count);
    std::vector<std::string> entries;
    const auto counted = [&](Outcome outcome) {
        return std::count_if(summary.results.begin(), summary.results.end(),
                             [&](const MarkdownExportResult& result) { return result.outcome == outcome; });
    };
    if (const auto unchanged = counted(Outcome::unchanged); unchanged > 0) {
        entries.push_back(fmt::format("{} already up to date.", unchanged));
    }
    if (const auto kept = counted(Outcome::keptEditedCopy); kept > 0) {
        entries.push_back(
            fmt::format("{} had been edited, so Nolt kept your version and saved a new copy beside it.", kept));
    }
    std::vector<std::string> warnings;
    for (const MarkdownExportResult& result : summary.results) {
        // The title goes in front because warnings of several meetings share one list, and the
        // limit is applied to that whole list.
        for (const std::string& warning : result.warnings)
            warnings.push_back(OutsideText::isolated(result.title) + ": " + warning);
    }
    if (!warnings.empty()) entries.push_back(joinedFirst(warnings, kShownLines));
    if (!summary.skipped.empty()) {
        std::string skipped;
        for (const std::string& title : summary.skipped) skipped += (skipped.empty() ? "" : ", ") + title;
        entries.push_back("Skipped while recording: " + skipped + ".");
    }
    if (!summary.failures.empty()) {
        // With 8 failures this says "Could not export 8:" and lists the first 5.
        entries.push_back(fmt::format("Could not export {}:\n", summary.failures.size()) +
                          joinedFirst(summary.failures, kShownLines));
    }
    std::string message;
    for (const std::string& entry : entries) message += (message.empty() ? "" : "\n\n") + entry;
    // Created and updated notes add no paragraph, so this is the text when there was nothing to
    // remark on.
    if (message.empty()) message = "Saved to " + OutsideText::isolated(folder.string()) + ".";
    return ExportAlert::done(std::move(title), std::move(message));
}

}  // namespace nolt
