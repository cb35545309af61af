/*
 * Runs the added steps one after another on the calling thread, so a slow step delays those behind
 * it.
 */
#include "app/shell/StartSteps.h"

#include "core/diagnostics/DiagnosticLog.h"

namespace nolt {

void StartSteps::run() const {
    for (const Step& step : steps_) step();
}

StartSteps::Step StartSteps::standIn(ConstantText service) {
    // The flag lives in the closure, so each copy of a step has its own.
    return [service, started = false]() mutable {
        if (std::exchange(started, true)) return;
        DiagnosticLog::event(DiagnosticCategory::app, "startup.standIn", DiagnosticLevel::info,
                             {{DiagnosticField::kind, DiagnosticValue::token(service)}});
    };
}

}  // namespace nolt
