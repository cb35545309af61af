// The subscription writer against fake `claude` and `codex` tools: shell scripts written by the
// tests that record their arguments, environment, working folder and input, answer as the real
// tools do, or hang. HOME, PATH and TMPDIR point into the test's own folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <thread>

#include "app/ai/SubscriptionClient.h"
#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "core/files/PosixFileSystem.h"
#include "support/FinishTask.h"
#include "support/TestSupport.h"

namespace nolt::test {
namespace {

namespace fs = std::filesystem;
using BridgeKind = BridgeError::Kind;
using CLIOutput = SubscriptionClient::CLIOutput;

const std::string kSignedInClaude = R"({"loggedIn": true, "authMethod": "claude.ai", "subscriptionType": "max"})";

std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) result.push_back(line);
    return result;
}

// Alive and not a zombie.
bool running(pid_t process) {
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

class SubscriptionClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"HOME", "PATH", "TMPDIR", "ANTHROPIC_API_KEY", "OPENAI_API_KEY"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        home = folder.path() / "home";
        temporary = folder.path() / "tmp";
        tools = folder.path() / "tools";
        for (const fs::path& made : {home / ".local" / "bin", temporary, tools}) fs::create_directories(made);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("TMPDIR", temporary.c_str(), 1);
        ::setenv("PATH", (tools.string() + ":/usr/bin:/bin").c_str(), 1);
        ::setenv("ANTHROPIC_API_KEY", "sk-ant-secret", 1);
        ::setenv("OPENAI_API_KEY", "sk-secret", 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

    // A tool that logs its n-th call (working folder and arguments, environment, input) to
    // calls.<n>.*, then runs `status` for a sign-in check and `answer` otherwise.
    fs::path tool(const fs::path& where, const std::string& status, const std::string& answer) {
        const fs::path path = where;
        const fs::path log = folder.path() / "calls";
        std::ofstream script(path);
        script << "#!/bin/sh\n"
               << "n=$(ls " << log.string() << ".*.args 2>/dev/null | wc -l)\n"
               << "out=" << log.string() << ".$n\n"
               << "{ pwd; printf '%s\\n' \"$@\"; } > \"$out.args\"\n"
               << "env > \"$out.env\"\n"
               << "cat > \"$out.input\"\n"
               << "touch \"$out\"\n"
               << "case \"$1\" in\nauth|login)\n"
               << status << "\n:;;\n*)\n"
               << answer << "\n:;;\nesac\n";
        script.close();
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }
    std::string call(int n, const std::string& part) {
        return readAll(folder.path() / ("calls." + std::to_string(n) + "." + part));
    }
    bool called(int n) { return fs::exists(folder.path() / ("calls." + std::to_string(n))); }

    template <class T>
    T finish(Task<T> task) {
        return finishTask(loop, std::move(task));
    }

    TemporaryDirectory folder;
    fs::path home, temporary, tools;
    ManualLoop loop;
    ThreadPool pool{2, "test-tools"};
    PosixFileSystem files;
    SubscriptionClient client{pool, files};

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(SubscriptionClientTest, resolveSearchesTheUsualFoldersThenThePathAndHonoursAnOverride) {
    tool(tools / "claude", "", "");
    fs::create_directories(folder.path() / "relative");
    EXPECT_EQ(client.resolve("claude", "").value(), tools / "claude");
    EXPECT_EQ(client.resolve("claude", "  \t ").value(), tools / "claude");
    // The folder of the person's own programs wins whatever PATH says.
    tool(home / ".local" / "bin" / "claude", "", "");
    EXPECT_EQ(client.resolve("claude", "").value(), home / ".local" / "bin" / "claude");
    // An override is the only candidate: a missing file is missing even with the tool on PATH.
    tool(home / "mine", "", "");
    EXPECT_EQ(client.resolve("claude", "~/mine").value(), home / "mine");
    EXPECT_EQ(client.resolve("claude", (folder.path() / "nothing").string()).error(),
              BridgeError::of(BridgeKind::missingCLI, "claude"));
    // A relative PATH entry never resolves against the app's working folder.
    const fs::path before = fs::current_path();
    tool(folder.path() / "relative" / "codex", "", "");
    fs::current_path(folder.path());
    ::setenv("PATH", "relative:/usr/bin", 1);
    auto codex = client.resolve("codex", "");
    fs::current_path(before);
    EXPECT_EQ(codex.error(), BridgeError::of(BridgeKind::missingCLI, "codex"));
    EXPECT_EQ(codex.error().message(), "Install the official codex CLI or set its path in Settings.");
}

TEST_F(SubscriptionClientTest, signInIsAcceptedOnlyForASubscription) {
    const struct {
        AIProvider provider;
        std::string output, errorOutput;
        bool signedIn;
    } cases[] = {
        {AIProvider::claudeSubscription, kSignedInClaude, "", true},
        {AIProvider::claudeSubscription, R"({"loggedIn": true, "authMethod": "console"})", "", false},
        {AIProvider::claudeSubscription, R"({"loggedIn": true})", "", false},
        {AIProvider::claudeSubscription, R"({"loggedIn": "true", "authMethod": "claude.ai"})", "", false},
        {AIProvider::claudeSubscription, "Logged in", "", false},
        {AIProvider::claudeSubscription, "[true]", "", false},
        {AIProvider::codexSubscription, "Logged in using ChatGPT\n", "", true},
        {AIProvider::codexSubscription, "", "logged in using chatgpt", true},
        {AIProvider::codexSubscription, "Logged in using an API key", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SubscriptionClient::authenticated({.output = c.output, .errorOutput = c.errorOutput}, c.provider),
                  c.signedIn)
            << c.output << c.errorOutput;
    }
}

TEST_F(SubscriptionClientTest, answersAreReadFromEachToolsJSON) {
    const struct {
        bool claude;
        std::string output;
        std::optional<AIResult> result;
    } cases[] = {
        {true, R"({"result": "Notes", "usage": {"input_tokens": 12, "output_tokens": 34}})", AIResult{"Notes", 12, 34}},
        {true, R"({"result": "Notes"})", AIResult{"Notes", {}, {}}},
        {true, R"({"result": "Notes", "usage": {"input_tokens": 1.5}})", AIResult{"Notes", {}, {}}},
        {true, R"({"result": ""})", std::nullopt},
        {true, R"({"result": 3})", std::nullopt},
        {true, "not json", std::nullopt},
        {false,
         "{\"type\":\"item.completed\",\"item\":{\"type\":\"agent_message\",\"text\":\"first\"}}\nnoise\n\n"
         "{\"type\":\"item.completed\",\"item\":{\"type\":\"agent_message\",\"text\":\"second\"}}\n"
         "{\"type\":\"turn.completed\",\"usage\":{\"input_tokens\":5,\"output_tokens\":6}}\n",
         AIResult{"second", 5, 6}},
        {false,
         "{\"type\":\"item.completed\",\"item\":{\"type\":\"agent_message\",\"text\":\"first\"}}\n"
         "{\"type\":\"item.completed\",\"item\":{\"type\":\"agent_message\"}}\n",
         std::nullopt},
        {false, "{\"type\":\"item.completed\",\"item\":{\"type\":\"reasoning\",\"text\":\"hm\"}}", std::nullopt},
    };
    for (const auto& c : cases) {
        auto parsed = c.claude ? SubscriptionClient::parseClaude(c.output) : SubscriptionClient::parseCodex(c.output);
        if (c.result) {
            EXPECT_EQ(parsed.value(), *c.result) << c.output;
        } else {
            EXPECT_EQ(parsed.error(), BridgeError::of(BridgeKind::invalidOutput, c.claude ? "Claude Code" : "Codex"))
                << c.output;
        }
    }
}

TEST_F(SubscriptionClientTest, claudeWritesWithOneTurnWithoutToolsAndKeysNeverReachIt) {
    tool(tools / "claude", "echo '" + kSignedInClaude + "'",
         R"(echo '{"result": "The notes", "usage": {"input_tokens": 7, "output_tokens": 9}}')");
    auto written =
        finish(client.enhance("Write notes.", "the transcript", {AIProvider::claudeSubscription, "opus"}, ""));
    EXPECT_EQ(written.value(), (AIResult{"The notes", 7, 9}));

    const std::vector<std::string> status = lines(call(0, "args"));
    EXPECT_EQ(std::vector<std::string>(status.begin() + 1, status.end()), (std::vector<std::string>{"auth", "status"}));
    EXPECT_EQ(call(0, "input"), "");
    const std::vector<std::string> note = lines(call(1, "args"));
    EXPECT_EQ(std::vector<std::string>(note.begin() + 1, note.end()),
              (std::vector<std::string>{"--safe-mode", "--tools", "", "--disallowedTools", "mcp__*",
                                        "--no-session-persistence", "--output-format", "json", "--model", "opus",
                                        "--max-turns", "1", "-p", "Write notes."}));
    EXPECT_EQ(call(1, "input"), "the transcript");
    // Each run had a private folder of its own, gone afterwards.
    EXPECT_NE(note.front(), status.front());
    EXPECT_EQ(fs::path(note.front()).parent_path(), fs::canonical(temporary));
    EXPECT_TRUE(fs::path(note.front()).filename().string().starts_with("Nolt-"));
    EXPECT_TRUE(fs::is_empty(temporary));
    for (int n : {0, 1}) {
        const std::string environment = call(n, "env");
        EXPECT_EQ(environment.find("ANTHROPIC_API_KEY"), std::string::npos);
        EXPECT_EQ(environment.find("OPENAI_API_KEY"), std::string::npos);
        EXPECT_NE(environment.find("HOME=" + home.string()), std::string::npos);
    }
}

TEST_F(SubscriptionClientTest, codexRunsEphemeralAndReadOnly) {
    tool(tools / "codex", "echo 'Logged in using ChatGPT' >&2",
         "echo '{\"type\":\"item.completed\",\"item\":{\"type\":\"agent_message\",\"text\":\"Done\"}}'");
    auto written = finish(client.enhance("Write notes.", "text", {AIProvider::codexSubscription, "gpt-5"}, ""));
    EXPECT_EQ(written.value().text, "Done");
    const std::vector<std::string> note = lines(call(1, "args"));
    EXPECT_EQ(std::vector<std::string>(note.begin() + 1, note.end()),
              (std::vector<std::string>{"exec", "--ephemeral", "--skip-git-repo-check", "--sandbox", "read-only",
                                        "--ignore-user-config", "--ignore-rules", "--json", "--model", "gpt-5",
                                        "Write notes."}));
}

TEST_F(SubscriptionClientTest, failuresStopBeforeOrAfterTheNoteRunWithTheirSentence) {
    const struct {
        std::string status, answer;
        std::optional<BridgeError> error;
        bool noteRun;
        const char* message;
    } cases[] = {
        {R"(echo '{"loggedIn": true, "authMethod": "console"}')", "echo never",
         BridgeError::of(BridgeKind::wrongAuthentication, "Claude Code"), false,
         "Sign in to the official Claude Code CLI with your subscription, then try again."},
        {"echo '" + kSignedInClaude + "'; exit 1", "echo never",
         BridgeError::of(BridgeKind::wrongAuthentication, "Claude Code"), false, nullptr},
        {"echo '" + kSignedInClaude + "'", "exit 3", BridgeError::failed("Claude Code", 3), true,
         "Claude Code exited with code 3. Check your subscription login and usage limits."},
        {"echo '" + kSignedInClaude + "'", "echo '{}'", BridgeError::of(BridgeKind::invalidOutput, "Claude Code"), true,
         "Claude Code returned an unreadable result. Try updating its CLI."},
    };
    for (const auto& c : cases) {
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            if (entry.path().filename().string().starts_with("calls.")) fs::remove(entry.path());
        }
        tool(tools / "claude", c.status, c.answer);
        auto written = finish(client.enhance("p", "c", {AIProvider::claudeSubscription, "opus"}, ""));
        ASSERT_FALSE(written) << c.status;
        EXPECT_EQ(written.error().subscriptionError, c.error);
        if (c.message) {
            EXPECT_EQ(written.error().message(), c.message);
        }
        EXPECT_EQ(called(1), c.noteRun) << c.status;
    }
}

TEST_F(SubscriptionClientTest, nothingRunsForAModelThatReadsAsAnOptionOrAPromptTooLongForOneArgument) {
    tool(tools / "claude", "echo '" + kSignedInClaude + "'", "echo '{\"result\": \"x\"}'");
    auto option = finish(client.enhance("p", "c", {AIProvider::claudeSubscription, "--dangerous"}, ""));
    ASSERT_FALSE(option);
    EXPECT_FALSE(called(0));
    // Linux takes its limit in one argument, its NUL included.
    const std::size_t limit = SubscriptionClient::argumentLimitKiB * 1024;
    auto tooLong = finish(client.enhance(std::string(limit, 'x'), "c", {AIProvider::claudeSubscription, "opus"}, ""));
    ASSERT_FALSE(tooLong);
    EXPECT_EQ(tooLong.error().subscriptionError->kind, BridgeKind::promptTooLong);
    EXPECT_FALSE(called(1));
    auto fits = finish(client.enhance(std::string(limit - 1, 'x'), "c", {AIProvider::claudeSubscription, "opus"}, ""));
    EXPECT_TRUE(fits) << fits.error().message();
}

TEST_F(SubscriptionClientTest, withoutInputTheToolReadsTheEndAtOnce) {
    const fs::path cat = tool(tools / "reader", "", "");
    auto output = finish(client.run(cat, "Reader", {}, std::nullopt, 10));
    ASSERT_TRUE(output) << output.error().message();
    EXPECT_EQ(output->exitCode, 0);
    EXPECT_EQ(call(0, "input"), "");
}

TEST_F(SubscriptionClientTest, aToolPastItsTimeOutIsEndedWithEverythingItStartedAndItsFolderRemoved) {
    // The tool starts a helper that ignores SIGTERM and holds the outputs open, then hangs.
    const fs::path hanging = folder.path() / "hanging";
    std::ofstream(hanging) << "#!/bin/sh\nsh -c 'trap \"\" TERM; echo $$ > " << (folder.path() / "helper").string()
                           << "; exec sleep 60' &\nsleep 60\n";
    fs::permissions(hanging, fs::perms::owner_all);
    auto output = finish(client.run(hanging, "Claude Code", {}, std::nullopt, 0.3));
    ASSERT_FALSE(output);
    EXPECT_EQ(output.error(), BridgeError::timedOut("Claude Code", 0.3));
    EXPECT_EQ(output.error().message(), "Claude Code did not finish within 1 second.");
    const pid_t helper = static_cast<pid_t>(std::stol(readAll(folder.path() / "helper")));
    for (int i = 0; i < 3000 && running(helper); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(running(helper));
    EXPECT_TRUE(fs::is_empty(temporary));
}

TEST_F(SubscriptionClientTest, aStopEndsARunningTool) {
    const fs::path hanging = folder.path() / "hanging";
    std::ofstream(hanging) << "#!/bin/sh\nexec sleep 60\n";
    fs::permissions(hanging, fs::perms::owner_all);
    std::optional<std::expected<CLIOutput, BridgeError>> output;
    TaskScope scope(loop);
    scope.spawn(storeResult(client.run(hanging, "Codex", {}, std::nullopt, 60), output));
    loop.runUntil([] { return false; }, 0.2);
    scope.stopAll();
    ASSERT_TRUE(loop.runUntil([&] { return output.has_value(); }, kServicePatience));
    EXPECT_EQ(output->error(), BridgeError::of(BridgeKind::stopped, "Codex"));
    EXPECT_TRUE(fs::is_empty(temporary));
}

// A time-out names the limit that ended the run: a sign-in check's seconds, a note run's minutes.
TEST(BridgeErrorText, aTimeOutStatesTheLimitThatEndedTheRun) {
    const struct {
        double seconds;
        const char* said;
    } cases[] = {
        {SubscriptionClient::noteTimeout, "Codex did not finish within five minutes."},
        {SubscriptionClient::statusTimeout, "Codex did not finish within 15 seconds."},
        {120, "Codex did not finish within two minutes."},
        {90, "Codex did not finish within 90 seconds."},
        {60, "Codex did not finish within one minute."},
        {0.3, "Codex did not finish within 1 second."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(BridgeError::timedOut("Codex", c.seconds).message(), c.said);
    }
}

}  // namespace
}  // namespace nolt::test
