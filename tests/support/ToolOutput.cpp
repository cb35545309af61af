/*
 * Starts a program with its input closed, collects its output and returns it only after a
 * successful exit.
 */
#include "support/ToolOutput.h"

#include "core/process/ChildProcess.h"

namespace nolt::test {

std::string toolOutput(const std::string& program, std::vector<std::string> arguments) {
    std::expected<ChildProcess, ChildProcessError> child =
        ChildProcess::spawn({.program = program, .arguments = std::move(arguments), .captureErrorOutput = false});
    if (!child) return {};
    child->closeInput();
    // Read before waiting: a child blocked on a full pipe would never exit.
    std::string output = child->readAllOutput(std::chrono::seconds(60)).value_or("");
    const std::expected<ExitStatus, ChildProcessError> ended = child->wait(std::chrono::seconds(60));
    return ended && ended->succeeded() ? output : std::string();
}

}  // namespace nolt::test
