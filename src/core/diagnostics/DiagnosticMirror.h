// Where the diagnostic log sends a copy of every line besides its files: the system log in the
// app (SyslogMirror), a capturing fake in tests. send() is called on the log's queue, one line
// at a time, whether or not the log has a folder.
#pragma once

#include <string_view>

#include "core/diagnostics/DiagnosticCategory.h"
#include "core/diagnostics/DiagnosticLevel.h"

namespace nolt {

class DiagnosticMirror {
public:
    virtual ~DiagnosticMirror() = default;

    // One scrubbed line, without its line feed, of an event of `category` at `level`.
    virtual void send(DiagnosticCategory category, DiagnosticLevel level, std::string_view line) = 0;
};

}  // namespace nolt
