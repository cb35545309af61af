// nolt-mcp as a program: its command line (options, library choice, exit statuses, what goes to
// standard output and to standard error), the connection test against the real program, and a
// change refused while the app has the most requests it lets wait or whose text holds controls.
#include "core/assistant/AssistantAccess.h"
#include "core/assistant/AssistantRequestQueue.h"
#include "core/assistant/MCPHandshake.h"
#include "core/files/PosixFileSystem.h"
#include "core/process/ChildProcess.h"
#include "support/MeetingFileWriter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>

namespace nolt {
namespace {

struct Outcome {
    int status = -1;
    std::string output;
    std::string error;
};

std::filesystem::path program() { return test::programsDirectory() / "nolt-mcp"; }

// Runs the program to its end; a fatal failure when it cannot be started (ASSERT needs a
// function without a result, hence the out-parameter).
void runInto(Outcome& result, ChildProcess::Options options, const std::string& input) {
    auto child = ChildProcess::spawn(std::move(options));
    ASSERT_TRUE(child) << child.error().message();
    EXPECT_TRUE(child->writeInput(input, std::chrono::seconds(10)));
    child->closeInput();
    while (auto line = child->readOutputLine(std::chrono::seconds(30))) {
        if (!*line) break;
        result.output += **line + "\n";
    }
    while (auto line = child->readErrorLine(std::chrono::seconds(30))) {
        if (!*line) break;
        result.error += **line + "\n";
    }
    const auto ended = child->wait(std::chrono::seconds(30));
    result.status = ended && ended->code ? *ended->code : -1;
}

Outcome run(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {},
            const std::string& input = "") {
    std::vector<std::string> variables = environment;
    if (std::none_of(variables.begin(), variables.end(), [](const std::string& v) { return v.starts_with("HOME="); })) {
        variables.push_back("HOME=/nonexistent-home");
    }
    Outcome result;
    runInto(result,
            ChildProcess::Options{.program = program().string(), .arguments = arguments, .environment = variables},
            input);
    return result;
}

TEST(NoltMcpProgram, CommandLineTable) {
    test::TemporaryDirectory library;
    std::filesystem::create_directories(library / "meetings");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string output;
        std::string error;
    };
    const std::string lib = library.path().string();
    const std::vector<Case> cases = {
        {{"--version"}, 0, "1.1.0\n", ""},
        {{"--version", "bogus"}, 0, "1.1.0\n", ""},
        {{"bogus", "--version"}, 64, "", "nolt-mcp: unknown option bogus\nnolt-mcp 1.1.0: lets your AI assistant"},
        {{"--library"}, 64, "", "nolt-mcp: --library needs a folder\n"},
        {{"-h"}, 0, "nolt-mcp 1.1.0: lets your AI assistant read your Nolt meetings, and\n", ""},
        {{"--library", lib, "--rebuild-index", "--read-only"}, 0, "Indexed 0 meetings in ", ""},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.arguments.front());
        const Outcome result = run(testCase.arguments);
        EXPECT_EQ(result.status, testCase.status);
        EXPECT_TRUE(result.output.starts_with(testCase.output)) << result.output;
        EXPECT_TRUE(result.error.starts_with(testCase.error)) << result.error;
        EXPECT_EQ(testCase.output.empty(), result.output.empty()) << result.output;
    }
    const Outcome help = run({"--help"});
    EXPECT_EQ(std::count(help.output.begin(), help.output.end(), '\n'), 15);
    EXPECT_NE(help.output.find("~/.local/share/Nolt"), std::string::npos);
    EXPECT_EQ(run({"bogus"}).error.substr(std::string("nolt-mcp: unknown option bogus\n").size()), help.output);
}

TEST(NoltMcpProgram, ChoosesTheLibraryFolder) {
    test::TemporaryDirectory home;
    const auto servingLine = [](const Outcome& result) { return result.error.substr(0, result.error.find(" (reads")); };
    const std::string xdg = "XDG_DATA_HOME=" + (home / "data").string();
    // --library wins over the variable, the last --library wins, and "--read-only" after
    // --library is a folder name.
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        std::string root;
    };
    const std::vector<Case> cases = {
        {{}, {xdg}, (home / "data" / "Nolt").string()},
        {{}, {xdg, "NOLT_LIBRARY_DIR="}, (home / "data" / "Nolt").string()},
        {{}, {xdg, "NOLT_LIBRARY_DIR=" + (home / "env").string()}, (home / "env").string()},
        {{"--library", (home / "a").string(), "--library", (home / "b").string()},
         {"NOLT_LIBRARY_DIR=" + (home / "env").string()},
         (home / "b").string()},
        {{"--library", "--read-only"}, {}, (std::filesystem::current_path() / "--read-only").string()},
    };
    for (const Case& testCase : cases) {
        const Outcome result = run(testCase.arguments, testCase.environment);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(servingLine(result), "nolt-mcp: no meetings folder at " + testCase.root +
                                           " yet; tools will report an empty library\nnolt-mcp: serving " +
                                           testCase.root);
    }
    const Outcome tilde = run({}, {"HOME=" + home.path().string(), "NOLT_LIBRARY_DIR=~/lib"});
    EXPECT_NE(tilde.error.find("serving " + (home / "lib").string() + " ("), std::string::npos) << tilde.error;
}

TEST(NoltMcpProgram, ServesUntilTheInputEndsAndTheConnectionTestPasses) {
    test::TemporaryDirectory library;
    std::filesystem::create_directories(library / "meetings");
    const Outcome served =
        run({"--library", library.path().string()}, {}, "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ping\"}");
    EXPECT_EQ(served.status, 0);
    EXPECT_EQ(served.output, "{\"id\":1,\"jsonrpc\":\"2.0\",\"result\":{}}\n");
    EXPECT_EQ(served.error,
              "nolt-mcp: serving " + library.path().string() + " (reads; changes off in Nolt Settings)\n");

    PosixFileSystem files;
    const auto handshake = MCPHandshake::run(files, program(), {"--library", library.path().string()}, std::nullopt,
                                             std::chrono::seconds(15));
    ASSERT_TRUE(handshake) << handshake.error().message();
    EXPECT_EQ(handshake->serverName, "nolt");
    EXPECT_EQ(handshake->serverVersion, "1.1.0");
    EXPECT_EQ(handshake->protocolVersion, "2025-11-25");
    EXPECT_EQ(handshake->toolNames.size(), 6u);
}

TEST(NoltMcpProgram, ServingNeverEmptiesADamagedSharedIndex) {
    test::TemporaryDirectory library;
    std::filesystem::create_directories(library / "meetings");
    std::filesystem::create_directories(library / "local");
    const std::string damaged = "this is not a database, but it is the app's file";
    test::writeFile(library / "local" / "index.sqlite", damaged);
    test::TemporaryDirectory temporary;
    const Outcome served =
        run({"--library", library.path().string()}, {"TMPDIR=" + temporary.path().string()},
            R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"list_recent_meetings"}})");
    EXPECT_NE(served.output.find("\"isError\":false"), std::string::npos) << served.output;
    EXPECT_EQ(test::readFile(library / "local" / "index.sqlite"), damaged);
    // The private index it fell back to is gone with the process.
    EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));
}

// What sqlite3, an independent reader of the file, answers to `sql` on the index of `library`.
std::string askIndex(const std::filesystem::path& library, const std::string& sql) {
    Outcome result;
    runInto(result,
            ChildProcess::Options{.program = "sqlite3",
                                  .arguments = {"-readonly", (library / "local" / "index.sqlite").string(), sql}},
            "");
    EXPECT_EQ(result.status, 0) << result.error;
    return result.output;
}

TEST(NoltMcpProgram, ARebuildReplacesAnIndexItCannotRead) {
    // Bytes that no SQLite file begins with, the same at every run.
    std::string noise(64 * 1024, '\0');
    std::mt19937 generator(20250305);
    std::generate(noise.begin(), noise.end(), [&] { return static_cast<char>(generator()); });
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& index)> prepare;
    };
    const std::vector<Case> cases = {
        {"random bytes, with a write-ahead log and shared memory of random bytes",
         [&](const std::filesystem::path& index) {
             for (const char* suffix : {"", "-wal", "-shm"}) test::writeFile(index.string() + suffix, noise);
         }},
        {"an older schema",
         [](const std::filesystem::path& index) {
             Outcome made;
             runInto(made,
                     ChildProcess::Options{.program = "sqlite3",
                                           .arguments = {index.string(),
                                                         "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT);"
                                                         "INSERT INTO meta VALUES('schema', '1');"
                                                         "CREATE TABLE meetings(id TEXT, title TEXT);"}},
                     "");
             ASSERT_EQ(made.status, 0) << made.error;
         }},
        {"absent", [](const std::filesystem::path&) {}},
        {"fine",
         [&](const std::filesystem::path& index) {
             const Outcome first = run({"--rebuild-index", "--library", index.parent_path().parent_path().string()});
             ASSERT_EQ(first.status, 0) << first.error;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TemporaryDirectory library;
        Outcome written;
        runInto(written,
                ChildProcess::Options{.program = (test::programsDirectory() / "nolt-mcp-fixture-library").string(),
                                      .arguments = {library.path().string()}},
                "");
        ASSERT_EQ(written.status, 0) << written.error;
        std::filesystem::create_directories(library / "local");
        c.prepare(library / "local" / "index.sqlite");

        const Outcome rebuilt = run({"--rebuild-index", "--library", library.path().string()});

        EXPECT_EQ(rebuilt.status, 0) << rebuilt.error;
        EXPECT_TRUE(rebuilt.output.starts_with("Indexed 3 meetings in ")) << rebuilt.output;
        EXPECT_EQ(askIndex(library.path(), "SELECT value FROM meta WHERE key = 'schema'"), "3\n");
        EXPECT_EQ(askIndex(library.path(), "SELECT count(*) > 0 FROM entries WHERE entries MATCH 'screenshots'"),
                  "1\n");
        EXPECT_EQ(askIndex(library.path(), "SELECT title FROM meetings WHERE title = 'Launch review'"),
                  "Launch review\n");
    }
}

TEST(NoltMcpProgram, AChangeBeyondTheWaitingRequestsIsRefusedAndNotFiled) {
    test::TemporaryDirectory library;
    std::filesystem::create_directories(library / "meetings");
    PosixFileSystem files;
    ASSERT_TRUE(AssistantAccess::setAllowsChanges(true, library.path(), Timestamp(1), files));
    // The app is closed: what earlier calls filed is still waiting.
    const AssistantRequestQueue queue(library.path(), files);
    for (std::size_t index = 0; index < AssistantRequestQueue::maximumWaiting; ++index) {
        ASSERT_TRUE(queue.enqueue(AssistantRequest::addTerm("Term " + std::to_string(index), std::nullopt, std::nullopt,
                                                            "Claude", UUID::random(), Timestamp(2))));
    }
    const Outcome served = run(
        {"--library", library.path().string()}, {},
        R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"add_term","arguments":{"term":"One more"}}})");
    EXPECT_EQ(served.status, 0);
    EXPECT_NE(served.output.find("\"isError\":true"), std::string::npos) << served.output;
    EXPECT_NE(served.output.find("Nolt already has 100 changes waiting to be applied (it may not be running), so this "
                                 "change was not filed."),
              std::string::npos)
        << served.output;
    EXPECT_EQ(queue.pending().size(), AssistantRequestQueue::maximumWaiting);
}

// A title that would disguise itself or cut what a screen reader reads is refused by the
// program itself, before anything is filed for the app to apply.
TEST(NoltMcpProgram, ATitleHoldingControlsIsRefusedAndNotFiled) {
    test::TemporaryDirectory library;
    Meeting meeting(Timestamp(700'000'000));
    meeting.title = "Launch";
    test::MeetingFileWriter(library.path()).write(meeting);
    PosixFileSystem files;
    ASSERT_TRUE(AssistantAccess::setAllowsChanges(true, library.path(), Timestamp(1), files));
    // As JSON text: a right-to-left override that shows "gnp.exe" as "exe.png", a NUL, a C1
    // control, a left-to-right isolate.
    for (const std::string title :
         {R"(Invoice \u202egnp.exe)", R"(Budget\u0000 review)", R"(Board\u0085sync)", R"(\u2066Plan)"}) {
        SCOPED_TRACE(title);
        const Outcome served = run({"--library", library.path().string()}, {},
                                   R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"set_title",)"
                                   R"("arguments":{"meeting_id":")" +
                                       meeting.id.text() + R"(","title":")" + title + R"("}}})");
        EXPECT_EQ(served.status, 0);
        EXPECT_NE(served.output.find("\"isError\":true"), std::string::npos) << served.output;
        EXPECT_NE(served.output.find("title must not hold control characters."), std::string::npos) << served.output;
    }
    EXPECT_TRUE(AssistantRequestQueue(library.path(), files).pending().empty());
}

}  // namespace
}  // namespace nolt
