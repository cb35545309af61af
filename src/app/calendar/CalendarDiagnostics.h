// How the calendar's log lines name a calendar source and a failure: a known token, never a text
// read from a calendar, and one shape for every failure. Pure apart from the log write; any
// thread.
#pragma once

#include "app/calendar/CalendarError.h"
#include "core/calendar/CalendarProviderKind.h"
#include "core/calendar/OAuthError.h"
#include "core/diagnostics/ConstantText.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "core/diagnostics/DiagnosticValue.h"

namespace nolt::CalendarDiagnostics {

inline DiagnosticValue providerToken(const CalendarProviderKind& provider) {
    if (provider == CalendarProviderKind::google) return DiagnosticValue::token("google");
    if (provider == CalendarProviderKind::microsoft) return DiagnosticValue::token("microsoft");
    if (provider == CalendarProviderKind::localCalendar) return DiagnosticValue::token("calendarFolder");
    return DiagnosticValue::token("other");
}

// The fields every calendar line starts from: the provider's token.
inline DiagnosticFields providerFields(const CalendarProviderKind& provider) {
    return {{DiagnosticField::provider, providerToken(provider)}};
}

// One warning of the calendar category: the provider's token, the failure's case and, for a
// service's answer or the keyring, its status. No message, token or account identifier.
void failure(DiagnosticLog& log, ConstantText event, const CalendarProviderKind& provider, const CalendarError& error);
// An OAuth answer is named by its code in place of the error code, with the status of a
// service's error.
void failure(DiagnosticLog& log, ConstantText event, const CalendarProviderKind& provider, const OAuthError& error);

}  // namespace nolt::CalendarDiagnostics
