/*
 * Starts real programs (cat, sh and the tools sh runs) through ChildProcess::spawn and checks what
 * comes back over their pipes and how they end. Most tests follow one path: spawn, write or close
 * the input, read lines until the end, then wait for or terminate the child and compare its
 * ExitStatus. Reads give three outcomes that the tests keep apart: an error such as a time-out, a
 * line, or an empty optional at the end of the output. Several tests depend on the order of these
 * steps, because a child like cat ends by itself only after its input is closed.
 */
#include "core/process/ChildProcess.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/eventfd.h>

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/process/Pipe.h"

namespace nolt {
namespace {

using namespace std::chrono_literals;
using Kind = ChildProcessError::Kind;

// Long enough for any loaded machine; the tests never wait for it to pass.
constexpr ChildProcess::Duration kPatience = 30s;

// Runs `sh -c script sh arguments...`. The second "sh" fills $0, so the first extra argument is $1
// in the script. The result is unwrapped without a check, so this suits scripts where starting sh
// itself is not in question.
ChildProcess shell(std::string script, std::vector<std::string> arguments = {}) {
    ChildProcess::Options options{.program = "sh", .arguments = {"-c", std::move(script), "sh"}};
    options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
    return ChildProcess::spawn(std::move(options)).value();
}

// Collects lines until the chosen output ends. The outer check catches a failed read and the inner
// one the end of the output; a failed read also marks the test as failed, and the lines read so
// far are still returned. A child that keeps its output open without writing makes this fail after
// kPatience instead of hanging.
std::vector<std::string> allLines(ChildProcess& child, bool errorOutput = false) {
    std::vector<std::string> lines;
    while (true) {
        auto line = errorOutput ? child.readErrorLine(kPatience) : child.readOutputLine(kPatience);
        EXPECT_TRUE(line.has_value());
        if (!line || !*line) return lines;
        lines.push_back(**line);
    }
}

// The kernel replaces this name when the process executes another program, which lets a test see
// that a shell has become the program it was told to exec. Gives an empty string once the process
// is gone, since the file can no longer be opened.
std::string commandName(pid_t process) {
    std::ifstream comm("/proc/" + std::to_string(process) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// Alive and not a zombie.
bool running(pid_t process) {
    // The line reads like `42 (sh) S 1 ...`. The name in parentheses may itself hold spaces or a
    // `)`, so the search starts from the right; the state letter is two places after that last
    // parenthesis. A reaped process has no such file and counts as not running.
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// The last piece has no line feed and must still arrive as a line once the output ends. Reading
// past the end gives the empty optional again, not an error, and the exit status stays available
// after wait. Writing after closeInput fails with EBADF, as the descriptor is already closed.
TEST(ChildProcess, InputReachesTheChildAndItsOutputComesBackLineByLine) {
    auto child = ChildProcess::spawn({.program = "cat"}).value();
    ASSERT_TRUE(child.writeInput("first\nsecond\nno line feed", kPatience));
    child.closeInput();
    EXPECT_EQ(allLines(child), (std::vector<std::string>{"first", "second", "no line feed"}));
    EXPECT_EQ(child.readOutputLine(kPatience).value(), std::nullopt);
    EXPECT_EQ(child.wait(kPatience).value(), ExitStatus{.code = 0});
    EXPECT_EQ(child.exitStatus(), ExitStatus{.code = 0});
    EXPECT_EQ(child.writeInput("late", kPatience).error().errorNumber, EBADF);
}

// "one two" must reach the script as a single $1, unsplit. HOME prints as "unset" because the
// given environment replaces the inherited one instead of adding to it. The two outputs are read
// one after the other, so the line on standard error has to be kept until it is asked for.
TEST(ChildProcess, PassesArgumentsAndEnvironmentAndReadsBothOutputs) {
    auto child = ChildProcess::spawn({.program = "/bin/sh",
                                      .arguments = {"-c", "echo \"$1|$GREETING|${HOME-unset}\"; echo oops >&2; exit 3",
                                                    "sh", "one two"},
                                      .environment = std::vector<std::string>{"GREETING=hello"}})
                     .value();
    EXPECT_EQ(allLines(child), std::vector<std::string>{"one two|hello|unset"});
    EXPECT_EQ(allLines(child, true), std::vector<std::string>{"oops"});
    EXPECT_EQ(child.wait(kPatience).value(), ExitStatus{.code = 3});
    EXPECT_FALSE(child.exitStatus()->succeeded());
}

TEST(ChildProcess, WritingToAChildThatHasGoneFailsInsteadOfEndingThisProcess) {
    ::signal(SIGPIPE, SIG_DFL);  // as a program that never touched it
    auto child = shell("exit 0");
    // Waiting first makes sure that the child's end of the pipe is closed before the write, so the
    // result does not depend on timing. With the default SIGPIPE action restored above, an
    // unguarded write would end the whole test program here.
    ASSERT_TRUE(child.wait(kPatience));
    const std::string block(1 << 20, 'x');
    auto written = child.writeInput(block, kPatience);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().kind, Kind::brokenPipe);
    EXPECT_EQ(written.error().message(), "The helper program stopped reading its input.");
}

TEST(ChildProcess, ChildrenGetTheDefaultBrokenPipeActionAndOnlyTheirOwnDescriptors) {
    // An ignored signal stays ignored across exec, so the child would inherit this setting unless
    // spawning resets it. Without this line the check of the mask below could pass for the wrong
    // reason.
    Pipe::ignoreBrokenPipeSignal();
    auto child = shell("grep SigIgn /proc/self/status; ls /proc/self/fd");
    std::vector<std::string> lines = allLines(child);
    ASSERT_FALSE(lines.empty());
    // SIGPIPE (13) is bit 12 of the ignored-signals mask.
    const unsigned long ignored =
        std::stoul(lines.front().substr(lines.front().find_first_not_of("SigIgn:\t ")), nullptr, 16);
    // With SIGPIPE ignored the mask would contain 0x1000, which is 1 shifted left by 12.
    EXPECT_EQ(ignored & (1ul << (SIGPIPE - 1)), 0u) << lines.front();
    // ls sees its three standard descriptors and the one it reads the folder with.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), (std::vector<std::string>{"0", "1", "2", "3"}));
}

// cat sees the end of its input only when the last copy of the pipe's writing end is closed. If
// the second child had inherited one, closing it here would not be enough and reading the first
// child's lines would time out. The second child is kept alive until after the first has ended for
// that reason.
TEST(ChildProcess, ClosingTheInputEndsItEvenWithAnotherChildRunning) {
    auto first = ChildProcess::spawn({.program = "cat"}).value();
    // Spawned while the first child's input is open: it must not hold a copy of it.
    auto second = ChildProcess::spawn({.program = "cat"}).value();
    ASSERT_TRUE(first.writeInput("x\n", kPatience));
    first.closeInput();
    EXPECT_EQ(allLines(first), std::vector<std::string>{"x"});
    EXPECT_EQ(first.wait(kPatience).value(), ExitStatus{.code = 0});
    second.closeInput();
    EXPECT_EQ(second.wait(kPatience).value(), ExitStatus{.code = 0});
}

TEST(ChildProcess, LargeInputAndOutputFlowWithoutDeadlock) {
    // cat answers while it is still being written to, and the other output fills its pipe
    // before the first line appears.
    auto child = shell("head -c 300000 /dev/zero | tr '\\0' e >&2; cat");
    std::string input;
    for (int i = 0; i < 20000; ++i) input += "line " + std::to_string(i) + "\n";
    ASSERT_TRUE(child.writeInput(input, kPatience));
    child.closeInput();
    const std::vector<std::string> lines = allLines(child);
    ASSERT_EQ(lines.size(), 20000u);
    EXPECT_EQ(lines.back(), "line 19999");
    // The error output has no line feed at all, so it comes back as one line of 300000 characters.
    EXPECT_EQ(allLines(child, true), std::vector<std::string>{std::string(300000, 'e')});
    EXPECT_EQ(child.wait(kPatience).value(), ExitStatus{.code = 0});
}

// Without a line feed "part" is not a line, so the first read times out whether or not the bytes
// have arrived. They must stay buffered: cat then echoes "ial" and its line feed, and the next
// read joins both into "partial". A wait of 0 ms is a plain poll, and its time-out leaves the
// child usable.
TEST(ChildProcess, TimeOutsReturnAndKeepWhatArrived) {
    auto child = shell("printf 'part'; cat");
    auto line = child.readOutputLine(20ms);
    ASSERT_FALSE(line);
    EXPECT_EQ(line.error().kind, Kind::timedOut);
    EXPECT_EQ(line.error().message(), "A helper program did not respond in time.");
    EXPECT_EQ(child.wait(0ms).error().kind, Kind::timedOut);
    ASSERT_TRUE(child.writeInput("ial\n", kPatience));
    EXPECT_EQ(child.readOutputLine(kPatience).value(), "partial");
    EXPECT_EQ(child.terminate(kPatience), ExitStatus{.signal = SIGTERM});
    EXPECT_EQ(child.exitStatus(), ExitStatus{.signal = SIGTERM});
}

// Checks the order in which readOutputLine looks at its sources: a complete line wins over a
// readable wake descriptor, and the descriptor wins over waiting on. Being woken is reported with
// the same kind as a time-out, so the elapsed time, under 15 of the 30 seconds, is what tells them
// apart.
TEST(ChildProcess, AReadableWakeDescriptorEndsTheWaitForALine) {
    auto child = shell("printf 'one\\ntwo\\n'; cat");
    const FileDescriptor wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    ASSERT_TRUE(wake.isOpen());
    EXPECT_EQ(child.readOutputLine(kPatience, wake.get()).value(), "one") << "a quiet descriptor changes nothing";
    const std::uint64_t one = 1;
    ASSERT_EQ(::write(wake.get(), &one, sizeof one), static_cast<ssize_t>(sizeof one));
    EXPECT_EQ(child.readOutputLine(kPatience, wake.get()).value(), "two") << "a whole line comes first";
    const auto asked = std::chrono::steady_clock::now();
    auto line = child.readOutputLine(kPatience, wake.get());
    ASSERT_FALSE(line);
    EXPECT_EQ(line.error().kind, Kind::timedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, kPatience / 2) << "ended by the descriptor, not the time-out";
    std::uint64_t count = 0;
    // Reading an eventfd returns its counter and sets it back to zero. A count of 1 shows that the
    // woken read did not consume it, and this read makes the descriptor quiet again, so that the
    // next line can be waited for.
    EXPECT_EQ(::read(wake.get(), &count, sizeof count), static_cast<ssize_t>(sizeof count));
    EXPECT_EQ(count, 1u) << "left for the caller to read";
    ASSERT_TRUE(child.writeInput("three\n", kPatience));
    EXPECT_EQ(child.readOutputLine(kPatience, wake.get()).value(), "three");
}

TEST(ChildProcess, TerminateKillsAChildThatIgnoresTheRequest) {
    auto child = shell("trap '' TERM; echo ready; exec cat");
    // Waiting for "ready" guarantees that the trap is in place; a SIGTERM sent earlier would
    // simply end the shell. The ignored signal carries over to cat through exec, so terminate has
    // to move on to SIGKILL after its 50 ms.
    EXPECT_EQ(child.readOutputLine(kPatience).value(), "ready");
    EXPECT_EQ(child.terminate(50ms), ExitStatus{.signal = SIGKILL});
    // Once reaped, it answers from what it knows.
    EXPECT_EQ(child.terminate(50ms), ExitStatus{.signal = SIGKILL});
    EXPECT_EQ(child.wait(0ms).value(), ExitStatus{.signal = SIGKILL});
}

TEST(ChildProcess, GoingAwayEndsAndReapsTheChild) {
    pid_t processID = -1;
    {
        auto child = ChildProcess::spawn({.program = "cat", .terminationGrace = kPatience}).value();
        processID = child.processID();
        ASSERT_GT(processID, 0);
        // Signal 0 delivers nothing and only checks that the process exists. It succeeds for a
        // zombie too, so the ESRCH after the block proves that the child was reaped and not merely
        // ended.
        EXPECT_EQ(::kill(processID, 0), 0);
        // Moving hands the child on; only the last owner ends it.
        ChildProcess owner = std::move(child);
        EXPECT_EQ(owner.processID(), processID);
    }
    // Reaped: the id names no process, not even a zombie.
    EXPECT_EQ(::kill(processID, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

TEST(ChildProcess, RunsInTheGivenFolderAndReadsEachOutputWhole) {
    // The temporary folder may be reached through a link, and pwd may print the resolved name, so
    // the expected path is resolved first.
    const std::filesystem::path folder = std::filesystem::canonical(std::filesystem::temp_directory_path());
    auto child = ChildProcess::spawn({.program = "sh",
                                      .arguments = {"-c", "pwd; printf 'no line feed'; printf 'e1\\ne2' >&2"},
                                      .workingDirectory = folder})
                     .value();
    EXPECT_EQ(child.readAllOutput(kPatience).value(), folder.string() + "\nno line feed");
    EXPECT_EQ(child.readAllErrorOutput(kPatience).value(), "e1\ne2");
    // Once an output has been read to its end, reading it whole again gives an empty string and no
    // error.
    EXPECT_EQ(child.readAllOutput(kPatience).value(), "");
    EXPECT_EQ(child.wait(kPatience).value(), ExitStatus{.code = 0});
}

TEST(ChildProcess, ReadingAllOutputIsBoundedWhileSomethingHoldsItOpen) {
    // sleep keeps the shell's standard output open without writing to it, so the end of the output
    // cannot come before the process does.
    auto child = shell("printf early; exec sleep 30");
    // Once the shell has become sleep, it has written its output; a loaded machine may not
    // have run it at all before the first read's time-out.
    for (int i = 0; i < 30000 && commandName(child.processID()) != "sleep"; ++i) ::usleep(1000);
    auto whole = child.readAllOutput(50ms);
    ASSERT_FALSE(whole);
    EXPECT_EQ(whole.error().kind, Kind::timedOut);
    child.terminate(kPatience);
    // The text that had arrived before the time-out is kept. When the process has ended, the
    // output closes and the same call returns it in full.
    EXPECT_EQ(child.readAllOutput(kPatience).value(), "early");
}

TEST(ChildProcess, TerminatingAGroupLeaderEndsWhatItStartedAndReapsIt) {
    // The leader ends at once on SIGTERM; its helper ignores SIGTERM and would live on.
    auto child = ChildProcess::spawn({.program = "sh",
                                      .arguments = {"-c", "sh -c 'trap \"\" TERM; echo $$; exec sleep 60' & wait"},
                                      .ownProcessGroup = true})
                     .value();
    // `$$` stands in single quotes for the outer shell, so the inner one expands it to its own id.
    // That id stays valid because exec turns the inner shell into sleep without starting a new
    // process.
    const pid_t helper = static_cast<pid_t>(std::stol(child.readOutputLine(kPatience).value().value()));
    EXPECT_EQ(::getpgid(helper), child.processID());
    // The status is the leader's own, SIGTERM, although ending the helper takes a SIGKILL to the
    // group. If termination stopped as soon as the leader was reaped, the helper would sleep on
    // and the loop below would run out after about 3 seconds.
    EXPECT_EQ(child.terminate(100ms), ExitStatus{.signal = SIGTERM});
    // The helper was killed with the group (an orphan stays a zombie until its new parent reaps it).
    for (int i = 0; i < 3000 && running(helper); ++i) ::usleep(1000);
    EXPECT_FALSE(running(helper));
    EXPECT_EQ(::kill(child.processID(), 0), -1);
}

// A failed exec has to come back from spawn itself, with the errno and the program's name, and not
// as a child that starts and then exits with a failure code.
TEST(ChildProcess, AProgramThatCannotStartGivesAnError) {
    auto child = ChildProcess::spawn({.program = "/nonexistent/nolt-helper"});
    ASSERT_FALSE(child);
    EXPECT_EQ(child.error().kind, Kind::spawn);
    EXPECT_EQ(child.error().errorNumber, ENOENT);
    EXPECT_EQ(child.error().program, "/nonexistent/nolt-helper");
    EXPECT_EQ(child.error().message(), "Nolt could not start a helper program: No such file or directory.");
}

TEST(ChildProcess, StandardErrorCanBeDiscarded) {
    auto child =
        ChildProcess::spawn(
            {.program = "sh", .arguments = {"-c", "echo visible; echo hidden >&2"}, .captureErrorOutput = false})
            .value();
    EXPECT_EQ(allLines(child), std::vector<std::string>{"visible"});
    // An output that is not captured reads as already ended, so callers need no separate case for
    // it.
    EXPECT_EQ(child.readErrorLine(kPatience).value(), std::nullopt);
    EXPECT_EQ(child.wait(kPatience).value(), ExitStatus{.code = 0});
}

}  // namespace
}  // namespace nolt
