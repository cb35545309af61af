#include "app/writers/LLMHelperClient.h"

#include "app/writers/WriterActivity.h"
#include "core/async/Awaitables.h"
#include "core/base/MutexLock.h"
#include "core/base/ThreadStart.h"
#include "llmprotocol/LLMHelperProtocol.h"
#include "llmprotocol/LLMLineCodec.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace nolt {

namespace {

// How long the I/O thread waits for an event while nothing wakes it: a request or a stop
// wakes it at once, so an idle helper costs no turns of its own.
constexpr ChildProcess::Duration kIOTurn{60'000};
// Once the helper's output has ended, how long the thread waits for its end before it looks
// at its outbox again.
constexpr ChildProcess::Duration kEndTurn{1};
// How long ggml's OpenMP threads spin at a barrier before they sleep. By default they spin up
// to 300,000 turns, so on a computer busy with other work one thread taken off its core keeps
// the others spinning for it: the tests' tiny model answered in 2 s or in 165 s by what ran
// beside it, and in 2 to 5 s with a short spin. Too short a spin puts the threads to sleep
// between the steps of a quiet computer's model: at 1,000 turns eight threads wrote at 44 % of
// their speed, at 3,000 two threads at 94 %; at 20,000 two free threads write at llama-bench's
// speed. Beside two compilers on the same cores any spin loses most of the speed, and there the
// helper generates on fewer threads instead, so this count is chosen for the quiet computer.
constexpr std::string_view kOpenMPSpin = "GOMP_SPINCOUNT=20000";

constexpr ChildProcess::Duration kWriteTimeout{10'000};
constexpr ChildProcess::Duration kKillGrace{2'000};
constexpr size_t kMaxLineBytes = 67'108'864;
constexpr double kWatchdogPeriod = 0.25;
constexpr double kShutdownTimeout = 10;
constexpr double kCancelGrace = 3;
constexpr int kExitChecks = 40;
constexpr double kExitCheckPeriod = 0.05;

template <class T>
[[nodiscard]] std::expected<T, EmbeddedWriterError> failed(EmbeddedWriterError error) {
    return std::unexpected(std::move(error));
}

}  // namespace

std::vector<std::string> LLMHelperClient::helperEnvironment() {
    std::vector<std::string> environment;
    bool chosen = false;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view variable(*entry);
        chosen = chosen || variable.starts_with("GOMP_SPINCOUNT=") || variable.starts_with("OMP_WAIT_POLICY=");
        environment.emplace_back(variable);
    }
    if (!chosen) environment.emplace_back(kOpenMPSpin);
    return environment;
}

LLMHelperClient::LLMHelperClient(MainLoop& loop, FileSystem& files, std::filesystem::path executable, Timeouts timeouts,
                                 DiagnosticLog& log)
    : loop_(loop), files_(files), executable_(std::move(executable)), timeouts_(timeouts), log_(log),
      self_(std::make_shared<LLMHelperClient*>(this)), wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

LLMHelperClient::~LLMHelperClient() {
    terminate();
    if (io_.joinable()) io_.join();
}

pid_t LLMHelperClient::processID() const {
    MutexLock guard(lock_);
    return exited_ ? -1 : processID_;
}

std::string LLMHelperClient::nextIdentifier() {
    MutexLock guard(lock_);
    return std::to_string(++nextID_);
}

void LLMHelperClient::write(const LLMRequest& request) {
    // A line that cannot be encoded is dropped; its request ends by its time-out.
    auto line = LLMLineCodec::encode(request);
    if (!line) return;
    {
        MutexLock guard(ioLock_);
        outbox_.push_back(std::move(*line));
    }
    wakeIO();
}

void LLMHelperClient::wakeIO() {
    const std::uint64_t one = 1;
    (void)!::write(wake_.get(), &one, sizeof one);
}

Completion<LLMHelperClient::Outcome> LLMHelperClient::send(const std::string& id, LLMRequestBody body, double timeout,
                                                           std::string what, TokenCallback onToken) {
    Completion<Outcome> slot;
    std::optional<std::string> crashed;
    {
        MutexLock guard(lock_);
        if (exited_ || processID_ < 0) {
            crashed = exitDetail_;
        } else {
            pending_.emplace(
                id, Pending{slot, std::move(onToken), loop_.clock().monotonicSeconds(), timeout, std::move(what)});
        }
    }
    if (crashed) {
        slot.complete(failed<LLMEventBody>(EmbeddedWriterError::helperCrashed(std::move(*crashed))));
        return slot;
    }
    write(LLMRequest{id, std::move(body)});
    return slot;
}

Task<LLMHelperClient::Result<void>> LLMHelperClient::start() {
    if (!files_.isExecutableFile(executable_))
        co_return failed<void>(EmbeddedWriterError::of(EmbeddedWriterError::Kind::helperMissing));

    WriterActivity::increase();
    auto child = ChildProcess::spawn(
        {.program = executable_.string(), .environment = helperEnvironment(), .captureErrorOutput = false});
    if (!child) {
        WriterActivity::decrease();
        co_return failed<void>({EmbeddedWriterError::Kind::launchFailed, child.error().message()});
    }
    {
        MutexLock guard(lock_);
        processID_ = child->processID();
    }
    io_ = std::thread([this, process = std::move(*child)]() mutable { runIO(std::move(process)); });
    scope_.spawn(watch());

    const double startedAt = loop_.clock().monotonicSeconds();
    Completion<Result<void>> slot;
    {
        MutexLock guard(lock_);
        if (ready_ == Ready::accepted) co_return Result<void>{};
        if (ready_ == Ready::refused) {
            co_return failed<void>(EmbeddedWriterError::of(EmbeddedWriterError::Kind::incompatibleHelper));
        }
        if (exited_) co_return failed<void>(EmbeddedWriterError::helperCrashed("it quit on start"));
        readyContinuation_ = slot;
    }
    scope_.spawn(failStartAfter(std::max(timeouts_.start, 0.1), startedAt));
    auto outcome = co_await slot;
    co_return outcome;
}

Task<void> LLMHelperClient::failStartAfter(double seconds, double startedAt) {
    co_await sleepFor(seconds, MainLoop::Precision::precise);
    std::optional<Completion<Result<void>>> slot;
    {
        MutexLock guard(lock_);
        slot = std::exchange(readyContinuation_, std::nullopt);
    }
    if (!slot) co_return;
    terminate();
    const auto elapsed = static_cast<int64_t>(loop_.clock().monotonicSeconds() - startedAt);
    slot->complete(failed<void>(EmbeddedWriterError::timedOut("starting (" + std::to_string(elapsed) + " s)")));
}

Task<LLMHelperClient::Result<LLMLoadedInfo>> LLMHelperClient::load(LLMLoadRequest request) {
    const std::string id = nextIdentifier();
    auto slot = send(id, LLMRequestBody{std::move(request)}, timeouts_.load, "loading the model");
    Outcome outcome = co_await slot;
    if (!outcome) co_return failed<LLMLoadedInfo>(std::move(outcome.error()));
    if (auto* error = std::get_if<LLMEventBody::Error>(&outcome->value)) {
        co_return failed<LLMLoadedInfo>(EmbeddedWriterError::helper(error->code, std::move(error->message)));
    }
    if (auto* loaded = std::get_if<LLMLoadedInfo>(&outcome->value)) co_return std::move(*loaded);
    co_return failed<LLMLoadedInfo>(EmbeddedWriterError::of(EmbeddedWriterError::Kind::incompatibleHelper));
}

Task<LLMHelperClient::Result<LLMHelperClient::Generated>> LLMHelperClient::generate(LLMGenerateRequest request,
                                                                                    TokenCallback onToken) {
    const std::string id = nextIdentifier();
    const std::stop_token stop = co_await stopToken();
    // Runs at once when the job is already stopped, so the cancel goes out before the request.
    std::stop_callback onStop(stop, [this, id] { afterCancel(id); });
    auto slot = send(id, LLMRequestBody{std::move(request)}, timeouts_.idle, "writing", std::move(onToken));
    Outcome outcome = co_await slot;
    if (!outcome) co_return failed<Generated>(std::move(outcome.error()));
    if (auto* error = std::get_if<LLMEventBody::Error>(&outcome->value)) {
        co_return failed<Generated>(EmbeddedWriterError::helper(error->code, std::move(error->message)));
    }
    if (auto* done = std::get_if<LLMEventBody::Done>(&outcome->value)) {
        if (done->stats.stopReason == LLMStopReason::cancelled) {
            co_return failed<Generated>(EmbeddedWriterError::of(EmbeddedWriterError::Kind::cancelled));
        }
        co_return Generated{std::move(done->text), done->stats};
    }
    co_return failed<Generated>(EmbeddedWriterError::of(EmbeddedWriterError::Kind::incompatibleHelper));
}

void LLMHelperClient::afterCancel(const std::string& id) {
    // Any thread: the stop may be requested anywhere.
    write(LLMRequest{nextIdentifier(), LLMRequestBody{LLMRequestBody::Cancel{}}});
    loop_.post([self = std::weak_ptr<LLMHelperClient*>(self_), id] {
        if (auto client = self.lock()) (*client)->scope_.spawn((*client)->terminateUnlessAnswered(id));
    });
}

Task<void> LLMHelperClient::terminateUnlessAnswered(std::string id) {
    co_await sleepFor(kCancelGrace);
    bool waiting = false;
    {
        MutexLock guard(lock_);
        waiting = pending_.contains(id);
    }
    if (waiting) terminate();
}

Task<void> LLMHelperClient::shutdown() {
    {
        MutexLock guard(lock_);
        if (exited_ || processID_ < 0) co_return;
    }
    auto slot = send(nextIdentifier(), LLMRequestBody{LLMRequestBody::Shutdown{}}, kShutdownTimeout, "shutting down");
    // Whatever the answer (unloaded, an error, a time-out, the helper's end), the helper goes.
    co_await slot;
    for (int check = 0; check < kExitChecks; ++check) {
        bool ended = false;
        {
            MutexLock guard(lock_);
            ended = exited_;
        }
        if (ended) break;
        co_await sleepFor(kExitCheckPeriod, MainLoop::Precision::precise);
    }
    terminate();
}

void LLMHelperClient::terminate() {
    {
        MutexLock guard(lock_);
        watchdogStopped_ = true;
    }
    {
        MutexLock guard(ioLock_);
        terminateRequested_ = true;
    }
    wakeIO();
}

Task<void> LLMHelperClient::watch() {
    for (;;) {
        co_await sleepFor(kWatchdogPeriod, MainLoop::Precision::precise);
        const bool stopped = co_await cancelled();
        if (stopped) co_return;
        {
            MutexLock guard(lock_);
            if (watchdogStopped_) co_return;
        }
        if (checkTimeouts()) co_return;
    }
}

bool LLMHelperClient::checkTimeouts() {
    const double now = loop_.clock().monotonicSeconds();
    std::vector<Pending> expired;
    {
        MutexLock guard(lock_);
        if (exited_) return true;
        for (auto entry = pending_.begin(); entry != pending_.end();) {
            if (now - entry->second.lastActivity > entry->second.timeout) {
                expired.push_back(std::move(entry->second));
                entry = pending_.erase(entry);
            } else {
                ++entry;
            }
        }
    }
    if (expired.empty()) return false;
    terminate();
    for (Pending& entry : expired) entry.slot.complete(failed<LLMEventBody>(EmbeddedWriterError::timedOut(entry.what)));
    return true;
}

void LLMHelperClient::runIO(ChildProcess child) {
    ThreadStart::run();
    std::optional<ExitStatus> status;
    bool outputEnded = false;
    // Without an eventfd (none left to this process) the thread looks at its outbox every turn.
    const ChildProcess::Duration turn = wake_.isOpen() ? kIOTurn : kEndTurn;
    while (!status) {
        std::deque<std::string> lines;
        bool terminating = false;
        // Taken before the outbox, so a request queued after the look is not slept through.
        std::uint64_t wakes = 0;
        (void)!::read(wake_.get(), &wakes, sizeof wakes);
        {
            MutexLock guard(ioLock_);
            lines.swap(outbox_);
            terminating = terminateRequested_;
        }
        if (terminating) {
            status = child.terminate(kKillGrace);
            break;
        }
        for (const std::string& line : lines) {
            // A helper that no longer reads loses the line; its request ends by the exit.
            (void)child.writeInput(line, kWriteTimeout);
        }
        if (outputEnded) {
            if (auto ended = child.wait(kEndTurn))
                status = *ended;
            else if (ended.error().kind != ChildProcessError::Kind::timedOut)
                status = child.terminate(kKillGrace);
            continue;
        }
        auto line = child.readOutputLine(turn, wake_.get());
        if (!line) {
            if (line.error().kind != ChildProcessError::Kind::timedOut) outputEnded = true;
            continue;
        }
        if (!*line) {
            outputEnded = true;
            continue;
        }
        if ((*line)->size() <= kMaxLineBytes) receive(**line);
    }
    helperExited(*status);
}

void LLMHelperClient::receive(std::string_view line) {
    if (line.empty()) return;
    auto event = LLMLineCodec::decode<LLMEvent>(line);
    if (event) handle(std::move(*event));
}

void LLMHelperClient::handle(LLMEvent event) {
    if (auto* ready = std::get_if<LLMEventBody::Ready>(&event.body.value)) {
        const bool accepted = ready->protocolVersion == LLMHelperProtocol::version;
        std::optional<Completion<Result<void>>> slot;
        {
            MutexLock guard(lock_);
            ready_ = accepted ? Ready::accepted : Ready::refused;
            slot = std::exchange(readyContinuation_, std::nullopt);
        }
        if (accepted) {
            if (slot) slot->complete(Result<void>{});
            return;
        }
        terminate();
        if (slot) slot->complete(failed<void>(EmbeddedWriterError::of(EmbeddedWriterError::Kind::incompatibleHelper)));
        return;
    }
    const bool token = std::holds_alternative<LLMEventBody::Token>(event.body.value);
    std::optional<Pending> finished;
    TokenCallback onToken;
    {
        MutexLock guard(lock_);
        auto entry = pending_.find(event.id);
        if (entry == pending_.end()) return;
        entry->second.lastActivity = loop_.clock().monotonicSeconds();
        if (token) {
            onToken = entry->second.onToken;
        } else {
            finished = std::move(entry->second);
            pending_.erase(entry);
        }
    }
    if (token) {
        if (onToken) onToken(std::get<LLMEventBody::Token>(event.body.value).text);
        return;
    }
    finished->slot.complete(Outcome(std::move(event.body)));
}

void LLMHelperClient::helperExited(const ExitStatus& status) {
    WriterActivity::decrease();
    std::map<std::string, Pending> waiting;
    std::optional<Completion<Result<void>>> readySlot;
    std::string detail = exitDetail(status);
    {
        MutexLock guard(lock_);
        exited_ = true;
        watchdogStopped_ = true;
        exitDetail_ = detail;
        waiting.swap(pending_);
        readySlot = std::exchange(readyContinuation_, std::nullopt);
    }
    const bool clean = status.code == 0;
    DiagnosticFields fields;
    if (status.signal)
        fields.set(DiagnosticField::signal, DiagnosticValue::integer(*status.signal));
    else
        fields.set(DiagnosticField::exitStatus, DiagnosticValue::integer(status.code.value_or(0)));
    fields.set(DiagnosticField::count, DiagnosticValue::integer(static_cast<int64_t>(waiting.size())));
    log_.log(DiagnosticCategory::writing, "helper.exited", clean ? DiagnosticLevel::info : DiagnosticLevel::error,
             fields);
    if (readySlot) readySlot->complete(failed<void>(EmbeddedWriterError::helperCrashed(detail)));
    for (auto& [id, entry] : waiting)
        entry.slot.complete(failed<LLMEventBody>(EmbeddedWriterError::helperCrashed(detail)));
}

}  // namespace nolt
