// The diagnostic log's mirror to the system log through syslog(3), which journald receives:
// info events at LOG_INFO, warnings and errors at LOG_ERR, each line one message of the user
// facility. The messages are tagged with the subsystem (the app's reverse-DNS identity) and
// the process id; the line's "cat" member carries its category, so `journalctl -t
// app.nolt.Nolt` lists the app's lines and a search for "cat":"capture" one category's.
//
// Opening sets the syslog identity of the whole process, once: only the app's shared log makes
// one. send() may be called from any thread.
#pragma once

#include <string>
#include <string_view>

#include "core/diagnostics/DiagnosticMirror.h"

namespace nolt {

class SyslogMirror final : public DiagnosticMirror {
public:
    explicit SyslogMirror(std::string subsystem);
    // Closes the process's syslog connection and forgets the identity, whose text dies here.
    ~SyslogMirror() override;
    SyslogMirror(const SyslogMirror&) = delete;
    SyslogMirror& operator=(const SyslogMirror&) = delete;

    void send(DiagnosticCategory category, DiagnosticLevel level, std::string_view line) override;

private:
    std::string subsystem_;
};

}  // namespace nolt
