/*
 * Decodes a waitpid status into an exit code or a signal.
 */
#include "core/process/ExitStatus.h"

#include <sys/wait.h>

namespace nolt {

ExitStatus ExitStatus::fromWaitStatus(int status) {
    if (WIFEXITED(status)) return ExitStatus{.code = WEXITSTATUS(status)};
    if (WIFSIGNALED(status)) return ExitStatus{.signal = WTERMSIG(status)};
    // Neither exited nor killed, such as stopped: both stay empty and succeeded() is false.
    return ExitStatus{};
}

}  // namespace nolt
