/*
 * Creates the consent facade from the objects it is handed, with the web host fixed at compile
 * time.
 */
#include "app/guards/qt/ConsentSettingsParts.h"

#include "app/guards/qt/ConsentSettingsFacade.h"
#include "app/store/AppSettings.h"

namespace nolt {

ConsentSettingsParts::ConsentSettingsParts(Needs needs) {
    facade_ = std::make_unique<ConsentSettingsFacade>(needs.preferences, needs.draft, QStringLiteral(NOLT_WEBSITE_HOST),
                                                      needs.desktop);
}

// Defined here because deleting the facade needs its complete type.
ConsentSettingsParts::~ConsentSettingsParts() = default;

}  // namespace nolt
