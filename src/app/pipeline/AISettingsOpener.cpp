/*
 * Provides one shared do-nothing opener, built on first call and alive until exit.
 */
#include "app/pipeline/AISettingsOpener.h"

namespace nolt {

AISettingsOpener& AISettingsOpener::standIn() {
    struct NoWindow final : AISettingsOpener {
        void openAISettings() override {}
    };
    static NoWindow noWindow;
    return noWindow;
}

}  // namespace nolt
