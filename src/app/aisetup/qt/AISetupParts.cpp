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
    setup_ = std::make_unique<AISetupFacade>(needs.setup, needs.desktop, needs.tabs, needs.speechModel);
    if (needs.ollama && needs.ollamaRuntime && needs.draft) {
        // The page opens only when the person clicks its link; whether the browser could be
        // started is not reported.
        ollama_ = std::make_unique<OllamaSetupFacade>(
            needs.loop, *needs.ollama,
            OllamaSetupFacade::Hooks{
                .openLink = [&desktop = needs.desktop](const QString& link) { (void)desktop.open(link.toStdString()); },
                .editDraft =
                    [&draft = *needs.draft](const std::function<void(AppSettings&)>& change) { draft.edit(change); },
                .installedAt = [&runtime = *needs.ollamaRuntime] { return runtime.applicationURL(); },
                .address = QString::fromStdString(needs.ollama->baseURL())});
    }
}

AISetupParts::~AISetupParts() = default;

}  // namespace nolt
