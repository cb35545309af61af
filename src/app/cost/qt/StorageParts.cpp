#include "app/cost/qt/StorageParts.h"

#include "app/cost/qt/StorageFacade.h"
#include "platform/desktop/Desktop.h"

namespace nolt {

StorageParts::StorageParts(Needs needs) {
    facade_ = std::make_unique<StorageFacade>(StorageFacade::Services{
        .loop = needs.loop,
        .workers = needs.workers,
        .files = needs.files,
        .store = needs.store,
        .retention = needs.retention,
        .reveal = [&desktop = needs.desktop](const std::filesystem::path& folder) { desktop.reveal(folder); }});
}

StorageParts::~StorageParts() = default;

}  // namespace nolt
