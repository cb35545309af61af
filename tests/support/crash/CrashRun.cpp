/*
 * Starts the running test binary again as a child, collects its output and kills it at the moment
 * a policy picks, then lets a test check what recovery makes of the folder left behind. The
 * functions share no state, so forEach can carry several runs side by side. Failed expectations do
 * not stop a run: it returns with whatever it has gathered.
 */
#include "support/crash/CrashRun.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "core/base/SystemClock.h"
#include "core/process/ChildProcess.h"

extern char** environ;

namespace nolt::test {

using Clock = std::chrono::steady_clock;

CrashRun CrashRun::run(const std::string& test, const std::vector<std::string>& environment, const KillPolicy& policy,
                       std::chrono::milliseconds patience) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) variables.emplace_back(*variable);
    variables.insert(variables.end(), environment.begin(), environment.end());
    // /proc/self/exe names the running binary whatever its path or the working directory.
    std::expected<ChildProcess, ChildProcessError> child = ChildProcess::spawn({.program = "/proc/self/exe",
                                                                                .arguments = {"--gtest_filter=" + test},
                                                                                .environment = std::move(variables),
                                                                                .captureErrorOutput = false});
    // The message after << is only evaluated when the check fails, so error() is not touched on
    // success.
    EXPECT_TRUE(child.has_value()) << child.error().message();
    CrashRun run;
    if (!child) return run;
    std::optional<Clock::time_point> killAt;
    while (true) {
        const Clock::time_point now = Clock::now();
        // Checked before each read, so a child that prints without pause cannot put off its kill.
        // A delay of zero is already due on the next pass.
        if (killAt && !run.killed && now >= *killAt) {
            ::kill(child->processID(), SIGKILL);
            run.killed = true;
        }
        // Rounded up: with 2.3 ms left it waits 3 ms. Rounding down would give 0 in the last
        // fraction and spin until the moment came. Once the signal is sent, patience applies again
        // while the remaining output drains.
        const auto wait =
            killAt && !run.killed ? std::chrono::ceil<std::chrono::milliseconds>(*killAt - now) : patience;
        std::expected<std::optional<std::string>, ChildProcessError> line = child->readOutputLine(wait);
        if (!line) {
            // A timeout is expected only while a kill is pending; the next pass then sends the
            // signal. Any other error fails the test and ends the reading.
            const bool due = killAt && !run.killed && line.error().kind == ChildProcessError::Kind::timedOut;
            EXPECT_TRUE(due) << "the child stopped talking: " << line.error().message();
            if (due) continue;
            break;
        }
        if (!*line) break;
        run.lines.push_back(**line);
        // Lines that arrive after the signal are still kept, but the policy is no longer asked.
        if (run.killed) continue;
        if (std::optional<std::chrono::milliseconds> delay = policy(**line)) killAt = Clock::now() + *delay;
    }
    std::expected<ExitStatus, ChildProcessError> ended = child->wait(patience);
    EXPECT_TRUE(ended.has_value());
    // killed says that the signal was sent, not that it was what ended the child.
    run.endedOnItsOwn = !run.killed;
    return run;
}

LaunchRecovery::Result CrashRun::recoverMeeting(const std::filesystem::path& folder, FileSystem& files,
                                                AudioFileOpener& audio) {
    Meeting meeting;
    meeting.state = Meeting::State::recording;
    // Hidden entries are listed too, so recovery is also shown dot files that a killed writer left
    // behind.
    LaunchRecovery::Result result =
        LaunchRecovery::recover(meeting, folder, files.listFolder(folder, HiddenEntries::include).value(),
                                "this-device", SystemClock().now(), files, audio);
    EXPECT_TRUE(result.needsSave);
    EXPECT_EQ(result.meeting.state, Meeting::State::failed);
    return result;
}

void CrashRun::forEach(int count, int atOnce, const std::function<void(int index)>& body) {
    std::atomic<int> next = 0;
    std::vector<std::jthread> workers;
    // With count 3 and atOnce 8, three threads start; with count 0, none. The shared counter hands
    // out each index once, and a free thread takes the next. The jthreads join when workers is
    // destroyed, which happens before next goes, as it was declared earlier.
    for (int worker = 0; worker < std::min(atOnce, count); ++worker) {
        workers.emplace_back([&] {
            for (int index = next++; index < count; index = next++) body(index);
        });
    }
}

}  // namespace nolt::test
