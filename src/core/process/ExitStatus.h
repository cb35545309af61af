// How a child process ended: with an exit code, or killed by a signal. A plain value.
#pragma once

#include <optional>

namespace nolt {

struct ExitStatus {
    // The code it passed to exit(), when it exited.
    std::optional<int> code;
    // The signal that ended it, when one did.
    std::optional<int> signal;

    // From the status that waitpid reports for an ended process.
    static ExitStatus fromWaitStatus(int status);

    bool succeeded() const { return code == 0; }

    bool operator==(const ExitStatus&) const = default;
};

}  // namespace nolt
