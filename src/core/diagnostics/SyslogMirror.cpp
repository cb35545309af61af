/*
 * Passes each line to syslog(3) under the identity that the constructor opens for the process.
 */
#include "core/diagnostics/SyslogMirror.h"

#include <syslog.h>

#include <utility>

namespace nolt {

SyslogMirror::SyslogMirror(std::string subsystem) : subsystem_(std::move(subsystem)) {
    openlog(subsystem_.c_str(), LOG_PID, LOG_USER);
}

SyslogMirror::~SyslogMirror() { closelog(); }

void SyslogMirror::send(DiagnosticCategory, DiagnosticLevel level, std::string_view line) {
    const int priority = level == DiagnosticLevel::info ? LOG_INFO : LOG_ERR;
    // The precision bounds a view that need not end in a null, and the fixed format keeps percent
    // signs in the line literal.
    syslog(LOG_USER | priority, "%.*s", static_cast<int>(line.size()), line.data());
}

}  // namespace nolt
