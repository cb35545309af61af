// Recording files added to the library: one file into a meeting, or each chosen file as a
// meeting of its own, through the audio importer. The import center that plans and queues
// imports is not part of this program yet; these run its single road directly.
#include <utility>

#include "app/audioimport/AudioImporter.h"
#include "app/audioimport/ImportNaming.h"
#include "app/pipeline/AppModel.h"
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

}  // namespace

void AppModel::importAudio(std::filesystem::path file, UUID meetingID) {
    if (refuseWhileLibraryBusy(LibraryBusyAction::importRecordings)) return;
    tasks_.spawn(importFile(std::move(file), meetingID, false));
}

void AppModel::chooseAndImport() {
    if (refuseWhileLibraryBusy(LibraryBusyAction::importRecordings)) return;
    tasks_.spawn(chooseAndImportFiles());
}

Task<void> AppModel::chooseAndImportFiles() {
    FilePanelRequest request{.kind = FilePanelRequest::Kind::openFiles,
                             .title = std::string(importPanelTitle),
                             .nameFilters = {std::string(recordingFilesFilter)}};
    std::vector<std::filesystem::path> chosen = co_await chooseRecordings(std::move(request));
    for (std::filesystem::path& file : chosen) {
        co_await importFile(std::move(file), std::nullopt, true);
    }
}

Task<void> AppModel::importFile(std::filesystem::path file, std::optional<UUID> attachTo, bool fromPanel) {
    AudioImporter importer({.store = services_.store,
                            .files = services_.files,
                            .audio = services_.audio,
                            .workers = services_.workers,
                            .clock = services_.loop.clock()},
                           TimeZone::current());
    const ImportLedger::Via via = fromPanel ? ImportLedger::Via::picker : ImportLedger::Via::drop;
    std::expected<AudioImporter::Outcome, AudioImporter::Failure> done =
        co_await importer.perform(planOf(file), attachTo, false, via, [](AudioImporter::Stage) {});
    if (!done) {
        alert.set(AudioImporter::message(done.error()));
        co_return;
    }
    switch (done->kind) {
        case AudioImporter::Outcome::Kind::imported: break;
        case AudioImporter::Outcome::Kind::failed: alert.set(done->failure); break;
        case AudioImporter::Outcome::Kind::duplicate: {
            const Meeting* holder = done->meetingID ? services_.store.meeting(*done->meetingID) : nullptr;
            alert.set(std::string(alreadyImported) + (holder ? holder->title : std::string(someMeeting)) + "”.");
            break;
        }
    }
}

}  // namespace nolt
