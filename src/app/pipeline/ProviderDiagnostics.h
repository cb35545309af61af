// A provider as processing's log lines name it: its stored text. Pure: any thread.
#pragma once

#include "core/diagnostics/DiagnosticValue.h"
#include "core/model/AIProvider.h"

namespace nolt {

DiagnosticValue diagnosticValue(AIProvider provider);

}  // namespace nolt
