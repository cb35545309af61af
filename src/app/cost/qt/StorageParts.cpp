/*
 * Builds the Storage tab's facade, handing on each service by reference and owning the facade
 * alone.
 */
#include "app/cost/qt/StorageParts.h"

#include "app/cost/qt/StorageFacade.h"
#include "platform/desktop/Desktop.h"

namespace nolt {

StorageParts::StorageParts(Needs needs) {
    facade_ = std::make_unique<StorageFacade>(StorageFacade::Services{.loop = needs.loop,
                                                                      .workers = needs.workers,
                                                                      .files = needs.files,
                                                                      .store = needs.store,
                                                                      .retention = needs.retention,
                                                                      .desktop = needs.desktop});
}

// Defined here because deleting the facade through unique_ptr needs its complete type, which the
// header only declares in advance.
StorageParts::~StorageParts() = default;

}  // namespace nolt
