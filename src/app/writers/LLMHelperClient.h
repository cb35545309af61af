// Runs one nolt-llm helper for one writing job and speaks its line protocol: starts the
// program with three pipes (its log on standard error goes to /dev/null, so it never blocks)
// and a short OpenMP spin unless the environment chooses one (see kOpenMPSpin),
// waits for its ready event and checks the protocol version, sends each request under the
// next decimal identifier, matches the events that come back to the requests that wait for
// them, streams token texts to a callback, fails a request that has heard nothing for longer
// than its time-out, notices the helper's end and fails whatever still waited, and stops the
// helper (a shutdown request, then SIGTERM, then SIGKILL 2 s later). A client is never
// restarted: the next job makes a new one.
//
// Threads: the operations are tasks awaited on the client's loop; time-outs follow the loop's
// clock and timers. One I/O thread of the client owns the child process: it writes requests,
// reads events (calling onToken on that thread, in order) and reaps the helper, sleeping
// until the helper writes or the client queues a request or a stop. The table of
// waiting requests and the ready and exit state are guarded by one lock, never held while a
// waiter is completed or a callback runs. terminate() may be called from any thread.
// Destroying the client terminates the helper and joins the I/O thread.
#pragma once

#include "app/writers/EmbeddedWriterError.h"
#include "core/async/Completion.h"
#include "core/async/MainLoop.h"
#include "core/async/Task.h"
#include "core/async/TaskScope.h"
#include "core/base/Mutex.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "core/files/FileSystem.h"
#include "core/process/ChildProcess.h"
#include "core/process/FileDescriptor.h"
#include "llmprotocol/LLMEvent.h"
#include "llmprotocol/LLMGenerateRequest.h"
#include "llmprotocol/LLMLoadRequest.h"
#include "llmprotocol/LLMLoadedInfo.h"
#include "llmprotocol/LLMRequest.h"

#include <deque>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace nolt {

class LLMHelperClient {
public:
    // Seconds: from the launch to the ready event; a load, and a generation, since they were
    // sent or since their last event.
    struct Timeouts {
        double start = 15;
        double load = 300;
        double idle = 180;
    };

    struct Generated {
        std::string text;
        LLMGenerationStats stats;
    };

    template <class T>
    using Result = std::expected<T, EmbeddedWriterError>;
    using TokenCallback = std::function<void(const std::string&)>;

    LLMHelperClient(MainLoop& loop, FileSystem& files, std::filesystem::path executable, Timeouts timeouts,
                    DiagnosticLog& log = DiagnosticLog::shared());
    ~LLMHelperClient();
    LLMHelperClient(const LLMHelperClient&) = delete;
    LLMHelperClient& operator=(const LLMHelperClient&) = delete;

    // The environment the helper is started with: this process's, with OpenMP's short spin at
    // barriers unless the person chose how OpenMP waits. Any thread.
    static std::vector<std::string> helperEnvironment();

    // Launches the helper; ready once it reported protocol version 1.
    Task<Result<void>> start();
    Task<Result<LLMLoadedInfo>> load(LLMLoadRequest request);
    // A stop of the awaiting task sends a cancel request; a helper that has not ended the
    // generation 3 s later is terminated. A cancelled generation fails with `cancelled`.
    Task<Result<Generated>> generate(LLMGenerateRequest request, TokenCallback onToken = {});
    // Asks the helper to end and makes sure that it does; returns at once when it has ended.
    Task<void> shutdown();
    // SIGTERM now, SIGKILL 2 s later if it still runs; returns at once. Any thread, any number
    // of times.
    void terminate();

    // The helper's process id while it runs, else -1.
    pid_t processID() const;

private:
    using Outcome = Result<LLMEventBody>;

    struct Pending {
        Completion<Outcome> slot;
        TokenCallback onToken;
        double lastActivity = 0;
        double timeout = 0;
        std::string what;
    };

    std::string nextIdentifier();
    // Registers a request and writes it; the slot fails at once when the helper has ended.
    Completion<Outcome> send(const std::string& id, LLMRequestBody body, double timeout, std::string what,
                             TokenCallback onToken = {});
    void write(const LLMRequest& request);
    // Ends the I/O thread's wait for the helper's output, to look at its outbox. Any thread.
    void wakeIO();

    void runIO(ChildProcess child);
    void receive(std::string_view line);
    void handle(LLMEvent event);
    void helperExited(const ExitStatus& status);
    bool checkTimeouts();

    Task<void> watch();
    Task<void> failStartAfter(double seconds, double startedAt);
    Task<void> terminateUnlessAnswered(std::string id);
    void afterCancel(const std::string& id);

    MainLoop& loop_;
    FileSystem& files_;
    std::filesystem::path executable_;
    Timeouts timeouts_;
    DiagnosticLog& log_;
    // Lets work posted to the loop from other threads find out whether the client still exists.
    std::shared_ptr<LLMHelperClient*> self_;

    mutable Mutex lock_;
    std::map<std::string, Pending> pending_ GUARDED_BY(lock_);
    std::optional<Completion<Result<void>>> readyContinuation_ GUARDED_BY(lock_);
    enum class Ready { none, accepted, refused } ready_ GUARDED_BY(lock_) = Ready::none;
    bool exited_ GUARDED_BY(lock_) = false;
    std::string exitDetail_ GUARDED_BY(lock_);
    bool watchdogStopped_ GUARDED_BY(lock_) = false;
    int64_t nextID_ GUARDED_BY(lock_) = 0;
    pid_t processID_ GUARDED_BY(lock_) = -1;

    // What the I/O thread is asked to do, under its own lock.
    Mutex ioLock_;
    std::deque<std::string> outbox_ GUARDED_BY(ioLock_);
    bool terminateRequested_ GUARDED_BY(ioLock_) = false;
    // An eventfd signalled after each change of the above, so the I/O thread sleeps until then.
    FileDescriptor wake_;
    std::thread io_;

    TaskScope scope_{loop_};
};

}  // namespace nolt
