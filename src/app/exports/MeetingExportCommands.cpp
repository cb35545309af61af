/*
 * Runs the two export flows as coroutines on a task scope. Each asks for a destination, remembers
 * its parent folder, flushes the store's pending saves, writes, and ends in either an error alert
 * or a prompt that offers to reveal the result. The single-file flow sends its writing to the
 * workers itself, while the package flow hands the worker pool to ConfirmedNotesPackage and awaits
 * it. In both, the title and the options are read from the meeting before it is moved into the
 * writing step.
 */
#include "app/exports/MeetingExportCommands.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/exports/ExportAlert.h"
#include "app/exports/MarkdownVaultExport.h"
#include "core/async/Awaitables.h"
#include "core/text/Locales.h"

namespace nolt {

namespace fs = std::filesystem;

// The scope takes its loop from the member, since the parameter has already been moved from; this
// needs services_ to stay declared before tasks_.
MeetingExportCommands::MeetingExportCommands(Services services)
    : services_(std::move(services)), tasks_(services_.common.loop) {}

namespace {

constexpr std::size_t kShownWarnings = 5;

}  // namespace

// The coroutine takes the meeting by value, so its frame owns a copy and the caller's reference
// need not last beyond this call.
void MeetingExportCommands::exportMeeting(const Meeting& meeting, MeetingExportFormat format) {
    tasks_.spawn(run(meeting, format));
}

void MeetingExportCommands::exportConfirmedNotes(const Meeting& meeting) { tasks_.spawn(runPackage(meeting)); }

// Both flows call this after the panel closes, so the person's name is the one in the settings at
// that moment.
MeetingExport::Options MeetingExportCommands::exportOptions(const Meeting& meeting, const TimeZone& zone) const {
    return MeetingExport::Options{.dateText = MeetingFileExport::dateText(meeting, services_.locale, zone),
                                  .yourName = services_.common.store.settings().get().synced.yourName,
                                  .includeTranscript = true};
}

Task<void> MeetingExportCommands::run(Meeting meeting, MeetingExportFormat format) {
    // One zone serves the suggested name, the heading date and the export time, so they agree even
    // if the system's zone changes while the panel is open.
    const TimeZone zone = TimeZone::current();
    // With no folder remembered the directory is empty. The format supplies the extension and the
    // filter, so a Word export suggests a name ending in ".docx".
    FilePanelRequest request{.kind = FilePanelRequest::Kind::saveFile,
                             .message = "Save " + ExportAlert::quoted(meeting.title) + " as " +
                                        std::string(MeetingExportFormats::kindText(format)) + ".",
                             .acceptLabel = "Export",
                             .directory = services_.common.defaults.get<std::string>(lastFolderKey).value_or(""),
                             .suggestedName = MarkdownVaultExport::baseName(meeting, zone) + "." +
                                              std::string(MeetingExportFormats::extension(format)),
                             .nameFilters = {std::string(MeetingExportFormats::nameFilter(format))}};
    const std::optional<fs::path> chosen = co_await services_.panels.choose(std::move(request));
    // Cancelling ends here, before the remembered folder is changed or anything is saved.
    if (!chosen) co_return;
    // Stored before the write, so the folder is remembered even when the export then fails. The
    // package flow shares this key.
    services_.common.defaults.set(lastFolderKey, chosen->parent_path().string());
    services_.common.store.flushPendingSaves();
    const std::string title = meeting.title;
    const MeetingExport::Options options = exportOptions(meeting, zone);
    // Everything the worker needs is captured here, so the closure doesn't use `this`: values are
    // copied or moved in, and the region and export time are worked out before the job is queued.
    // The file system and PDF writer are captured by reference and must outlive the job.
    auto write = [meeting = std::move(meeting), format, options, destination = *chosen, &files = services_.common.files,
                  &pdf = services_.pdf, region = Locales::regionCode(services_.locale),
                  exportedAt = zone.civilTime(services_.common.loop.clock().now())] {
        return MeetingFileExport::write(
            meeting, format, options, destination,
            MeetingFileExport::Environment{
                .files = files, .pdf = pdf, .pageSize = PDFPageSize::preferred(region), .exportedAt = exportedAt});
    };
    const std::expected<void, std::string> written = co_await runOn(services_.common.workers, std::move(write));
    if (!written) {
        services_.common.alert.showAlert("Could not export " + std::string(MeetingExportFormats::kindText(format)) +
                                         ": " + written.error());
        co_return;
    }
    Prompt done =
        ExportAlert::done("Exported " + ExportAlert::quoted(title), "Saved " + chosen->filename().string() + ".");
    // Only a successful write gets this far; the path goes along so that the prompt can reveal the
    // file.
    Task<void> offered = ExportAlert::offerReveal(services_.common, std::move(done), {*chosen});
    co_await std::move(offered);
}

Task<void> MeetingExportCommands::runPackage(Meeting meeting) {
    const TimeZone zone = TimeZone::current();
    // The name has no extension and the request no filters, because the chosen path becomes a
    // folder.
    FilePanelRequest request{.kind = FilePanelRequest::Kind::saveFile,
                             .message = "Save a folder with the confirmed statements of " +
                                        ExportAlert::quoted(meeting.title) +
                                        " as Markdown and PDF, and an audio clip for each.",
                             .acceptLabel = "Export",
                             .directory = services_.common.defaults.get<std::string>(lastFolderKey).value_or(""),
                             .suggestedName = MarkdownVaultExport::baseName(meeting, zone) + " confirmed notes"};
    const std::optional<fs::path> chosen = co_await services_.panels.choose(std::move(request));
    if (!chosen) co_return;
    // This is the folder that holds the package, not the package itself: choosing "/a/b confirmed
    // notes" stores "/a", so the next panel starts beside it.
    services_.common.defaults.set(lastFolderKey, chosen->parent_path().string());
    services_.common.store.flushPendingSaves();
    const MeetingExport::Options options = exportOptions(meeting, zone);
    const std::string title = meeting.title;
    // The closure keeps its own copy of the meeting, because the original is moved away in the
    // call below. The repository is held by reference.
    ConfirmedNotesPackage::AudioFile audioFile = [&repository = services_.common.store.repository(),
                                                  meeting](const AudioArtifact& recording) {
        return repository.audioURL(meeting, recording);
    };
    ConfirmedNotesPackage::Environment environment{
        .workers = services_.common.workers,
        .files = services_.common.files,
        .trash = services_.trash,
        .clips = services_.clips,
        .pdf = services_.pdf,
        .pageSize = PDFPageSize::preferred(Locales::regionCode(services_.locale)),
        .appVersion = services_.appVersion};
    const std::expected<ConfirmedNotesPackage::Result, std::string> written =
        co_await ConfirmedNotesPackage::exportPackage(std::move(meeting), std::move(audioFile), options, *chosen,
                                                      std::move(environment));
    if (!written) {
        services_.common.alert.showAlert("Could not export the confirmed notes package: " + written.error());
        co_return;
    }
    Prompt done = packageAlert(title, *written);
    // Reveals the folder that the result reports, not the path chosen in the panel.
    Task<void> offered = ExportAlert::offerReveal(services_.common, std::move(done), {written->folder});
    co_await std::move(offered);
}

// Zero takes the plural: counts of 1, 0 and 2 give "1 confirmed statement with 0 clips; 2 not
// verified."
Prompt MeetingExportCommands::packageAlert(std::string_view title, const ConfirmedNotesPackage::Result& result) {
    const auto plural = [](std::size_t count) { return count == 1 ? "" : "s"; };
    std::string detail =
        fmt::format("{} confirmed statement{} with {} clip{}; {} not verified.", result.confirmedCount,
                    plural(result.confirmedCount), result.clipCount, plural(result.clipCount), result.unverifiedCount);
    // A blank line sets the first warning off from the counts, and later ones follow on lines of
    // their own. With seven warnings, the first five are shown and the other two are left out.
    for (std::size_t i = 0; i < std::min(result.warnings.size(), kShownWarnings); ++i) {
        detail += (i == 0 ? "\n\n" : "\n") + result.warnings[i];
    }
    return ExportAlert::done("Exported confirmed notes for " + ExportAlert::quoted(title), std::move(detail));
}

}  // namespace nolt
