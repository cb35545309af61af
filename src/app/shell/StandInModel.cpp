/*
 * Turns each request it cannot serve into one warning event that names it and does nothing more,
 * so a caller learns of the refusal only from the log or, for a link, from the returned false.
 */
#include "app/shell/StandInModel.h"

#include "core/diagnostics/DiagnosticLog.h"

namespace nolt {

namespace {

void unavailable(ConstantText what) {
    DiagnosticLog::event(DiagnosticCategory::app, "model.unavailable", DiagnosticLevel::warning,
                         {{DiagnosticField::kind, DiagnosticValue::token(what)}});
}

}  // namespace

StandInModel::StandInModel(std::unique_ptr<MeetingRepository> library) : library_(std::move(library)) {
    DiagnosticLog::event(DiagnosticCategory::app, "startup.standIn", DiagnosticLevel::info,
                         {{DiagnosticField::kind, DiagnosticValue::token("appModel")}});
}

bool StandInModel::open(std::string_view) {
    // The link's text is ignored and stays out of the log.
    unavailable("openLink");
    return false;
}

void StandInModel::createMeeting() { unavailable("createMeeting"); }
void StandInModel::startNotes() { unavailable("startNotes"); }
void StandInModel::stopNotes() { unavailable("stopNotes"); }

}  // namespace nolt
