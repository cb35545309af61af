// A provider as processing's log lines and the report a person sends name it: the name Settings
// shows, so the log says what really ran on this computer. Pure: any thread.
#pragma once

#include "core/diagnostics/DiagnosticValue.h"
#include "core/model/AIProvider.h"

namespace nolt {

DiagnosticValue diagnosticValue(AIProvider provider);

}  // namespace nolt
