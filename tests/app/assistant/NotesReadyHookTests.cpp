// The notes-ready hook with real scripts in a real hooks folder: what they are given, how their
// end becomes an outcome, the time limit (SIGTERM ignored included) and the scripts refused.
#include "app/assistant/NotesReadyHook.h"

#include <sys/stat.h>

#include <chrono>

#include "app/capture/MemoryDefaults.h"
#include "app/store/StoreFixture.h"

#include <gtest/gtest.h>

namespace nolt::test {
namespace {

using std::chrono::milliseconds;

// Runs real shell scripts through the static launch, which reports an outcome directly, and
// through a hook object driven by the loop and the stored defaults. Scripts and the files they
// write stay inside the scratch folder.
class NotesReadyHookTest : public StoreFixture {
public:
    void SetUp() override {
        // The mode is set after the folder exists, because the one given at creation is narrowed
        // by the process's umask.
        std::filesystem::create_directories(folder);
        ::chmod(folder.c_str(), 0700);
    }

    // A script named `name` with `body` after its "#!/bin/sh" line, with `mode`.
    void script(const std::string& name, const std::string& body, mode_t mode = 0700) {
        // The chmod after writing makes the script executable and is not narrowed by the umask, so
        // a mode such as 0770 really grants the group its write permission.
        writeFile(folder / name, "#!/bin/sh\n" + body + "\n");
        ::chmod((folder / name).c_str(), mode);
    }

    NotesReadyHook::Outcome launch(const std::string& name, milliseconds limit = milliseconds(20000)) {
        return NotesReadyHook::launch(posix, folder / name, "# Planning\n", limit, stop, milliseconds(300));
    }

    std::filesystem::path folder = scratch / "hooks";
    std::atomic<bool> stop{false};
    MemoryDefaults defaults;
};

TEST_F(NotesReadyHookTest, AScriptsEndBecomesItsOutcome) {
    const std::filesystem::path received = scratch / "received.md";
    script("save", "cat > '" + received.string() + "'\necho '  saved  '");
    // What the script wrote to standard error becomes the message, which tells the person more
    // than status 3 would.
    script("complains", "echo 'The webhook refused the notes.' >&2\nexit 3");
    // With no output of its own, the message falls back to the exit status.
    script("quiet", "exit 1");
    // The shell's \377 is the byte 0xFF, which never occurs in UTF-8. It is expected back as EF BF
    // BD, the replacement character U+FFFD, so the message is valid text.
    script("garbled", "printf 'ok \\377\\n'");
    struct Row {
        std::string name;
        bool succeeded;
        std::string message;
    };
    for (const Row& row : std::vector<Row>{{"save", true, "saved"},
                                           {"complains", false, "The webhook refused the notes."},
                                           {"quiet", false, "The script exited with status 1."},
                                           {"garbled", true, "ok \xef\xbf\xbd"},
                                           {"missing", false, ""}}) {
        SCOPED_TRACE(row.name);
        const NotesReadyHook::Outcome outcome = launch(row.name);
        EXPECT_EQ(outcome.succeeded, row.succeeded);
        // The row for the script that does not exist leaves its message empty, meaning only the
        // failure is checked and not its wording.
        if (!row.message.empty()) {
            EXPECT_EQ(outcome.message, row.message);
        }
    }
    // The notes arrive on the script's standard input, byte for byte.
    EXPECT_EQ(readFile(received), "# Planning\n");
}

TEST_F(NotesReadyHookTest, AScriptOverItsTimeIsStoppedEvenWhenItIgnoresSIGTERM) {
    script("slow", "sleep 30");
    // The empty trap makes the shell ignore SIGTERM, and the short sleeps in a loop keep it alive,
    // so only a signal it cannot ignore ends it.
    script("stubborn", "trap '' TERM\nwhile :; do sleep 0.1; done");
    for (const std::string name : {"slow", "stubborn"}) {
        SCOPED_TRACE(name);
        const auto started = std::chrono::steady_clock::now();
        const NotesReadyHook::Outcome outcome = launch(name, milliseconds(300));
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_TRUE(outcome.message.starts_with("The script did not finish within ")) << outcome.message;
        // Well under the 30 seconds of the slow script, so passing means it was cut off and not
        // waited for.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    }
}

TEST_F(NotesReadyHookTest, ScriptsOthersCanChangeAreRefusedAndNotListed) {
    // The refused scripts would create this file, so its absence proves that they never started.
    const std::filesystem::path ran = scratch / "ran";
    // 0770 lets the group write, and 0707 on the next script lets everyone else write; each alone
    // is reason enough to refuse.
    script("shared", "touch '" + ran.string() + "'", 0770);
    script("open", "touch '" + ran.string() + "'", 0707);
    script("mine", "exit 0");
    writeFile(folder / "notes.txt", "not a program");
    std::filesystem::create_symlink(folder / "mine", folder / "link");
    for (const std::string name : {"shared", "open"}) {
        const NotesReadyHook::Outcome outcome = launch(name);
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_EQ(outcome.message, "Nolt did not run \u2068" + name +
                                       "\u2069: other users can change it. Remove their write permission first.");
    }
    EXPECT_FALSE(std::filesystem::exists(ran));

    NotesReadyHook hook(loop, defaults, posix, log, folder);
    std::vector<std::string> names;
    auto list = [&]() -> Task<void> { names = co_await hook.available(); };
    finish(list());
    // Besides the two refused scripts, the text file and the symbolic link are left out, the link
    // even though its target is listed.
    EXPECT_EQ(names, std::vector<std::string>{"mine"});
}

TEST_F(NotesReadyHookTest, NotesReadyRunsTheChosenScriptWithTheRecapWhileOverlappingRunsKeepRunning) {
    open();
    Meeting meeting = meetingAt(-10, "Launch review");
    meeting.enhancedNotes = "## Decisions\n- Ship on Friday.";
    writer.write(meeting);
    // Opened a second time so that the store loads the meeting just written to disk.
    open();
    const std::filesystem::path received = scratch / "recap.md";
    script("send", "cat > '" + received.string() + "'");
    script("slow", "sleep 1");
    NotesReadyHook hook(loop, defaults, posix, log, folder);

    hook.notesReady(*store->meeting(meeting.id), *store);
    EXPECT_FALSE(hook.running().get());  // off by default
    defaults.set(NotesReadyHook::enabledKey, true);
    // The spaces around the saved name must not keep the script from being found.
    defaults.set(NotesReadyHook::nameKey, std::string("  send "));
    hook.notesReady(*store->meeting(meeting.id), *store);
    ASSERT_TRUE(loop.runUntil([&] { return hook.lastOutcome().get().has_value(); }, 20));
    EXPECT_TRUE(hook.lastOutcome().get()->succeeded);
    const std::string recap = readFile(received);
    EXPECT_TRUE(recap.starts_with("# Launch review")) << recap;
    EXPECT_NE(recap.find("Ship on Friday"), std::string::npos) << recap;

    // The first of two overlapping runs to end leaves the other one running.
    bool slowDone = false;
    // The coroutine reaches its captures through the lambda object, so the lambda is kept in a
    // variable that outlives the run.
    auto slow = [&]() -> Task<void> {
        co_await hook.run("slow", "");
        slowDone = true;
    };
    auto quick = [&]() -> Task<void> { co_await hook.run("send", "quick"); };
    // Declared after the lambdas and the flag, so it is destroyed before them.
    TaskScope scope(loop);
    scope.spawn(slow());
    // Returns when the quick run ends, while the slow one still has most of its second to sleep.
    finish(quick());
    EXPECT_FALSE(slowDone);
    EXPECT_TRUE(hook.running().get());
    ASSERT_TRUE(loop.runUntil([&] { return slowDone; }, 20));
    EXPECT_FALSE(hook.running().get());
}

}  // namespace
}  // namespace nolt::test
