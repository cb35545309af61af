// The helper client against the real nolt-llm with the generated models, and against small
// scripts that play a helper gone wrong: a wrong protocol version, silence, an exit in the
// middle of a generation, a helper that ignores SIGTERM.
#include "WriterFixture.h"
#include "app/writers/WriterActivity.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace nolt::test {
namespace {

using Kind = EmbeddedWriterError::Kind;

// Adds to the shared fixture a generation that runs beside the test body, and access to
// environment variables that can tell an unset one from an empty one.
class LLMHelperClientTest : public WriterFixture {
protected:
    // Runs a generation in its own scope so that the test can stop it or kill the helper
    // once its first token has arrived.
    struct RunningGeneration {
        // Empty until the generation has ended, whether with an answer, an error or a
        // cancellation.
        std::optional<LLMHelperClient::Result<LLMHelperClient::Generated>> result;
        // Atomic, so that tokens may be counted on one thread while another polls the number.
        std::atomic<int> tokens{0};
        // Declared last and so destroyed first: the task inside writes to the result and the token
        // count, which must outlive it. It is optional because a scope needs the loop, known only
        // when the generation starts.
        std::optional<TaskScope> scope;
    };

    // Returns once the first token has arrived, so the caller knows the generation is truly under
    // way. The callback and the stored result refer to the given struct, which must stay in place
    // until its scope is gone.
    void startGeneration(LLMHelperClient& helper, RunningGeneration& running, int64_t maxTokens) {
        running.scope.emplace(loop);
        running.scope->spawn(storeResult(
            helper.generate(generateRequest(maxTokens), [&running](const std::string&) { ++running.tokens; }),
            running.result));
        waitReal([&] { return running.tokens > 0; });
    }

    void finish(RunningGeneration& running) {
        waitFor([&] { return running.result.has_value(); });
    }

    static std::optional<std::string> environmentVariable(const char* name) {
        // The value is copied at once, since the pointer from getenv may not survive a later
        // change to the environment.
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }

    // Sets `name`, or unsets it for null.
    static void setEnvironmentVariable(const char* name, const char* value) {
        if (value) {
            // The last argument makes setenv replace a value that is already there.
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
};

TEST_F(LLMHelperClientTest, StartsLoadsGeneratesAndShutsDown) {
    const int64_t before = WriterActivity::running();
    auto helper = client();
    ASSERT_TRUE(drive(helper->start()));
    EXPECT_EQ(WriterActivity::running(), before + 1);

    auto loaded = drive(helper->load(loadRequest()));
    ASSERT_TRUE(loaded) << loaded.error().message();
    EXPECT_EQ(loaded->contextTokens, 1024);

    std::string streamed;
    auto generated = drive(helper->generate(generateRequest(8), [&](const std::string& text) { streamed += text; }));
    ASSERT_TRUE(generated) << generated.error().message();
    // Eight tokens were allowed and eight came, so the stop reason has to be the limit and not the
    // end of an answer.
    EXPECT_EQ(generated->stats.generatedTokens, 8);
    EXPECT_EQ(generated->stats.stopReason, LLMStopReason::maxTokens);
    EXPECT_FALSE(streamed.empty());

    drive(helper->shutdown());
    // A process ID of -1 means that no helper is running.
    EXPECT_EQ(helper->processID(), -1);
    EXPECT_EQ(WriterActivity::running(), before);
    // A request after the end fails at once and sends nothing.
    auto late = drive(helper->generate(generateRequest(4)));
    ASSERT_FALSE(late);
    EXPECT_EQ(late.error(), EmbeddedWriterError::helperCrashed(""));
    EXPECT_EQ(
        late.error().message(),
        "The private note writer stopped unexpectedly. It may have run out of memory; quit some apps and try again.");
    const auto exits = exitLines();
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0].level, DiagnosticLevel::info);
    // The exit line carries a status of 0 and a count of 0. The count is 1 in the tests where a
    // generation was still waiting when the helper went.
    EXPECT_NE(exits[0].text.find("\"exitStatus\":0"), std::string::npos) << exits[0].text;
    EXPECT_NE(exits[0].text.find("\"count\":0"), std::string::npos) << exits[0].text;
}

TEST_F(LLMHelperClientTest, HelperErrorsComeBackWithTheirCodeAndMessage) {
    auto helper = client();
    ASSERT_TRUE(drive(helper->start()));
    // Generating before loading is answered by the helper with an error, and the helper stays up:
    // the same process then takes the load request and refuses that for its own reason.
    auto generated = drive(helper->generate(generateRequest(4)));
    ASSERT_FALSE(generated);
    EXPECT_EQ(generated.error(), EmbeddedWriterError::helper(LLMErrorCode::notLoaded, "No model is loaded."));
    auto missing = drive(helper->load(loadRequest(folder / "none.gguf")));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, LLMErrorCode::modelMissing);
    EXPECT_EQ(missing.error().message(), "The note-writing model file is missing. Download it again in Settings.");
    drive(helper->shutdown());
}

TEST_F(LLMHelperClientTest, CancelEndsTheGenerationAndTheHelperGoesOn) {
    auto helper = client();
    ASSERT_TRUE(drive(helper->start()));
    ASSERT_TRUE(drive(helper->load(loadRequest())));
    RunningGeneration running;
    // The 100,000 tokens are there so that the generation is still running when it is stopped.
    startGeneration(*helper, running, 100'000);
    // Stopping the scope cancels the task, yet a result still arrives, with the kind cancelled.
    // That is why finish can wait for it as for any other ending.
    running.scope->stopAll();
    finish(running);
    ASSERT_FALSE(*running.result);
    EXPECT_EQ(running.result->error().kind, Kind::cancelled);
    EXPECT_NE(helper->processID(), -1);
    // A new generation works without a second load, so the cancellation cost neither the process
    // nor its model.
    EXPECT_TRUE(drive(helper->generate(generateRequest(3))));
    drive(helper->shutdown());
}

TEST_F(LLMHelperClientTest, HelperKilledMidGenerationFailsWhatWaited) {
    auto helper = client();
    ASSERT_TRUE(drive(helper->start()));
    ASSERT_TRUE(drive(helper->load(loadRequest())));
    RunningGeneration running;
    startGeneration(*helper, running, 100'000);
    // SIGKILL can't be caught, so the helper has no chance to report anything. The waiting
    // generation must be failed by the client when it notices the exit.
    ASSERT_EQ(::kill(helper->processID(), SIGKILL), 0);
    finish(running);
    ASSERT_FALSE(*running.result);
    EXPECT_EQ(
        running.result->error().message(),
        "The private note writer stopped unexpectedly (killed by the system, usually for memory). It may have run "
        "out of memory; quit some apps and try again.");
    const auto exits = exitLines();
    ASSERT_EQ(exits.size(), 1u);
    // An exit by signal with one request waiting is logged as an error, where the orderly shutdown
    // was logged as info.
    EXPECT_EQ(exits[0].level, DiagnosticLevel::error);
    EXPECT_NE(exits[0].text.find("\"signal\":9"), std::string::npos) << exits[0].text;
    EXPECT_NE(exits[0].text.find("\"count\":1"), std::string::npos) << exits[0].text;
    drive(helper->shutdown());  // returns at once
}

TEST_F(LLMHelperClientTest, ShutdownWaitsForTheRunningGeneration) {
    auto helper = client();
    ASSERT_TRUE(drive(helper->start()));
    ASSERT_TRUE(drive(helper->load(loadRequest())));
    RunningGeneration running;
    // Twelve tokens are few enough for the generation to end by itself, while the wait for the
    // first token makes sure it has begun before the shutdown is asked for.
    startGeneration(*helper, running, 12);
    // Declared before the scope, so that the flag still exists while the task that sets it is
    // being taken down.
    bool shutDown = false;
    TaskScope scope(loop);
    scope.spawn(markDone(helper->shutdown(), shutDown));
    // The generation ends first, however long it takes here: virtual time stands meanwhile.
    waitReal([&] { return running.result.has_value(); });
    ASSERT_TRUE(*running.result) << running.result->error().message();
    // All twelve tokens arrived, so the shutdown request didn't cut the generation short.
    EXPECT_EQ((*running.result)->stats.generatedTokens, 12);
    waitFor([&] { return shutDown; });
    EXPECT_EQ(helper->processID(), -1);
}

// Each script plays one fault. The first two spoil the start itself; the third starts and loads
// properly and then exits with status 3, so its error has to come from the generation.
TEST_F(LLMHelperClientTest, MisbehavingHelpers) {
    struct Case {
        const char* name;
        std::string body;
        bool loadFirst;
        EmbeddedWriterError error;
        const char* message;
    };
    const Case cases[] = {
        {"wrong-version", readyLine(2) + "exec sleep 600\n", false, EmbeddedWriterError::of(Kind::incompatibleHelper),
         "Nolt's built-in note writer doesn't match this version of Nolt. Reinstall Nolt."},
        {"quits", "exit 0\n", false, EmbeddedWriterError::helperCrashed(""), nullptr},
        {"exit-3-while-writing", readyLine(1) + loadedLine() + "read line\nexit 3\n", true,
         EmbeddedWriterError::helperCrashed("exit 3"),
         "The private note writer stopped unexpectedly (exit 3). It may have run out of memory; quit some apps and "
         "try again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto helper = client(script(c.name, c.body));
        auto started = drive(helper->start());
        EmbeddedWriterError error;
        if (c.loadFirst) {
            ASSERT_TRUE(started);
            ASSERT_TRUE(drive(helper->load(loadRequest())));
            auto generated = drive(helper->generate(generateRequest(4)));
            ASSERT_FALSE(generated);
            error = generated.error();
        } else {
            ASSERT_FALSE(started);
            error = started.error();
        }
        // Only the row that quits at once has an empty text with a crash, and there the kind alone
        // is compared, because the text depends on when the exit is noticed. The other two rows
        // must match in full.
        if (c.error.text.empty() && c.error.kind == Kind::helperCrashed) {
            // Quitting at once is seen either before the wait ("it quit on start") or during it.
            EXPECT_EQ(error.kind, Kind::helperCrashed) << error.message();
        } else {
            EXPECT_EQ(error, c.error) << error.message();
        }
        // A null message leaves the wording unchecked, for the same row.
        if (c.message) {
            EXPECT_EQ(error.message(), c.message);
        }
        // Shutting down must also be harmless after the helper has already gone, as it has in
        // these cases.
        drive(helper->shutdown());
        EXPECT_EQ(helper->processID(), -1);
    }
    // The log gathers over the three cases in their order, one exit line for each, so index 0 is
    // the wrong version and index 2 the exit with status 3.
    const auto exits = exitLines();
    ASSERT_EQ(exits.size(), 3u);
    EXPECT_NE(exits[0].text.find("\"signal\":15"), std::string::npos) << exits[0].text;  // terminated for its version
    EXPECT_EQ(exits[2].level, DiagnosticLevel::error);
    EXPECT_NE(exits[2].text.find("\"exitStatus\":3"), std::string::npos) << exits[2].text;
    EXPECT_NE(exits[2].text.find("\"count\":1"), std::string::npos) << exits[2].text;
}

TEST_F(LLMHelperClientTest, SilentHelperFailsTheStartAfterFifteenSeconds) {
    auto helper = client(script("silent", "exec sleep 600\n"));
    std::optional<LLMHelperClient::Result<void>> started;
    TaskScope scope(loop);
    scope.spawn(storeResult(helper->start(), started));
    // Lets the start run up to its wait before time is moved. Otherwise the 15 seconds wouldn't
    // yet be counting when the clock is advanced.
    loop.runUntilIdle();
    // Virtual time brackets the limit: at 14.9 seconds the start still waits, and at 15.1 it has
    // run out. The test itself doesn't take 15 seconds.
    loop.advance(14.9);
    EXPECT_FALSE(started);
    loop.advance(0.2);
    ASSERT_TRUE(loop.runUntil([&] { return started.has_value(); }, 30));
    ASSERT_FALSE(*started);
    EXPECT_EQ(started->error().message(),
              "The private note writer stopped responding while starting (15 s). Nolt restarted it; try again.");
    // Running out of time also ends the silent process, so none is left behind to sleep on.
    waitFor([&] { return helper->processID() == -1; });
}

TEST_F(LLMHelperClientTest, GenerationWithoutEventsTimesOutAfterItsIdleTime) {
    auto helper = client(script("stalls", readyLine(1) + loadedLine() + "exec sleep 600\n"));
    ASSERT_TRUE(drive(helper->start()));
    ASSERT_TRUE(drive(helper->load(loadRequest())));
    std::optional<LLMHelperClient::Result<LLMHelperClient::Generated>> generated;
    TaskScope scope(loop);
    scope.spawn(storeResult(helper->generate(generateRequest(4)), generated));
    loop.runUntilIdle();
    // At exactly 180 seconds without an event the generation still waits, and 0.3 seconds more are
    // enough to fail it. The small extra leaves room for the watchdog, which looks only at
    // intervals.
    loop.advance(180);
    EXPECT_FALSE(generated);
    loop.advance(0.3);
    ASSERT_TRUE(loop.runUntil([&] { return generated.has_value(); }, 30));
    ASSERT_FALSE(*generated);
    // The error names the phase, writing, and this text carries no number of seconds, unlike the
    // one for the start.
    EXPECT_EQ(generated->error(), EmbeddedWriterError::timedOut("writing"));
    EXPECT_EQ(generated->error().message(),
              "The private note writer stopped responding while writing. Nolt restarted it; try again.");
    waitFor([&] { return helper->processID() == -1; });
}

TEST_F(LLMHelperClientTest, IgnoredShutdownEndsInTerminateThenKill) {
    // The shell ignores SIGTERM: after the shutdown request's 10 s it is terminated, and killed
    // 2 s later.
    auto helper = client(script("stubborn", "trap '' TERM\n" + readyLine(1) + "while :; do sleep 1; done\n"));
    ASSERT_TRUE(drive(helper->start()));
    bool shutDown = false;
    TaskScope scope(loop);
    scope.spawn(markDone(helper->shutdown(), shutDown));
    loop.runUntilIdle();
    loop.advance(10);
    // At exactly 10 seconds the helper is still there, so the client hasn't ended it before the
    // time given to the request was up.
    EXPECT_NE(helper->processID(), -1);
    loop.advance(0.3);  // the watchdog's next look
    waitFor([&] { return shutDown; });
    // The reader thread logs the exit just after it marks the helper gone.
    waitReal([&] { return helper->processID() == -1 && !exitLines().empty(); });
    const auto exits = exitLines();
    ASSERT_EQ(exits.size(), 1u);
    // Signal 9 and not 15 shows that the request to terminate had no effect and the kill had to
    // follow. The count is 0, since no generation was waiting.
    EXPECT_NE(exits[0].text.find("\"signal\":9"), std::string::npos) << exits[0].text;
    EXPECT_NE(exits[0].text.find("\"count\":0"), std::string::npos) << exits[0].text;
}

// The helper's OpenMP threads spin briefly at a barrier unless the person chose how they wait;
// the rest of this process's environment goes with it.
TEST_F(LLMHelperClientTest, TheHelperSpinsBrieflyUnlessTheEnvironmentChoosesHowItWaits) {
    struct Case {
        const char* spinCount;   // this process's GOMP_SPINCOUNT; null: unset
        const char* waitPolicy;  // its OMP_WAIT_POLICY
        const char* seen;        // what the helper finds: "<spin count>|<wait policy>"
    };
    // With neither variable set the helper gets a spin count of 20000. A count already chosen is
    // handed on unchanged, and a chosen wait policy keeps the count from being added at all, which
    // leaves the part before the bar empty.
    const Case cases[] = {
        {nullptr, nullptr, "20000|"},
        {"50000", nullptr, "50000|"},
        {nullptr, "ACTIVE", "|ACTIVE"},
    };
    // The environment belongs to the whole test process, so the former values are kept here and
    // put back after the loop, including the state of not being set.
    const std::optional<std::string> spinBefore = environmentVariable("GOMP_SPINCOUNT");
    const std::optional<std::string> policyBefore = environmentVariable("OMP_WAIT_POLICY");
    // A variable the client has no interest in, to show that the rest of the environment reaches
    // the helper.
    setenv("NOLT_HELPER_TEST_MARK", "kept", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seen);
        // Both variables must be in place before the start, because a process receives its
        // environment when it is launched.
        setEnvironmentVariable("GOMP_SPINCOUNT", c.spinCount);
        setEnvironmentVariable("OMP_WAIT_POLICY", c.waitPolicy);
        const std::filesystem::path seen = folder / "seen";
        // The script writes what it sees before it prints its ready line. Once the start has
        // succeeded, the file is therefore complete and can be read without waiting.
        auto helper = client(script("environment",
                                    "printf '%s|%s %s' \"$GOMP_SPINCOUNT\" \"$OMP_WAIT_POLICY\" "
                                    "\"$NOLT_HELPER_TEST_MARK\" >'" +
                                        seen.string() + "'\n" + readyLine(1) + "exec sleep 600\n"));
        ASSERT_TRUE(drive(helper->start()));
        EXPECT_EQ(readFile(seen), std::string(c.seen) + " kept");
        drive(helper->shutdown());
    }
    setEnvironmentVariable("GOMP_SPINCOUNT", spinBefore ? spinBefore->c_str() : nullptr);
    setEnvironmentVariable("OMP_WAIT_POLICY", policyBefore ? policyBefore->c_str() : nullptr);
    unsetenv("NOLT_HELPER_TEST_MARK");
}

// The times this process's threads have gone off their cores, as the kernel counts them.
long contextSwitches() {
    long total = 0;
    // Linux keeps one folder here for each thread of the process, so threads started by the client
    // are counted along with the test's own.
    for (const std::filesystem::directory_entry& task : std::filesystem::directory_iterator("/proc/self/task")) {
        // A thread may end between the listing and this opening. The stream then yields no lines,
        // and that thread adds nothing.
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            // The text matches both the voluntary and the nonvoluntary counter, so the two are
            // added. The number follows the colon after a tab, which stol skips.
            if (line.find("ctxt_switches:") != std::string::npos) total += std::stol(line.substr(line.find(':') + 1));
        }
    }
    return total;
}

TEST_F(LLMHelperClientTest, AQuietHelperLeavesTheClientAsleep) {
    auto helper = client(script("quiet", readyLine(1) + "exec sleep 600\n"));
    ASSERT_TRUE(drive(helper->start()));
    const long before = contextSwitches();
    // This is real time, not the loop's virtual time. The test thread sleeps through it, so nearly
    // all the switches counted come from other threads in the process.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // A thread that looked for work every millisecond went off its core about a thousand times.
    EXPECT_LT(contextSwitches() - before, 100) << "the client waits for the helper or a request, not a clock";
    // The script has turned into a plain sleep that answers no request, so it is terminated
    // directly and not asked to shut down.
    helper->terminate();
}

// The path points to a file that was never made. The start must fail with the error for a missing
// helper, and the count of running writers must be left as it was.
TEST_F(LLMHelperClientTest, MissingHelperLaunchesNothing) {
    const int64_t before = WriterActivity::running();
    auto helper = client(folder / "nolt-llm");
    auto started = drive(helper->start());
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error(), EmbeddedWriterError::of(Kind::helperMissing));
    EXPECT_EQ(WriterActivity::running(), before);
}

// A signal and an exit code are worded separately. SIGTERM and SIGKILL have phrases of their own,
// while another signal, such as SIGSEGV, is given by its number. An exit code of 0 gives no detail
// at all, and a crash with empty detail is worded without the brackets.
TEST(EmbeddedWriterErrorText, ExitDetails) {
    EXPECT_EQ(exitDetail({.code = std::nullopt, .signal = SIGTERM}), "stopped");
    EXPECT_EQ(exitDetail({.code = std::nullopt, .signal = SIGKILL}), "killed by the system, usually for memory");
    EXPECT_EQ(exitDetail({.code = std::nullopt, .signal = SIGSEGV}), "signal 11");
    EXPECT_EQ(exitDetail({.code = 0, .signal = std::nullopt}), "");
    EXPECT_EQ(exitDetail({.code = 3, .signal = std::nullopt}), "exit 3");
    EXPECT_EQ(EmbeddedWriterError::modelNotDownloaded("Model A").message(),
              "Model A isn't downloaded yet. Open Settings → AI & cost and choose Set up private AI.");
    EXPECT_EQ(EmbeddedWriterError::of(Kind::helperMissing).message(),
              "Nolt's built-in note writer is missing from this copy of Nolt. Reinstall Nolt, or choose another writer "
              "in Settings.");
}

}  // namespace
}  // namespace nolt::test
