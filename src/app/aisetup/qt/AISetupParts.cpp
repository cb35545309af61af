#include "app/aisetup/qt/AISetupParts.h"

#include "app/aisetup/SettingsDraftEdit.h"
#include "app/aisetup/SettingsTabOpener.h"
#include "app/aisetup/qt/AISetupFacade.h"
#include "app/aisetup/qt/OllamaSetupFacade.h"
#include "app/writers/OllamaClient.h"
#include "app/writers/OllamaWriterRuntime.h"
#include "platform/desktop/Desktop.h"

namespace nolt {

AISetupParts::AISetupParts(Needs needs) {
    setup_ = std::make_unique<AISetupFacade>(needs.setup, needs.desktop, needs.tabs, needs.speechModel);
    if (needs.ollama && needs.ollamaRuntime && needs.draft) {
        ollama_ = std::make_unique<OllamaSetupFacade>(needs.loop, *needs.ollama, *needs.ollamaRuntime, needs.desktop,
                                                      *needs.draft);
    }
}

AISetupParts::~AISetupParts() = default;

}  // namespace nolt
