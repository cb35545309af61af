// The connection test against small stand-in programs that misbehave in one way each; the real
// nolt-mcp is tested in tests/tools/nolt-mcp.
#include "core/assistant/MCPHandshake.h"
#include "core/files/PosixFileSystem.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace nolt {
namespace {

using FailureKind = MCPHandshake::Failure::Kind;

// A helper in these tests is a shell script written into a temporary folder, so the handshake
// starts a real process and reads real pipes. The folder belongs to the fixture, which gtest
// builds anew for each test.
class MCPHandshakeTest : public ::testing::Test {
protected:
    // The path is the same on each call, so a new body replaces the one before. Finish one run
    // before asking for the next script.
    std::filesystem::path script(const std::string& body) {
        const std::filesystem::path path = folder / "helper";
        test::writeFile(path, "#!/bin/sh\n" + body + "\n");
        // The file needs its execute bit to be started; without it the handshake would report it
        // as missing and the body would never run.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }

    // Ten seconds is only a ceiling for a slow machine, since the scripts answer or exit far
    // sooner. The silent helper passes its own short limit.
    std::expected<MCPHandshake::Result, MCPHandshake::Failure> run(
        const std::filesystem::path& program, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        return MCPHandshake::run(files, program, {}, std::nullopt, timeout);
    }

    PosixFileSystem files;
    test::TemporaryDirectory folder;
};

// The scripts print canned answers without reading the requests, so they rely on the handshake
// numbering its first request 1 and the tool list 2.
constexpr const char* kInitialized =
    R"(echo '{"id":1,"jsonrpc":"2.0","result":{"protocolVersion":"2025-11-25","serverInfo":{"name":"nolt","version":"9"}}}')";

// The tool list is cut inside its array, right after the 7, and finished 0.1 seconds later, so
// parsing each read by itself would fail. The 7 has no name and is passed over, which leaves a and
// b. The closing cat keeps the helper alive until its input ends.
TEST_F(MCPHandshakeTest, ReportsWhatAWorkingHelperAnswers) {
    // Answers arrive in pieces; the last line waits for its line feed.
    const auto result =
        run(script(std::string(kInitialized) +
                   "\nprintf '{\"id\":2,\"jsonrpc\":\"2.0\",\"result\":{\"tools\":[{\"name\":\"a\"},7,'\n"
                   "sleep 0.1\nprintf '{\"name\":\"b\"}]}}\\n'\ncat >/dev/null"));
    ASSERT_TRUE(result) << result.error().message();
    EXPECT_EQ(result->serverName, "nolt");
    EXPECT_EQ(result->serverVersion, "9");
    EXPECT_EQ(result->protocolVersion, "2025-11-25");
    EXPECT_EQ(result->toolNames, (std::vector<std::string>{"a", "b"}));
}

TEST_F(MCPHandshakeTest, NamesEachWayAHelperCanFail) {
    struct Case {
        const char* name;
        std::string body;
        FailureKind kind;
        std::string message;
    };
    // With the x added below this makes 401 characters. The message is expected to hold 299 of the
    // e's and the x, which is the last 300 characters.
    const std::string longError(400, 'e');
    // Error output is trimmed before it is quoted, hence the bare "it broke". An error object is
    // quoted with sorted keys, so code comes first although the script printed message first. An
    // answer with id 2 in first place carries no error object, and the text then reads null.
    const std::vector<Case> cases = {
        {"exits at once", "echo '\n  it broke  \n' >&2\nexit 3", FailureKind::exited,
         "The helper stopped (status 3). Details: it broke"},
        {"long error", "echo " + longError + "x >&2\nexit 1", FailureKind::exited,
         "The helper stopped (status 1). Details: " + longError.substr(0, 299) + "x"},
        {"banner", "echo 'Welcome to the helper, version one'\ncat >/dev/null", FailureKind::badResponse,
         "The helper answered unexpectedly: Welcome to the helper, version one"},
        {"error answer",
         std::string(R"(echo '{"id":1,"jsonrpc":"2.0","error":{"message":"no","code":-1}}')") + "\n" +
             R"(echo '{"id":2,"jsonrpc":"2.0","result":{"tools":[]}}')" + "\ncat >/dev/null",
         FailureKind::badResponse, R"(The helper answered unexpectedly: {"code":-1,"message":"no"})"},
        {"no tools",
         std::string(kInitialized) + "\n" + R"(echo '{"id":2,"jsonrpc":"2.0","result":{"tools":[]}}')" +
             "\ncat >/dev/null",
         FailureKind::badResponse, "The helper answered unexpectedly: no tools listed"},
        {"second answer first",
         std::string(R"(echo '{"id":2,"jsonrpc":"2.0","result":{"tools":[{"name":"a"}]}}')") + "\ncat >/dev/null",
         FailureKind::badResponse, "The helper answered unexpectedly: null"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto result = run(script(testCase.body));
        // This must stop the test, because reading error() from a result that holds a value is
        // undefined. It also means that later cases do not run after such a failure.
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind, testCase.kind);
        EXPECT_EQ(result.error().message(), testCase.message);
    }
}

TEST_F(MCPHandshakeTest, MissingHelpersAndSilentOnes) {
    const auto missing = run(folder / "nothing-here");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(),
              "The Nolt assistant helper is missing at " + (folder / "nothing-here").string() + ". Reinstall Nolt.");
    // This file exists but, unlike those from script, is not given the execute bit.
    test::writeFile(folder / "plain", "#!/bin/sh\n");
    EXPECT_EQ(run(folder / "plain").error().kind, FailureKind::missing);
    // A folder may be entered, not started.
    EXPECT_EQ(run(folder.path()).error().kind, FailureKind::missing);

    // cat swallows its input and prints nothing, so only the 300 millisecond limit can end the
    // wait.
    const auto silent = run(script("cat >/dev/null"), std::chrono::milliseconds(300));
    ASSERT_FALSE(silent);
    EXPECT_EQ(silent.error().message(), "The helper did not answer in time.");
}

}  // namespace
}  // namespace nolt
