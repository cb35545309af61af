// Runs nolt-llm as a child process for the black-box tests: three pipes, lines written to its
// input, events and log text read back with time-outs (poll, no sleeping), and the process
// always reaped: the destructor kills it if it still runs.
// One test thread uses it. Not copyable.
#pragma once

#include "llmprotocol/LLMEvent.h"
#include "llmprotocol/LLMRequest.h"

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt::test {

class HelperProcess {
public:
    struct Options {
        std::vector<std::string> arguments;  // after argv[0]
        std::optional<std::string> argumentZero;
        std::vector<std::string> environment;  // NAME=value entries added to the test's own
        bool verbose = false;                  // keeps NOLT_LLM_VERBOSE when the test has it
        bool ownProcessors = false;            // runs on the test's processors, not on one of them
    };

    HelperProcess();
    explicit HelperProcess(const Options& options);
    ~HelperProcess();
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    // Raw bytes to the program's input; false once the program no longer reads.
    bool write(std::string_view bytes);
    bool send(const LLMRequest& request);
    void closeInput();

    // The next line of standard output without its line feed; none at its end or when
    // `timeout` passes first.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout = kPatience);
    // The next event; none when the output ends, times out or holds a line that is no event.
    std::optional<LLMEvent> nextEvent(std::chrono::milliseconds timeout = kPatience);
    // Events up to and including the first one with that id that is not a "token" event.
    std::vector<LLMEvent> eventsUntilAnswer(const std::string& id);

    // Waits for the exit and returns the exit status (-1 after a signal or a time-out), then
    // reads what is left of both outputs.
    int wait(std::chrono::milliseconds timeout = kPatience);
    const std::string& standardError() const { return error_; }
    // What standard output still held after the lines read.
    const std::string& remainingOutput() const { return output_; }

    // Generous: a failing program ends the test at this time instead of hanging it.
    static constexpr std::chrono::milliseconds kPatience{60'000};

private:
    // Reads what is available on both outputs, waiting at most until the deadline; false when
    // standard output has ended (or the deadline passed) and nothing more arrived.
    bool pump(std::chrono::steady_clock::time_point deadline);

    pid_t pid_ = -1;
    int input_ = -1;
    int outputPipe_ = -1;
    int errorPipe_ = -1;
    std::string output_;
    std::string error_;
    std::optional<int> exitStatus_;
};

// The program under test and the generated models.
std::string programPath();
std::string testModelPath(std::string_view name);

// A request with the given id and body.
LLMRequest request(std::string id, LLMRequestBody::Value body);

}  // namespace nolt::test
