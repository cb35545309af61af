// How the calendar's log lines name a calendar source: a known token, never a text read from a
// calendar. Pure; any thread.
#pragma once

#include "core/calendar/CalendarProviderKind.h"
#include "core/diagnostics/DiagnosticValue.h"

namespace nolt::CalendarDiagnostics {

inline DiagnosticValue providerToken(const CalendarProviderKind& provider) {
    if (provider == CalendarProviderKind::google) return DiagnosticValue::token("google");
    if (provider == CalendarProviderKind::microsoft) return DiagnosticValue::token("microsoft");
    if (provider == CalendarProviderKind::localCalendar) return DiagnosticValue::token("calendarFolder");
    return DiagnosticValue::token("other");
}

}  // namespace nolt::CalendarDiagnostics
