#include "app/aisetup/qt/AISetupParts.h"

#include "app/aisetup/qt/AISetupFacade.h"
#include "app/aisetup/qt/OllamaSetupFacade.h"
#include "app/store/AppSettings.h"
#include "app/writers/OllamaClient.h"
#include "platform/desktop/Desktop.h"

namespace nolt {

AISetupParts::AISetupParts(Needs needs) {
    // A page opens only when the person clicks its link; whether the browser could be started
    // is not reported.
    auto openLink = [&desktop = needs.desktop](const QString& link) { (void)desktop.open(link.toStdString()); };
    setup_ = std::make_unique<AISetupFacade>(
        needs.setup,
        AISetupFacade::Hooks{
            .copyText = [&desktop = needs.desktop](const QString& text) { desktop.copyText(text.toStdString()); },
            .openLink = openLink,
            .openSettings = std::move(needs.openSettings)},
        needs.speechModel);
    if (needs.ollama && needs.editDraft) {
        ollama_ = std::make_unique<OllamaSetupFacade>(
            needs.loop, *needs.ollama,
            OllamaSetupFacade::Hooks{.openLink = openLink,
                                     .editDraft = std::move(needs.editDraft),
                                     .installedAt = std::move(needs.ollamaInstalledAt),
                                     .address = QString::fromStdString(needs.ollama->baseURL())});
    }
}

AISetupParts::~AISetupParts() = default;

}  // namespace nolt
