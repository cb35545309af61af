#include "app/guards/qt/ConsentSettingsParts.h"

#include "app/guards/qt/ConsentSettingsFacade.h"
#include "app/store/AppSettings.h"
#include "platform/desktop/Desktop.h"

namespace nolt {

ConsentSettingsParts::ConsentSettingsParts(Needs needs) {
    // A page opens only when the person clicks its link; whether the browser could be started
    // is not reported.
    facade_ = std::make_unique<ConsentSettingsFacade>(
        needs.preferences, needs.draft, QStringLiteral(NOLT_WEBSITE_HOST),
        [&desktop = needs.desktop](const QString& link) { (void)desktop.open(link.toStdString()); });
}

ConsentSettingsParts::~ConsentSettingsParts() = default;

}  // namespace nolt
