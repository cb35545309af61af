/*
 * Creates the section's facade from the services and owns it alone, as it gets no QObject parent.
 */
#include "app/writers/qt/PrivateModelsParts.h"

#include "app/writers/qt/PrivateAIModelsFacade.h"

namespace nolt {

PrivateModelsParts::PrivateModelsParts(Needs needs) {
    facade_ = std::make_unique<PrivateAIModelsFacade>(
        PrivateAIModelsFacade::Services{.models = needs.models,
                                        .recommendations = needs.recommendations,
                                        .store = needs.store,
                                        .desktop = needs.desktop});
}

// Defined here because unique_ptr needs the complete facade type, which the header only
// forward-declares.
PrivateModelsParts::~PrivateModelsParts() = default;

}  // namespace nolt
