// Children of this test program that crash in each way a run can die, with the real handler:
// each leaves one record that the next launch turns into one crash report (JSON, naming the
// program, which lies in the home folder, "~/...") whose frames addr2line names, and none leaves
// a core, even after the core limit was raised.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <exception>
#include <thread>

#include "app/feedback/DiagnosticsCenter.h"
#include "app/feedback/FatalSignalHandler.h"
#include "core/async/ThreadPool.h"
#include "core/base/ManualClock.h"
#include "core/json/JSONDocument.h"
#include "support/DiskFiles.h"
#include "support/TestSupport.h"
#include "support/ToolOutput.h"
#include "ReportFrames.h"

namespace nolt {
namespace {

// Into the first page, which is never mapped (a null pointer's member; the sanitizer stops a
// write through null itself before it faults).
[[gnu::noinline]] void crashByNullWrite() {
    // Read back through a volatile, so an optimising build cannot see the address and refuse it.
    volatile std::uintptr_t address = 16;
    volatile int* nowhere = reinterpret_cast<volatile int*>(address);
    *nowhere = 1;
}

[[gnu::noinline]] void crashByAbort() { std::abort(); }

// Deeper than any stack; the bound only tells the compiler the recursion ends.
[[gnu::noinline]] int crashByStackOverflow(long depth) {
    volatile char frame[4096];
    frame[0] = static_cast<char>(depth);
    if (depth > (1L << 40)) return frame[0];
    return crashByStackOverflow(depth + 1) + frame[0];
}

[[gnu::noinline]] void crashByTruncatedMap(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ::ftruncate(fd, 8192) != 0) ::_exit(4);
    auto* mapped = static_cast<volatile char*>(::mmap(nullptr, 8192, PROT_READ, MAP_SHARED, fd, 0));
    if (mapped == MAP_FAILED || ::ftruncate(fd, 0) != 0) ::_exit(4);
    (void)mapped[4096];
}

[[gnu::noinline]] void crashByTerminate() {
    std::set_terminate([] { std::abort(); });
    std::terminate();
}

[[gnu::noinline]] void crashOnAWorker() {
    std::thread worker([] {
        nolt::FatalSignalHandler::prepareThread();
        crashByNullWrite();
    });
    worker.join();
}

// A worker of the app's own pool, which gets its alternate stack when it starts.
[[gnu::noinline]] void overflowAPoolWorker() {
    ThreadPool pool(1, "crash");
    pool.submit([] { (void)crashByStackOverflow(0); });
    ::sleep(30);
}

struct Crash {
    std::string name;
    int signal;
    std::string function;
    std::function<void(const std::filesystem::path& scratch)> run;
};

class FatalSignalTest : public ::testing::TestWithParam<Crash> {};

class CrashChildMirror final : public DiagnosticMirror {
public:
    void send(DiagnosticCategory, DiagnosticLevel, std::string_view) override {}
};

TEST_P(FatalSignalTest, leavesOneReportThatNamesTheCrashingFunctionAndNoCore) {
    const Crash& crash = GetParam();
    // As when a clone in the home is built and run; the child inherits it.
    const test::ScopedEnvironmentVariable home("HOME", test::homeAboveThisProgram().string());
    test::TemporaryDirectory scratch;
    const std::filesystem::path logs = scratch / "logs";
    ASSERT_TRUE(test::diskFiles().createFolder(logs));
    ManualClock clock{Timestamp(800'000'000)};
    CrashChildMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, test::diskFiles(), clock, mirror};
    const std::filesystem::path record = DiagnosticsCenter(test::diskFiles(), clock, log, logs).crashRecordFile();

    // A fresh process of this program runs the crash (a fork of this one could inherit a lock
    // another thread held): only the child test below, told the crash and the record by name.
    const std::string filter = "--gtest_filter=FatalSignalChild.crashesAsTold";
    const std::string caseName = "NOLT_CRASH_CASE=" + crash.name;
    const std::string recordName = "NOLT_CRASH_RECORD=" + record.string();
    const std::string scratchName = "NOLT_CRASH_SCRATCH=" + scratch.path().string();
    std::vector<char*> arguments{const_cast<char*>("/proc/self/exe"), const_cast<char*>(filter.c_str()), nullptr};
    // The address sanitizer gives every thread an alternate stack of its own; without that, the
    // child shows that the handler's own stacks reach every thread the app starts.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string sanitizerName =
        "ASAN_OPTIONS=" + std::string(sanitizer != nullptr ? sanitizer : "") + ":use_sigaltstack=0";
    std::vector<std::string> environment{caseName, recordName, scratchName, sanitizerName};
    for (char** variable = environ; *variable != nullptr; ++variable) environment.emplace_back(*variable);
    std::vector<char*> variables;
    for (std::string& variable : environment) variables.push_back(variable.data());
    variables.push_back(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::execve("/proc/self/exe", arguments.data(), variables.data());
        ::_exit(5);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), crash.signal);
    EXPECT_FALSE(WCOREDUMP(status));

    DiagnosticsCenter next(test::diskFiles(), clock, log, logs);
    next.launch("1.2.0", "7", {});
    const std::vector<std::filesystem::path> reports = next.crashReports().files();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports.front().filename().string().starts_with("crash-"));
    ASSERT_TRUE(next.pendingIncident.get());
    EXPECT_EQ(next.pendingIncident.get()->kind, CrashIncident::Kind::crashReport);
    EXPECT_NE(log.tail(1).front().find(R"("event":"crashReport.received")"), std::string::npos);

    const std::string text = test::readFile(reports.front());
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(text);
    ASSERT_TRUE(document) << text;
    std::expected<JSONObject, JSONError> report = document->root().object();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->required<std::int64_t>("signalNumber").value_or(0), crash.signal);
    EXPECT_TRUE(test::programNamedUnderTheHome(*report)) << text;
    std::expected<JSONArray, JSONError> frames = report->required<JSONArray>("frames");
    ASSERT_TRUE(frames);
    EXPECT_LE(frames->size(), static_cast<std::size_t>(FatalSignalHandler::maximumFrames));
    EXPECT_TRUE(test::someFrameNames(*frames, crash.function)) << text;

    // Taken once.
    next.terminate();
    DiagnosticsCenter later(test::diskFiles(), clock, log, logs);
    later.launch("1.2.0", "7", {});
    EXPECT_EQ(later.crashReports().files().size(), 1u);
    later.terminate();
}

const std::vector<Crash>& crashes();

// Runs only as the child the test above starts.
TEST(FatalSignalChild, crashesAsTold) {
    const char* name = std::getenv("NOLT_CRASH_CASE");
    if (name == nullptr) GTEST_SKIP() << "started by the fatal-signal tests";
    // The person's own limit allows cores; the handler's guard must still keep them.
    rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    ::setrlimit(RLIMIT_CORE, &unlimited);
    if (!FatalSignalHandler::install(std::getenv("NOLT_CRASH_RECORD"))) ::_exit(2);
    rlimit now{};
    ::getrlimit(RLIMIT_CORE, &now);
    if (now.rlim_cur != 0 || ::prctl(PR_GET_DUMPABLE) != 0) ::_exit(3);
    for (const Crash& crash : crashes()) {
        if (crash.name == name) crash.run(std::getenv("NOLT_CRASH_SCRATCH"));
    }
    ::_exit(0);
}

const std::vector<Crash>& crashes() {
    static const std::vector<Crash> all{
        Crash{"nullWrite", SIGSEGV, "crashByNullWrite", [](auto&) { crashByNullWrite(); }},
        Crash{"abort", SIGABRT, "crashByAbort", [](auto&) { crashByAbort(); }},
        Crash{"stackOverflow", SIGSEGV, "crashByStackOverflow", [](auto&) { crashByStackOverflow(0); }},
        Crash{"truncatedMap", SIGBUS, "crashByTruncatedMap",
              [](const std::filesystem::path& scratch) { crashByTruncatedMap(scratch / "mapped"); }},
        Crash{"terminate", SIGABRT, "crashByTerminate", [](auto&) { crashByTerminate(); }},
        Crash{"worker", SIGSEGV, "crashByNullWrite", [](auto&) { crashOnAWorker(); }},
        Crash{"poolWorkerStackOverflow", SIGSEGV, "crashByStackOverflow", [](auto&) { overflowAPoolWorker(); }}};
    return all;
}

INSTANTIATE_TEST_SUITE_P(EachWayToDie, FatalSignalTest, ::testing::ValuesIn(crashes()),
                         [](const ::testing::TestParamInfo<Crash>& info) { return info.param.name; });

}  // namespace
}  // namespace nolt
