#include "platform/tray/qt/Tray.h"

namespace nolt {

Tray::~Tray() = default;

}  // namespace nolt
