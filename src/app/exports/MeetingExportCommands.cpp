#include "app/exports/MeetingExportCommands.h"

#include "app/exports/ExportAlert.h"
#include "app/exports/MarkdownVaultExport.h"
#include "core/async/Awaitables.h"
#include "core/text/Locales.h"

namespace nolt {

namespace fs = std::filesystem;

MeetingExportCommands::MeetingExportCommands(Services services)
    : services_(std::move(services)), tasks_(services_.common.loop) {}

void MeetingExportCommands::exportMeeting(const Meeting& meeting, MeetingExportFormat format) {
    tasks_.spawn(run(meeting, format));
}

Task<void> MeetingExportCommands::run(Meeting meeting, MeetingExportFormat format) {
    const TimeZone zone = TimeZone::current();
    FilePanelRequest request{
        .kind = FilePanelRequest::Kind::saveFile,
        .message = "Save " + ExportAlert::quoted(meeting.title) + " as " + std::string(MeetingExportFormats::kindText(format)) + ".",
        .acceptLabel = "Export",
        .directory = services_.common.defaults.get<std::string>(lastFolderKey).value_or(""),
        .suggestedName = MarkdownVaultExport::baseName(meeting, zone) + "." + std::string(MeetingExportFormats::extension(format)),
        .nameFilters = {std::string(MeetingExportFormats::nameFilter(format))}};
    const std::optional<fs::path> chosen = co_await services_.chooseFile(std::move(request));
    if (!chosen) co_return;
    services_.common.defaults.set(lastFolderKey, chosen->parent_path().string());
    services_.common.store.flushPendingSaves();
    const MeetingExport::Options options{.dateText = MeetingFileExport::dateText(meeting, services_.locale, zone),
                                         .yourName = services_.common.store.settings().get().synced.yourName,
                                         .includeTranscript = true};
    const std::string title = meeting.title;
    auto write = [meeting = std::move(meeting), format, options, destination = *chosen, &files = services_.common.files,
                  writePDF = services_.writePDF, region = Locales::regionCode(services_.locale)] {
        return MeetingFileExport::write(
            meeting, format, options, destination,
            MeetingFileExport::Environment{.files = files, .writePDF = writePDF, .pageSize = PDFPageSize::preferred(region)});
    };
    const std::expected<void, std::string> written = co_await runOn(services_.common.workers, std::move(write));
    if (!written) {
        services_.common.alert("Could not export " + std::string(MeetingExportFormats::kindText(format)) + ": " + written.error());
        co_return;
    }
    Prompt done = ExportAlert::done("Exported " + ExportAlert::quoted(title), "Saved " + chosen->filename().string() + ".");
    const std::size_t answer = co_await services_.common.ask(std::move(done));
    if (answer == ExportAlert::showInFiles && services_.common.reveal) services_.common.reveal(*chosen);
}

}  // namespace nolt
