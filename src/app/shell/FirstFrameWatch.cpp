/*
 * Logs the start-up time and then creates the hang watchdog, whose callback captures this object;
 * that pointer is why the object must stay in place while the watchdog lives.
 */
#include "app/shell/FirstFrameWatch.h"

#include <string>

#include "core/base/SystemClock.h"
#include "core/diagnostics/DiagnosticLog.h"

namespace nolt {

void FirstFrameWatch::firstFrameShown() {
    DiagnosticLog::event(DiagnosticCategory::app, "window.firstFrame", DiagnosticLevel::info,
                         {{DiagnosticField::sinceStartSeconds,
                           DiagnosticValue::seconds(SystemClock().monotonicSeconds() - startedAt_)}});
    hangWatchdog_.emplace(loop_, [this](const std::string& record) { diagnostics_.hangSampled(record); });
}

}  // namespace nolt
