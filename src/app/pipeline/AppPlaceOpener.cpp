/*
 * Hands out one shared opener that does nothing, so callers need no null test.
 */
#include "app/pipeline/AppPlaceOpener.h"

namespace nolt {

AppPlaceOpener& AppPlaceOpener::standIn() {
    struct NoWindow final : AppPlaceOpener {
        void open(AppPlace) override {}
    };
    static NoWindow noWindow;
    return noWindow;
}

}  // namespace nolt
