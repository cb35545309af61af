#include "app/importcenter/ImportCenter.h"

#include <utility>

#include "app/audioimport/AudioImporter.h"
#include "app/audioimport/ImportNaming.h"
#include "app/base/FilePanels.h"
#include "core/text/TimeZone.h"

namespace nolt {

namespace {

// The plan of one file, named after it as the import center names a single recording.
ImportPlan planOf(const std::filesystem::path& file) {
    ImportPlan plan;
    plan.tracks.push_back({file, std::nullopt});
    plan.title = ImportNaming::clean(file.stem().string());
    plan.displayName = file.filename().string();
    return plan;
}

// The open panel's files, asked through the prompt center (none when cancelled).
Task<std::vector<std::filesystem::path>> askForFiles(PromptCenter& prompts, FilePanelRequest request) {
    Question<std::vector<std::filesystem::path>> question(FilePanels::prompt(request), {});
    std::vector<std::filesystem::path> chosen = co_await prompts.ask(std::move(question));
    co_return chosen;
}

}  // namespace

ImportCenter::ImportCenter(Services services) : services_(std::move(services)), tasks_(services_.loop) {}

void ImportCenter::importAudio(std::filesystem::path file, UUID meetingID) {
    if (services_.refuseWhileLibraryBusy(LibraryBusyAction::importRecordings)) return;
    tasks_.spawn(importFile(std::move(file), meetingID, false));
}

void ImportCenter::chooseAndImport() {
    if (services_.refuseWhileLibraryBusy(LibraryBusyAction::importRecordings)) return;
    tasks_.spawn(chooseAndImportFiles());
}

Task<void> ImportCenter::chooseAndImportFiles() {
    FilePanelRequest request{.kind = FilePanelRequest::Kind::openFiles,
                             .title = std::string(importPanelTitle),
                             .nameFilters = {std::string(recordingFilesFilter)}};
    std::vector<std::filesystem::path> chosen = co_await askForFiles(services_.prompts, std::move(request));
    for (std::filesystem::path& file : chosen) {
        co_await importFile(std::move(file), std::nullopt, true);
    }
}

Task<void> ImportCenter::importFile(std::filesystem::path file, std::optional<UUID> attachTo, bool fromPanel) {
    ++running_;
    AudioImporter importer({.store = services_.store,
                            .files = services_.files,
                            .audio = services_.audio,
                            .workers = services_.workers,
                            .clock = services_.loop.clock()},
                           TimeZone::current());
    const ImportLedger::Via via = fromPanel ? ImportLedger::Via::picker : ImportLedger::Via::drop;
    std::expected<AudioImporter::Outcome, AudioImporter::Failure> done =
        co_await importer.perform(planOf(file), attachTo, false, via, [](AudioImporter::Stage) {});
    --running_;
    if (!done) {
        services_.alert(AudioImporter::message(done.error()));
        co_return;
    }
    switch (done->kind) {
        case AudioImporter::Outcome::Kind::imported: break;
        case AudioImporter::Outcome::Kind::failed: services_.alert(done->failure); break;
        case AudioImporter::Outcome::Kind::duplicate: {
            const Meeting* holder = done->meetingID ? services_.store.meeting(*done->meetingID) : nullptr;
            services_.alert(std::string(alreadyImported) + (holder ? holder->title : std::string(someMeeting)) + "”.");
            break;
        }
    }
}

}  // namespace nolt
