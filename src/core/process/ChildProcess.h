// A child process started with posix_spawn, connected by three pipes: the parent writes its
// standard input and reads its standard output and error line by line, each with a time-out.
// Every pipe end is close-on-exec and the child gets only its own three (every other
// descriptor is closed in it), so a second child never holds a first child's input open.
// SIGPIPE is ignored in this process (Pipe::toChildProcess) and set back to its default in
// the child. Waiting drains the output pipes, so a child that writes much while the parent
// waits for something else never blocks on a full pipe; what it writes is kept until read.
//
// The child is always reaped: by wait() or terminate(), or at the latest by the destructor,
// which closes the child's input and terminates it (SIGTERM, then SIGKILL after the grace
// period) unless it has already ended.
//
// Move-only; one thread at a time. Time-outs of more than about 24 days count as 24 days.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/process/ChildProcessError.h"
#include "core/process/ExitStatus.h"
#include "core/process/FileDescriptor.h"

namespace nolt {

class ChildProcess {
public:
    using Duration = std::chrono::milliseconds;

    struct Options {
        // A path, or a name looked up in this process's PATH.
        std::string program;
        // The arguments after the program's own name.
        std::vector<std::string> arguments;
        // "NAME=value" entries; none passes on this process's environment.
        std::optional<std::vector<std::string>> environment;
        // Whether standard error is read through a pipe; otherwise it goes to /dev/null.
        bool captureErrorOutput = true;
        // How long the destructor lets the child end after SIGTERM before it kills it.
        Duration terminationGrace{2000};
        // The child's working folder; none keeps this process's.
        std::optional<std::filesystem::path> workingDirectory;
        // The child leads a process group of its own, so that terminate() and the destructor
        // also end every process it started (tools that run helpers of their own).
        bool ownProcessGroup = false;
    };

    [[nodiscard]] static std::expected<ChildProcess, ChildProcessError> spawn(Options options);

    ChildProcess(ChildProcess&& other) noexcept;
    // Finishes the child this object holds first, as the destructor does.
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    pid_t processID() const { return processID_; }

    // Writes every byte of `bytes` to the child's standard input. A child that has ended or
    // closed its input gives brokenPipe; timedOut when the child does not take the bytes in
    // time (those written so far stay written). Fails with EBADF after closeInput().
    [[nodiscard]] std::expected<void, ChildProcessError> writeInput(std::string_view bytes, Duration timeout);
    // Closes the child's standard input: the child reads the end of its input.
    void closeInput();

    // The next line of standard output (respectively error), without its line feed; none once
    // the output has ended and every line was read (a last line without a line feed comes
    // first). timedOut when no whole line arrives in time; what did arrive stays for the next
    // call. readErrorLine gives none at once when standard error is not captured. A `wake`
    // descriptor (an eventfd, a pipe's reading end) ends the wait early, as timedOut, once it
    // is readable; it is not read here, and a whole line that came first is still given.
    [[nodiscard]] std::expected<std::optional<std::string>, ChildProcessError> readOutputLine(Duration timeout,
                                                                                              int wake = -1);
    [[nodiscard]] std::expected<std::optional<std::string>, ChildProcessError> readErrorLine(Duration timeout);
    // Everything not yet read as lines, up to the end of standard output (respectively error);
    // timedOut when that output has not ended in time (what arrived stays for the next call).
    // A process the child started may hold the output open after the child ended: the
    // time-out bounds that wait.
    [[nodiscard]] std::expected<std::string, ChildProcessError> readAllOutput(Duration timeout);
    [[nodiscard]] std::expected<std::string, ChildProcessError> readAllErrorOutput(Duration timeout);

    // Waits for the child to end and reaps it; timedOut while it still runs.
    [[nodiscard]] std::expected<ExitStatus, ChildProcessError> wait(Duration timeout);
    // Sends SIGTERM, waits up to `grace`, then sends SIGKILL and waits for the end. Returns how
    // the child ended (at once when it already had). With its own process group, both signals
    // go to the whole group, and SIGKILL is sent even when the child ended after SIGTERM, so
    // nothing it started lives on; the child is reaped only after that, so its group id cannot
    // have been reused.
    ExitStatus terminate(Duration grace);
    // How the child ended, once it has been reaped.
    const std::optional<ExitStatus>& exitStatus() const { return exitStatus_; }

private:
    using Deadline = std::chrono::steady_clock::time_point;

    struct Output {
        FileDescriptor descriptor;
        std::string buffer;
        // Bytes at the front of `buffer` already handed out as lines.
        std::size_t consumed = 0;
    };

    ChildProcess() = default;

    [[nodiscard]] std::expected<std::optional<std::string>, ChildProcessError> readLine(Output& output,
                                                                                        Duration timeout,
                                                                                        int wake = -1);
    [[nodiscard]] std::expected<std::string, ChildProcessError> readAll(Output& output, Duration timeout);
    // SIGTERM to the group, up to `grace` for the child to end (not reaped), SIGKILL to the group.
    void endProcessGroup(Duration grace);
    // Waits until something can be done, at most until `deadline`: output to read (read into
    // the buffers here), `watched` ready for `events` (then `watchedReady` is set, when given),
    // or the child's end. False when the deadline passed first.
    [[nodiscard]] std::expected<bool, ChildProcessError> pump(Deadline deadline, int watched, short events,
                                                              bool* watchedReady = nullptr);
    [[nodiscard]] std::expected<void, ChildProcessError> drain(Output& output);
    // Reaps the child when it has ended.
    [[nodiscard]] std::expected<bool, ChildProcessError> reapIfEnded();
    void finish();
    ChildProcessError error(ChildProcessError::Kind kind, int errorNumber) const;

    std::string program_;
    pid_t processID_ = -1;
    FileDescriptor input_;
    Output output_;
    Output errorOutput_;
    // Readable once the child has ended (pidfd); none where the kernel offers no pidfd.
    FileDescriptor endNotice_;
    std::optional<ExitStatus> exitStatus_;
    Duration terminationGrace_{0};
    bool ownProcessGroup_ = false;
};

}  // namespace nolt
