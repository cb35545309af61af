/*
 * Maps each kind of failure to one sentence, adding the system's own text where an error number
 * explains the failure.
 */
#include "core/process/ChildProcessError.h"

#include <system_error>

namespace nolt {

std::string ChildProcessError::message() const {
    // Called only by the cases that need it, so a time-out, whose errorNumber is 0, gets no system
    // text.
    const auto because = [this] { return ": " + std::system_category().message(errorNumber) + "."; };
    switch (kind) {
        case Kind::pipe: return "Nolt could not connect to a helper program" + because();
        case Kind::spawn: return "Nolt could not start a helper program" + because();
        case Kind::write: return "Nolt could not send input to a helper program" + because();
        case Kind::brokenPipe: return "The helper program stopped reading its input.";
        case Kind::read: return "Nolt could not read the output of a helper program" + because();
        case Kind::wait: return "Nolt could not wait for a helper program to finish" + because();
        case Kind::timedOut: return "A helper program did not respond in time.";
    }
    // Reached only by a value outside the enumeration.
    return "A helper program failed.";
}

}  // namespace nolt
