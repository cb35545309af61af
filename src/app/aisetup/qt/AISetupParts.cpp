#include "app/aisetup/qt/AISetupParts.h"

#include "app/aisetup/SettingsDraftEdit.h"
#include "app/aisetup/SettingsTabOpener.h"
#include "app/aisetup/qt/AISetupFacade.h"
#include "app/aisetup/qt/OllamaSetupFacade.h"
#include "app/store/AppSettings.h"
#include "app/writers/OllamaClient.h"
#include "app/writers/OllamaWriterRuntime.h"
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
            .openSettings = [&tabs = needs.tabs](const QString& tab) { tabs.openSettingsTab(tab.toStdString()); }},
        needs.speechModel);
    if (needs.ollama && needs.ollamaRuntime && needs.draft) {
        ollama_ = std::make_unique<OllamaSetupFacade>(
            needs.loop, *needs.ollama,
            OllamaSetupFacade::Hooks{
                .openLink = openLink,
                .editDraft =
                    [&draft = *needs.draft](const std::function<void(AppSettings&)>& change) { draft.edit(change); },
                .installedAt = [&runtime = *needs.ollamaRuntime] { return runtime.applicationURL(); },
                .address = QString::fromStdString(needs.ollama->baseURL())});
    }
}

AISetupParts::~AISetupParts() = default;

}  // namespace nolt
