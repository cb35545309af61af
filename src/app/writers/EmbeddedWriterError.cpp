/*
 * Puts a writer failure into one sentence by its kind, with text as the variable part. exitDetail
 * supplies that part when the helper ended by itself.
 */
#include "app/writers/EmbeddedWriterError.h"

#include <csignal>

namespace nolt {

std::string EmbeddedWriterError::message() const {
    switch (kind) {
        case Kind::helperCrashed:
            // With the detail "exit 3" the sentence begins "The private note writer stopped
            // unexpectedly (exit 3)."; an empty detail drops the brackets as well.
            return "The private note writer stopped unexpectedly" + (text.empty() ? std::string() : " (" + text + ")") +
                   ". It may have run out of memory; quit some apps and try again.";
        case Kind::timedOut:
            return "The private note writer stopped responding while " + text + ". Nolt restarted it; try again.";
        case Kind::helper: return text;
        case Kind::modelNotDownloaded:
            return text + " isn't downloaded yet. Open Settings → AI & cost and choose Set up private AI.";
        case Kind::helperMissing:
            return "Nolt's built-in note writer is missing from this copy of Nolt. Reinstall Nolt, or choose another "
                   "writer in Settings.";
        case Kind::incompatibleHelper:
            return "Nolt's built-in note writer doesn't match this version of Nolt. Reinstall Nolt.";
        case Kind::launchFailed: return text;
        case Kind::cancelled: return "The note writing was stopped.";
    }
    // Reached only if kind holds a value outside the enumerators.
    return text;
}

std::string exitDetail(const ExitStatus& status) {
    // The signal is looked at first, because the code is read only for a helper that ended without
    // one; a missing code counts as 0.
    if (status.signal) {
        if (*status.signal == SIGTERM) return "stopped";
        if (*status.signal == SIGKILL) return "killed by the system, usually for memory";
        return "signal " + std::to_string(*status.signal);
    }
    const int code = status.code.value_or(0);
    return code == 0 ? std::string() : "exit " + std::to_string(code);
}

}  // namespace nolt
