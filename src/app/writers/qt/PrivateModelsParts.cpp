#include "app/writers/qt/PrivateModelsParts.h"

#include "app/writers/qt/PrivateAIModelsFacade.h"
#include "platform/desktop/Desktop.h"

namespace nolt {

PrivateModelsParts::PrivateModelsParts(Needs needs) {
    facade_ = std::make_unique<PrivateAIModelsFacade>(PrivateAIModelsFacade::Services{
        .models = needs.models,
        .recommendations = needs.recommendations,
        .store = needs.store,
        .reveal = [&desktop = needs.desktop](const std::filesystem::path& folder) { desktop.reveal(folder); }});
}

PrivateModelsParts::~PrivateModelsParts() = default;

}  // namespace nolt
