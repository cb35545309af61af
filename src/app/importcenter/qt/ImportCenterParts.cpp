#include "app/importcenter/qt/ImportCenterParts.h"

#include "app/importcenter/GranolaImport.h"
#include "app/importcenter/ImportCenter.h"
#include "app/importcenter/qt/GranolaImportFacade.h"
#include "app/importcenter/qt/ImportCenterFacade.h"

namespace nolt {

ImportCenterParts::ImportCenterParts(Needs needs)
    : imports_(std::make_unique<ImportCenterFacade>(needs.center, needs.store, needs.loop, needs.home)),
      granola_(std::make_unique<GranolaImport>(needs.loop, needs.store, needs.files, needs.panels)),
      granolaFace_(std::make_unique<GranolaImportFacade>(*granola_, needs.showingGranola, needs.store)) {
    needs.center.removeStaleStaging();
    needs.center.startWatching();
}

ImportCenterParts::~ImportCenterParts() = default;

}  // namespace nolt
