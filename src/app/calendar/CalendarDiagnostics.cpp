/*
 * Turns calendar and OAuth failures into warning lines of the calendar category. Both overloads
 * start from the provider's fields, add what names the failure, and attach a status only for the
 * kinds that carry one.
 */
#include "app/calendar/CalendarDiagnostics.h"

namespace nolt::CalendarDiagnostics {

namespace {

DiagnosticValue reasonToken(CalendarError::Kind kind) {
    switch (kind) {
        case CalendarError::Kind::http: return DiagnosticValue::token("http");
        case CalendarError::Kind::unavailable: return DiagnosticValue::token("unavailable");
        case CalendarError::Kind::keychainUnavailable: return DiagnosticValue::token("keychainUnavailable");
        case CalendarError::Kind::needsReconnect: return DiagnosticValue::token("needsReconnect");
        case CalendarError::Kind::accessNotGranted: return DiagnosticValue::token("accessNotGranted");
        case CalendarError::Kind::offline: return DiagnosticValue::token("offline");
        case CalendarError::Kind::cancelled: return DiagnosticValue::token("cancelled");
    }
    // Reached only by a value outside the enumerators; with no default label in the switch, a
    // compiler can still warn when a new kind lacks its token.
    return DiagnosticValue::token("other");
}

}  // namespace

void failure(DiagnosticLog& log, ConstantText event, const CalendarProviderKind& provider, const CalendarError& error) {
    DiagnosticFields fields = providerFields(provider);
    fields.set(DiagnosticField::reason, reasonToken(error.kind));
    // For the other kinds status normally keeps its default 0, which would read like a real answer
    // in the log, so the field is left out.
    if (error.kind == CalendarError::Kind::http || error.kind == CalendarError::Kind::keychainUnavailable) {
        fields.set(DiagnosticField::status, DiagnosticValue::integer(error.status));
    }
    log.log(DiagnosticCategory::calendar, event, DiagnosticLevel::warning, fields);
}

void failure(DiagnosticLog& log, ConstantText event, const CalendarProviderKind& provider, const OAuthError& error) {
    DiagnosticFields fields = providerFields(provider);
    fields.set(DiagnosticField::errorCode, DiagnosticValue::integer(error.code()));
    // The code is logged for every OAuth error, but the status only for a server's answer: a 400
    // from the service gives both fields.
    if (error.kind == OAuthError::Case::server) {
        fields.set(DiagnosticField::status, DiagnosticValue::integer(error.status));
    }
    log.log(DiagnosticCategory::calendar, event, DiagnosticLevel::warning, fields);
}

}  // namespace nolt::CalendarDiagnostics
