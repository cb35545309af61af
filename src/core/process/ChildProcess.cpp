/*
 * Starts a program with pipes on its standard streams and talks to it under deadlines. Every
 * waiting operation goes through pump, which polls the output streams, and at times one more
 * descriptor, and moves what has arrived into buffers; so a child that fills its output pipe does
 * not block while the parent writes or waits. Lines and whole outputs are then taken from those
 * buffers. The exit status is stored once, when the child is reaped, and from then on the process
 * ID is no longer signalled or waited for. Destruction and move assignment end a child still
 * running.
 */
#include "core/process/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>

#include "core/process/Pipe.h"

extern char** environ;

namespace nolt {

namespace {

using Kind = ChildProcessError::Kind;
using Clock = std::chrono::steady_clock;

// 24 days are 2,073,600,000 milliseconds, which still fits the int that poll takes; 25 days would
// not. The cap also keeps the addition to the clock from overflowing.
constexpr ChildProcess::Duration kLongestWait = std::chrono::hours(24 * 24);
// Where the kernel has no pidfd, the end of a child is looked for at this interval.
constexpr ChildProcess::Duration kReapInterval{10};
// How many bytes of handed-out lines may wait at the front of a buffer before they are dropped.
constexpr std::size_t kCompactionBytes = 64 * 1024;
// Reads per stream and wake-up, so that a child writing without pause cannot hold the parent.
constexpr int kReadsPerPump = 16;

// A negative timeout counts as 0. Callers compute the deadline once, so that repeated waits share
// one time limit.
Clock::time_point deadlineAfter(ChildProcess::Duration timeout) {
    return Clock::now() + std::clamp(timeout, ChildProcess::Duration(0), kLongestWait);
}

// Rounds up: with 0.4 ms left the result is 1, since 0 would make poll return at once and report
// the time as over too early. A deadline in the past gives 0.
int millisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
}

// A closed descriptor is skipped, as happens for error output that is not captured. The flags are
// read first so that the others are kept.
void setNonBlocking(const FileDescriptor& descriptor) {
    if (!descriptor.isOpen()) return;
    const int flags = ::fcntl(descriptor.get(), F_GETFL);
    if (flags >= 0) ::fcntl(descriptor.get(), F_SETFL, flags | O_NONBLOCK);
}

// posix_spawn's attribute and file-action objects, destroyed on every path.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    int failure = 0;

    SpawnSetup() {
        failure = posix_spawn_file_actions_init(&actions);
        if (failure == 0) failure = posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // Keeps the first failure and ignores later results, so the setup calls can run in a row and
    // be tested once before the spawn.
    void check(int result) {
        if (failure == 0) failure = result;
    }
};

// The pointers refer to the strings' own memory, so the strings must stay unchanged and alive
// until the spawn returns. Two extra places are reserved, for the optional first entry and for the
// closing null.
std::vector<char*> nullTerminated(const std::vector<std::string>& texts, const std::string* first) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 2);
    if (first != nullptr) pointers.push_back(const_cast<char*>(first->c_str()));
    for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

std::expected<ChildProcess, ChildProcessError> ChildProcess::spawn(Options options) {
    // Copies the program name out of the options when called, so it must not be used after that
    // name has been moved into the child below.
    const auto failed = [&](Kind kind, int errorNumber) {
        return std::unexpected(ChildProcessError{.kind = kind, .errorNumber = errorNumber, .program = options.program});
    };
    std::expected<Pipe, ChildProcessError> input = Pipe::toChildProcess();
    std::expected<Pipe, ChildProcessError> output = Pipe::create();
    // Without capture this is a pipe with no open ends, and the child's error output goes to
    // /dev/null instead.
    std::expected<Pipe, ChildProcessError> errorOutput = options.captureErrorOutput ? Pipe::create() : Pipe{};
    for (const auto* pipe : {&input, &output, &errorOutput}) {
        if (!*pipe) return failed(Kind::pipe, pipe->error().errorNumber);
    }

    SpawnSetup setup;
    // File actions run in the child in the order they are added. These copies must therefore come
    // before the closing of all higher descriptors, which also takes the pipes' original ends.
    setup.check(posix_spawn_file_actions_adddup2(&setup.actions, input->readEnd.get(), STDIN_FILENO));
    setup.check(posix_spawn_file_actions_adddup2(&setup.actions, output->writeEnd.get(), STDOUT_FILENO));
    if (options.captureErrorOutput) {
        setup.check(posix_spawn_file_actions_adddup2(&setup.actions, errorOutput->writeEnd.get(), STDERR_FILENO));
    } else {
        setup.check(posix_spawn_file_actions_addopen(&setup.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0));
    }
    // Descriptors opened without close-on-exec elsewhere in the process do not reach the child.
    setup.check(posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1));
    sigset_t defaults;
    sigemptyset(&defaults);
    // An ignored signal stays ignored across exec. Restoring the default lets the child end by
    // SIGPIPE when it writes to a pipe nobody reads, even if this process ignores that signal.
    sigaddset(&defaults, SIGPIPE);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    setup.check(posix_spawnattr_setsigdefault(&setup.attributes, &defaults));
    setup.check(posix_spawnattr_setsigmask(&setup.attributes, &unblocked));
    // The signal set, the mask and the process group set on the attributes take effect only with
    // their flags.
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (options.ownProcessGroup) {
        flags |= POSIX_SPAWN_SETPGROUP;
        // 0 makes the child the leader of a new group whose ID is its own process ID;
        // endProcessGroup relies on that when it signals the negative ID.
        setup.check(posix_spawnattr_setpgroup(&setup.attributes, 0));
    }
    if (options.workingDirectory) {
        setup.check(posix_spawn_file_actions_addchdir_np(&setup.actions, options.workingDirectory->c_str()));
    }
    setup.check(posix_spawnattr_setflags(&setup.attributes, flags));
    if (setup.failure != 0) return failed(Kind::spawn, setup.failure);

    // The program name is the first argument, by convention. These arrays point into options,
    // which must not be moved from before the spawn.
    std::vector<char*> arguments = nullTerminated(options.arguments, &options.program);
    std::vector<char*> environment;
    if (options.environment) environment = nullTerminated(*options.environment, nullptr);
    pid_t processID = -1;
    // The program is searched for in PATH if its name has no slash. The call returns the error
    // number itself and does not report through errno. Without an environment in the options the
    // child inherits this process's own.
    const int spawned = posix_spawnp(&processID, options.program.c_str(), &setup.actions, &setup.attributes,
                                     arguments.data(), options.environment ? environment.data() : environ);
    if (spawned != 0) return failed(Kind::spawn, spawned);

    // Only the parent's ends move into the object; the child's ends stay behind in the local
    // pipes. Output reaches its end only when no write end is open any more, so the parent must
    // not hold on to one.
    ChildProcess child;
    child.program_ = std::move(options.program);
    child.processID_ = processID;
    child.terminationGrace_ = options.terminationGrace;
    child.ownProcessGroup_ = options.ownProcessGroup;
    child.input_ = std::move(input->writeEnd);
    child.output_.descriptor = std::move(output->readEnd);
    child.errorOutput_.descriptor = std::move(errorOutput->readEnd);
    // drain reads until the pipe has nothing more, and writeInput must get control back when the
    // pipe is full; both would hang on blocking descriptors.
    for (const FileDescriptor* end : {&child.input_, &child.output_.descriptor, &child.errorOutput_.descriptor}) {
        setNonBlocking(*end);
    }
    // Safe from reuse of the id: the child is not reaped yet.
    // Called directly: glibc 2.36 declares pidfd_open without C linkage.
    child.endNotice_ = FileDescriptor(static_cast<int>(::syscall(SYS_pidfd_open, processID, 0)));
    return child;
}

// The source is left with process ID -1, so its destructor finds nothing to end.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : program_(std::move(other.program_)), processID_(std::exchange(other.processID_, -1)),
      input_(std::move(other.input_)), output_(std::move(other.output_)), errorOutput_(std::move(other.errorOutput_)),
      endNotice_(std::move(other.endNotice_)), exitStatus_(std::move(other.exitStatus_)),
      terminationGrace_(other.terminationGrace_), ownProcessGroup_(other.ownProcessGroup_) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        // Ends the child this object still holds before its ID is overwritten, which can block for
        // the grace period.
        finish();
        program_ = std::move(other.program_);
        processID_ = std::exchange(other.processID_, -1);
        input_ = std::move(other.input_);
        output_ = std::move(other.output_);
        errorOutput_ = std::move(other.errorOutput_);
        endNotice_ = std::move(other.endNotice_);
        exitStatus_ = std::move(other.exitStatus_);
        terminationGrace_ = other.terminationGrace_;
        ownProcessGroup_ = other.ownProcessGroup_;
    }
    return *this;
}

ChildProcess::~ChildProcess() { finish(); }

// Does nothing without a child or once the status is known. The input is closed first, so that a
// child reading to the end of its input can finish by itself during the grace period.
void ChildProcess::finish() {
    if (processID_ <= 0 || exitStatus_) return;
    closeInput();
    terminate(terminationGrace_);
}

// The timeout covers all the bytes together. On an error or timeout some of them may already have
// been written, and the result does not tell how many.
std::expected<void, ChildProcessError> ChildProcess::writeInput(std::string_view bytes, Duration timeout) {
    if (!input_.isOpen()) return std::unexpected(error(Kind::write, EBADF));
    const Clock::time_point deadline = deadlineAfter(timeout);
    while (!bytes.empty()) {
        const ssize_t written = ::write(input_.get(), bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        // errno is examined before any other call can change it. An interrupted write is repeated
        // at once, and a full pipe, EAGAIN, goes on to the wait below.
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && errno == EPIPE) return std::unexpected(error(Kind::brokenPipe, EPIPE));
        if (written < 0 && errno != EAGAIN) return std::unexpected(error(Kind::write, errno));
        // The pipe is full: read what the child writes meanwhile, so that it can go on reading.
        std::expected<bool, ChildProcessError> progressed = pump(deadline, input_.get(), POLLOUT);
        if (!progressed) return std::unexpected(progressed.error());
        // False means that the deadline passed. True may only mean that output arrived, so the
        // loop simply tries to write again.
        if (!*progressed) return std::unexpected(error(Kind::timedOut, 0));
    }
    return {};
}

void ChildProcess::closeInput() { input_.reset(); }

std::expected<std::optional<std::string>, ChildProcessError> ChildProcess::readOutputLine(Duration timeout, int wake) {
    return readLine(output_, timeout, wake);
}

std::expected<std::optional<std::string>, ChildProcessError> ChildProcess::readErrorLine(Duration timeout) {
    return readLine(errorOutput_, timeout);
}

std::expected<std::string, ChildProcessError> ChildProcess::readAllOutput(Duration timeout) {
    return readAll(output_, timeout);
}

std::expected<std::string, ChildProcessError> ChildProcess::readAllErrorOutput(Duration timeout) {
    return readAll(errorOutput_, timeout);
}

// Reads until the stream ends, not until the child exits: another process that inherited the write
// end keeps it open. On a timeout the bytes stay in the buffer for a later call.
std::expected<std::string, ChildProcessError> ChildProcess::readAll(Output& output, Duration timeout) {
    const Clock::time_point deadline = deadlineAfter(timeout);
    while (output.descriptor.isOpen()) {
        std::expected<bool, ChildProcessError> progressed = pump(deadline, -1, 0);
        if (!progressed) return std::unexpected(progressed.error());
        if (!*progressed) return std::unexpected(error(Kind::timedOut, 0));
    }
    // Lines already handed out by readLine are left out.
    std::string rest = output.buffer.substr(output.consumed);
    output.buffer.clear();
    output.consumed = 0;
    return rest;
}

// Gives a line without its line feed, an empty optional at the end of the stream, or an error.
// Text already buffered is served before any waiting, even with a timeout of 0.
std::expected<std::optional<std::string>, ChildProcessError> ChildProcess::readLine(Output& output, Duration timeout,
                                                                                    int wake) {
    const Clock::time_point deadline = deadlineAfter(timeout);
    bool woken = false;
    while (true) {
        if (const std::size_t lineFeed = output.buffer.find('\n', output.consumed); lineFeed != std::string::npos) {
            std::string line = output.buffer.substr(output.consumed, lineFeed - output.consumed);
            output.consumed = lineFeed + 1;
            // Handed-out lines are dropped in bulk, so that many short lines cost linear time.
            if (output.consumed > kCompactionBytes && output.consumed * 2 > output.buffer.size()) {
                output.buffer.erase(0, output.consumed);
                output.consumed = 0;
            }
            return line;
        }
        if (!output.descriptor.isOpen()) {
            // The stream has ended. Text left after the last line feed is returned once as a final
            // line, and the next call then finds nothing.
            if (output.consumed == output.buffer.size()) return std::optional<std::string>();
            std::string last = output.buffer.substr(output.consumed);
            output.buffer.clear();
            output.consumed = 0;
            return last;
        }
        // Tested only after the buffer has been searched once more, so a line that arrived
        // together with the wake-up is still returned. A wake-up is reported as timedOut, just
        // like a passed deadline.
        if (woken) return std::unexpected(error(Kind::timedOut, 0));
        std::expected<bool, ChildProcessError> progressed = pump(deadline, wake, POLLIN, &woken);
        if (!progressed) return std::unexpected(progressed.error());
        if (!*progressed) return std::unexpected(error(Kind::timedOut, 0));
    }
}

std::expected<ExitStatus, ChildProcessError> ChildProcess::wait(Duration timeout) {
    const Clock::time_point deadline = deadlineAfter(timeout);
    while (true) {
        // Looked at before the clock, so that a timeout of 0 still reports a child that has
        // already ended.
        std::expected<bool, ChildProcessError> ended = reapIfEnded();
        if (!ended) return std::unexpected(ended.error());
        if (*ended) return *exitStatus_;
        if (Clock::now() >= deadline) return std::unexpected(error(Kind::timedOut, 0));
        // Without an end notice nothing wakes the poll when the child exits, so the wait is cut
        // into short slices.
        const Clock::time_point until =
            endNotice_.isOpen() ? deadline : std::min(deadline, Clock::now() + kReapInterval);
        std::expected<bool, ChildProcessError> progressed = pump(until, endNotice_.get(), POLLIN);
        // A false result is not an error here: it may be only the end of a slice, and the loop
        // checks the real deadline itself.
        if (!progressed) return std::unexpected(progressed.error());
    }
}

// Returns the stored status if the child has ended, and a default one if there is no child.
// Otherwise it asks with SIGTERM, waits for the grace period and then forces the end with SIGKILL.
ExitStatus ChildProcess::terminate(Duration grace) {
    if (exitStatus_ || processID_ <= 0) return exitStatus_.value_or(ExitStatus{});
    if (ownProcessGroup_) {
        endProcessGroup(grace);
    } else {
        ::kill(processID_, SIGTERM);
        // On success wait has already reaped the child and stored its status. A timeout and an
        // error both lead on to SIGKILL.
        if (std::expected<ExitStatus, ChildProcessError> ended = wait(grace)) return *ended;
        ::kill(processID_, SIGKILL);
    }
    int status = 0;
    pid_t reaped;
    do {
        reaped = ::waitpid(processID_, &status, 0);
    } while (reaped < 0 && errno == EINTR);
    // A default status is stored even if waitpid fails, so that later calls return early and do
    // not signal an ID that may belong to another process.
    exitStatus_ = reaped == processID_ ? ExitStatus::fromWaitStatus(status) : ExitStatus{};
    endNotice_.reset();
    return *exitStatus_;
}

// Signals the whole group, waits for its leader and then kills whatever is left of the group, even
// if the leader ended in time. It must not reap the leader: while that one is unreaped its ID
// cannot be reused, so the second signal cannot reach a stranger's group. terminate() reaps it
// afterwards.
void ChildProcess::endProcessGroup(Duration grace) {
    ::kill(-processID_, SIGTERM);
    const Clock::time_point deadline = deadlineAfter(grace);
    if (endNotice_.isOpen()) {
        // The pidfd turns readable when the child ends; it stays unreaped until the group is killed.
        while (true) {
            pollfd ended{endNotice_.get(), POLLIN, 0};
            // A look of its own, without waiting, because a true result from pump may mean only
            // that output arrived.
            if (::poll(&ended, 1, 0) > 0) break;
            std::expected<bool, ChildProcessError> progressed = pump(deadline, endNotice_.get(), POLLIN);
            if (!progressed || !*progressed) break;
        }
    } else {
        while (Clock::now() < deadline) {
            // Zeroed because waitid also returns 0 when nobody has ended yet; the process ID in
            // the structure tells the cases apart. WNOWAIT leaves the child unreaped.
            siginfo_t ended{};
            if (::waitid(P_PID, static_cast<id_t>(processID_), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                ended.si_pid == processID_) {
                break;
            }
            // Only an error stops the loop; the end of a slice is a valid result and goes round
            // again.
            if (!pump(std::min(deadline, Clock::now() + kReapInterval), -1, 0)) break;
        }
    }
    ::kill(-processID_, SIGKILL);
}

// Waits once and returns true after any wake-up, false when the deadline passed, or an error.
// Callers must therefore check again for what they wait for. With no descriptor to poll it merely
// sleeps until the deadline.
std::expected<bool, ChildProcessError> ChildProcess::pump(Clock::time_point deadline, int watched, short events,
                                                          bool* watchedReady) {
    pollfd descriptors[3];
    nfds_t count = 0;
    for (const Output* output : {&output_, &errorOutput_}) {
        if (output->descriptor.isOpen()) descriptors[count++] = {output->descriptor.get(), POLLIN, 0};
    }
    // Added last, so that its result can be found at count - 1 below, however many streams are
    // open.
    if (watched >= 0) descriptors[count++] = {watched, events, 0};
    const int ready = ::poll(descriptors, count, millisecondsUntil(deadline));
    if (ready < 0) {
        // A signal counts as a wake-up; the caller comes back with the same deadline.
        if (errno == EINTR) return true;
        return std::unexpected(error(Kind::read, errno));
    }
    if (ready == 0) return false;
    // Hang-up and error conditions count as ready too, not just the requested events.
    if (watchedReady && watched >= 0) *watchedReady = descriptors[count - 1].revents != 0;
    // Both streams are tried whichever one woke the poll; a quiet one answers EAGAIN at once.
    for (Output* output : {&output_, &errorOutput_}) {
        if (auto drained = drain(*output); !drained) return std::unexpected(drained.error());
    }
    return true;
}

// Takes at most 16 blocks of 64 KiB, so 1 MiB per call. What is left keeps the descriptor
// readable, and the next poll returns immediately.
std::expected<void, ChildProcessError> ChildProcess::drain(Output& output) {
    char block[64 * 1024];
    for (int reads = 0; output.descriptor.isOpen() && reads < kReadsPerPump; ++reads) {
        const ssize_t got = ::read(output.descriptor.get(), block, sizeof block);
        if (got > 0) {
            output.buffer.append(block, static_cast<std::size_t>(got));
        } else if (got == 0) {
            // A closed descriptor is the mark for the end of the stream that readAll and readLine
            // test; the buffered bytes remain.
            output.descriptor.reset();
        } else if (errno == EAGAIN) {
            break;
        } else if (errno != EINTR) {
            return std::unexpected(error(Kind::read, errno));
        }
    }
    return {};
}

// The child can be reaped only once, so the stored status answers every later call. A result of 0
// from waitpid means that it is still running.
std::expected<bool, ChildProcessError> ChildProcess::reapIfEnded() {
    if (exitStatus_) return true;
    int status = 0;
    while (true) {
        const pid_t reaped = ::waitpid(processID_, &status, WNOHANG);
        if (reaped == processID_) {
            exitStatus_ = ExitStatus::fromWaitStatus(status);
            // The notice has served its purpose once the child is reaped.
            endNotice_.reset();
            return true;
        }
        if (reaped == 0) return false;
        if (errno != EINTR) return std::unexpected(error(Kind::wait, errno));
    }
}

ChildProcessError ChildProcess::error(Kind kind, int errorNumber) const {
    return ChildProcessError{.kind = kind, .errorNumber = errorNumber, .program = program_};
}

}  // namespace nolt
