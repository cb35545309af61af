/*
 * Starts nolt-llm with pipes on its three standard streams and turns what it prints into lines and
 * events. The constructor sets up arguments, environment and processor mask, spawns the child and
 * keeps the parent's pipe ends. All reading goes through pump, which moves bytes into output_ and
 * error_; readLine cuts lines from output_, nextEvent decodes them and eventsUntilAnswer gathers
 * them. A descriptor of -1 means closed. wait drains both pipes before it reaps the child and sets
 * exitStatus_, which keeps the destructor from killing or waiting a second time.
 */
#include "HelperProcess.h"

#include "llmprotocol/LLMLineCodec.h"
#include "support/TestSupport.h"
#include "tools/nolt-llm/Output.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

extern char** environ;

namespace nolt::test {

namespace {

using Clock = std::chrono::steady_clock;

void closeDescriptor(int& descriptor) {
    if (descriptor >= 0) {
        ::close(descriptor);
        // The -1 makes a second call do nothing, and poll skips negative descriptors.
        descriptor = -1;
    }
}

// A pipe whose ends are closed in the child except where dup2 puts them.
void makePipe(int ends[2]) {
    // Without O_CLOEXEC the child would also hold the write end of its own input and would never
    // see that input end.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe2: " << std::strerror(errno);
        ends[0] = ends[1] = -1;
    }
}

// The test's environment without NOLT_LLM_VERBOSE (unless kept), plus the extra entries.
std::vector<std::string> childEnvironment(const HelperProcess::Options& options) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        // The "=" is part of the match, so a longer name with the same beginning is kept.
        if (!options.verbose && text.starts_with("NOLT_LLM_VERBOSE=")) {
            continue;
        }
        entries.emplace_back(text);
    }
    // Added after the filter, so a test can pass NOLT_LLM_VERBOSE here even while `verbose` is
    // false.
    for (const std::string& extra : options.environment) {
        entries.push_back(extra);
    }
    return entries;
}

// The tiny test models gain nothing from more than one thread, while ctest runs many tests
// side by side and other work may load the machine: threads that wait for each other at every
// step of the model slow to a crawl when one of them loses its processor. So each child runs
// on one processor of the test's own, chosen by the test's process id so that parallel tests
// spread out; the engine sizes its threads from this mask. A test of sharing keeps its own.
class ChildProcessor {
public:
    ChildProcessor() {
        if (sched_getaffinity(0, sizeof(saved_), &saved_) != 0) {
            return;
        }
        std::vector<int> processors;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &saved_)) {
                processors.push_back(cpu);
            }
        }
        if (processors.size() <= 1) {
            return;
        }
        cpu_set_t one;
        CPU_ZERO(&one);
        // With processors 2, 5 and 7 allowed and process id 1003, 1003 % 3 is 1, so the child gets
        // processor 5.
        CPU_SET(processors[static_cast<size_t>(::getpid()) % processors.size()], &one);
        changed_ = sched_setaffinity(0, sizeof(one), &one) == 0;
    }
    ~ChildProcessor() {
        // Only a mask that was really changed is put back; after an early return in the
        // constructor, saved_ may hold nothing useful.
        if (changed_) {
            sched_setaffinity(0, sizeof(saved_), &saved_);
        }
    }
    ChildProcessor(const ChildProcessor&) = delete;
    ChildProcessor& operator=(const ChildProcessor&) = delete;

private:
    cpu_set_t saved_{};
    bool changed_ = false;
};

// The result points into the strings themselves, so `texts` must stay alive and unchanged while it
// is used. The closing null is how posix_spawn finds the end of argv and envp.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (std::string& text : texts) {
        result.push_back(text.data());
    }
    result.push_back(nullptr);
    return result;
}

}  // namespace

std::string programPath() { return (programsDirectory() / "nolt-llm").string(); }

std::string testModelPath(std::string_view name) {
    return (buildDirectory() / "test-models/llm" / (std::string(name) + ".gguf")).string();
}

LLMRequest request(std::string id, LLMRequestBody::Value body) {
    return LLMRequest{std::move(id), LLMRequestBody{std::move(body)}};
}

HelperProcess::HelperProcess() : HelperProcess(Options{}) {}

HelperProcess::HelperProcess(const Options& options) {
    // A test writing to a program that has ended gets EPIPE, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2];
    int out[2];
    int err[2];
    makePipe(in);
    makePipe(out);
    makePipe(err);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 leaves close-on-exec off on the new descriptor, so these three copies survive the exec
    // while the pipe ends themselves close.
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);

    const std::string program = programPath();
    // Replaces only what the child sees as argv[0]; the file that is run stays programPath().
    std::vector<std::string> arguments{options.argumentZero.value_or(program)};
    arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
    std::vector<std::string> environment = childEnvironment(options);
    std::vector<char*> argv = pointers(arguments);
    std::vector<char*> envp = pointers(environment);

    int spawned = 0;
    {
        // The child inherits the mask of the thread that spawns it, so the mask is narrowed just
        // for this block and restored at its closing brace.
        const std::optional<ChildProcessor> processor =
            options.ownProcessors ? std::nullopt : std::make_optional<ChildProcessor>();
        spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    }
    // The child's ends are closed in the parent next. If out[1] or err[1] stayed open here,
    // reading would never reach end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    input_ = in[1];
    outputPipe_ = out[0];
    errorPipe_ = err[0];
    if (spawned != 0) {
        // posix_spawn returns its error number, so `spawned` is printed and not errno.
        ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(spawned);
        pid_ = -1;
    }
}

HelperProcess::~HelperProcess() {
    closeDescriptor(input_);
    if (pid_ > 0 && !exitStatus_) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    closeDescriptor(outputPipe_);
    closeDescriptor(errorPipe_);
}

bool HelperProcess::write(std::string_view bytes) { return input_ >= 0 && writeAll(input_, bytes); }

bool HelperProcess::send(const LLMRequest& request) {
    const auto line = LLMLineCodec::encode(request);
    EXPECT_TRUE(line.has_value());
    return line && write(*line);
}

void HelperProcess::closeInput() { closeDescriptor(input_); }

// Returns true as soon as standard output brings bytes, so that readLine can look for a line.
// Bytes on standard error alone are stored and the loop goes on.
bool HelperProcess::pump(Clock::time_point deadline) {
    for (;;) {
        pollfd descriptors[2] = {{outputPipe_, POLLIN, 0}, {errorPipe_, POLLIN, 0}};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() < 0 || (outputPipe_ < 0 && errorPipe_ < 0)) {
            return false;
        }
        const int ready = ::poll(descriptors, 2, static_cast<int>(left.count()));
        // The next round computes the time left again, so signals cannot stretch the deadline.
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        bool gotOutput = false;
        for (int i = 0; i < 2; ++i) {
            // Any event bit leads to a read, not POLLIN alone: a closed writer may report just
            // POLLHUP, and the read then finds the end.
            if (descriptors[i].fd < 0 || descriptors[i].revents == 0) {
                continue;
            }
            char buffer[65536];
            const ssize_t count = ::read(descriptors[i].fd, buffer, sizeof(buffer));
            int& descriptor = i == 0 ? outputPipe_ : errorPipe_;
            if (count <= 0) {
                closeDescriptor(descriptor);
                continue;
            }
            (i == 0 ? output_ : error_).append(buffer, static_cast<size_t>(count));
            gotOutput = gotOutput || i == 0;
        }
        if (gotOutput) {
            return true;
        }
        // No further line can come, so a caller waiting for one is released even if standard error
        // is still open.
        if (outputPipe_ < 0) {
            return false;
        }
    }
}

std::optional<std::string> HelperProcess::readLine(std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        // The buffer is searched before the pipe is read, since one read can bring several lines.
        // With "a\nb\nc" buffered, two calls return "a" and "b" at once; "c" stays in output_
        // until its line feed arrives.
        if (const size_t feed = output_.find('\n'); feed != std::string::npos) {
            std::string line = output_.substr(0, feed);
            output_.erase(0, feed + 1);
            return line;
        }
        if (!pump(deadline)) {
            return std::nullopt;
        }
    }
}

std::optional<LLMEvent> HelperProcess::nextEvent(std::chrono::milliseconds timeout) {
    const std::optional<std::string> line = readLine(timeout);
    if (!line) {
        return std::nullopt;
    }
    auto event = LLMLineCodec::decode<LLMEvent>(*line);
    EXPECT_TRUE(event.has_value()) << "not an event: " << *line;
    if (!event) {
        return std::nullopt;
    }
    return *event;
}

std::vector<LLMEvent> HelperProcess::eventsUntilAnswer(const std::string& id) {
    std::vector<LLMEvent> events;
    // The time-out applies to each event, not to the whole series, so a long generation may run
    // past it as long as events keep coming.
    while (std::optional<LLMEvent> event = nextEvent()) {
        events.push_back(*event);
        // Events of other requests are kept but never end the loop. For id "1", a token of "1", a
        // health answer to "h" and the done of "1" give three events, with done last.
        if (event->id == id && !std::holds_alternative<LLMEventBody::Token>(event->body.value)) {
            return events;
        }
    }
    ADD_FAILURE() << "no answer to request " << id << "; standard error: " << error_;
    return events;
}

int HelperProcess::wait(std::chrono::milliseconds timeout) {
    if (pid_ <= 0) {
        return -1;
    }
    const Clock::time_point deadline = Clock::now() + timeout;
    // Read both outputs to their end first, so that a program blocked on a full pipe can go on;
    // once they have ended the process is on its way out.
    while (outputPipe_ >= 0 || errorPipe_ >= 0) {
        // pump also returns false when standard output has ended and standard error has not, so
        // the clock decides whether this is a time-out.
        if (!pump(deadline) && Clock::now() >= deadline) {
            ADD_FAILURE() << "nolt-llm did not exit in time";
            ::kill(pid_, SIGKILL);
            break;
        }
    }
    int status = 0;
    // Also collects the child killed above; a death by signal is not an exit, so it gives -1.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return *exitStatus_;
}

}  // namespace nolt::test
