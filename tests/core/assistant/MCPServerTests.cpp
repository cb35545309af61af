/*
 * Drives the assistant server in two ways: most tests hand single messages to handle and compare
 * the answers, while the framing tests let run work on real pipes. handle takes either a raw line,
 * giving text back, or a parsed value, giving a value back. The fixture's server, tools and log
 * keep their state between calls within one test, so an initialize can change the negotiated
 * version and the agent name seen later. The switch that allows changes is stored for the library
 * folder and takes effect from the next request.
 */
#include "core/assistant/AssistantAccess.h"
#include "core/assistant/MCPServer.h"
#include "core/files/PosixFileSystem.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace nolt {
namespace {

// Each test starts with an empty temporary library, an empty log and a server that has not yet
// been initialized.
class MCPServerTest : public ::testing::Test {
protected:
    // The log callback holds this and copies each line into a string, so the views it is handed
    // need not outlive the call.
    MCPServerTest()
        : tools(LibraryReader(library.path(), 3, 0.02, files), 0, TimeZone::utc()),
          server(tools, "1.1.0", [this](std::string_view line) { logged.emplace_back(line); }) {}

    // The answers `run` writes for `input`, read back from its output pipe.
    std::string served(const std::string& input) {
        // Feeding and reading need threads of their own. A pipe holds a limited amount, so writing
        // the overlong line before run starts would block forever, and unread answers could stall
        // run in the same way.
        int in[2], out[2];
        EXPECT_EQ(pipe2(in, O_CLOEXEC), 0);
        EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
        std::thread feeder([&] {
            std::string_view rest = input;
            while (!rest.empty()) {
                // Writing at most three bytes at a time spreads a message over many writes, so run
                // has to join the pieces into lines itself. Closing the write end afterwards is
                // what tells run that the input is over.
                const ssize_t n = ::write(in[1], rest.data(), std::min<std::size_t>(rest.size(), 3));
                rest.remove_prefix(static_cast<std::size_t>(n));
            }
            ::close(in[1]);
        });
        std::string answers;
        std::thread reader([&] {
            char block[4096];
            // The loop ends when read returns 0, which happens only after the write end of the
            // answer pipe is closed.
            for (ssize_t n; (n = ::read(out[0], block, sizeof block)) > 0;) {
                answers.append(block, static_cast<std::size_t>(n));
            }
        });
        // run works on the test's own thread and returns at the end of input. The write end must
        // be closed before the reader is joined, or the reader would wait forever for more. The
        // feeder has closed the input's write end itself, so it is not closed again below.
        server.run(in[0], out[1]);
        ::close(out[1]);
        feeder.join();
        reader.join();
        ::close(in[0]);
        ::close(out[0]);
        // The reader thread has been joined by now, so the string can be used without a lock.
        return answers;
    }

    // Members are built in this order, whatever the constructor's list says: tools needs the
    // library path and files, and server needs tools. Moving server or tools up would hand them
    // objects that do not exist yet.
    PosixFileSystem files;
    test::TemporaryDirectory library;
    AssistantTools tools;
    std::vector<std::string> logged;
    MCPServer server;
};

TEST_F(MCPServerTest, AnswersRawLinesByTheProtocolRules) {
    struct Case {
        const char* line;
        // Empty means that nothing at all is sent back, as for blank lines, notifications and
        // messages that are themselves answers.
        std::optional<std::string> answer;
    };
    // An id that is a string or a whole number is echoed, so 1.0 comes back as 1, while 1.5, true
    // and null are refused with a null id. A wrong jsonrpc value is answered even when there is no
    // id. Null params are an error, but null tool arguments count as none given. Method and tool
    // names are matched by case. A missing tool argument is an ordinary result marked isError, not
    // a protocol error. A version in _meta shapes that one answer, and a _meta that is not an
    // object is ignored.
    const Case cases[] = {
        {"", std::nullopt},
        {"   \t", std::nullopt},
        {"{not json",
         R"({"error":{"code":-32700,"message":"Parse error: the line is not valid JSON."},"id":null,"jsonrpc":"2.0"})"},
        {"7",
         R"({"error":{"code":-32600,"message":"A JSON-RPC message must be an object."},"id":null,"jsonrpc":"2.0"})"},
        {R"("ping")",
         R"({"error":{"code":-32600,"message":"A JSON-RPC message must be an object."},"id":null,"jsonrpc":"2.0"})"},
        {R"([{"jsonrpc":"2.0","id":1,"method":"ping"}])",
         R"({"error":{"code":-32600,"message":"Batch requests are not supported; send one message per line."},"id":null,"jsonrpc":"2.0"})"},
        {R"({"jsonrpc":"2.0","id":1,"method":"ping"})", R"({"id":1,"jsonrpc":"2.0","result":{}})"},
        {R"({"jsonrpc":"2.0","id":1.0,"method":"ping"})", R"({"id":1,"jsonrpc":"2.0","result":{}})"},
        {R"({"jsonrpc":"2.0","id":"a/b","method":"ping"})", R"({"id":"a/b","jsonrpc":"2.0","result":{}})"},
        {R"({"jsonrpc":"2.0","id":1.5,"method":"ping"})",
         R"({"error":{"code":-32600,"message":"id must be a string or integer."},"id":null,"jsonrpc":"2.0"})"},
        {R"({"jsonrpc":"2.0","id":true,"method":"ping"})",
         R"({"error":{"code":-32600,"message":"id must be a string or integer."},"id":null,"jsonrpc":"2.0"})"},
        {R"({"jsonrpc":"2.0","id":null,"method":"ping"})",
         R"({"error":{"code":-32600,"message":"id must be a string or integer."},"id":null,"jsonrpc":"2.0"})"},
        {R"({"jsonrpc":"2.0","method":"ping"})", std::nullopt},
        {R"({"jsonrpc":"2.0","method":"notifications/initialized"})", std::nullopt},
        {R"({"jsonrpc":"1.0","method":"notifications/initialized"})",
         R"({"error":{"code":-32600,"message":"jsonrpc must be \"2.0\"."},"id":null,"jsonrpc":"2.0"})"},
        {R"({"id":4,"method":"ping"})",
         R"({"error":{"code":-32600,"message":"jsonrpc must be \"2.0\"."},"id":4,"jsonrpc":"2.0"})"},
        {R"({"jsonrpc":"2.0","id":4,"result":{}})", std::nullopt},
        {R"({"jsonrpc":"2.0","id":4})",
         R"({"error":{"code":-32600,"message":"Missing method."},"id":4,"jsonrpc":"2.0"})"},
        {R"({"jsonrpc":"2.0","id":4,"method":"ping","params":null})",
         R"({"error":{"code":-32602,"message":"params must be an object."},"id":4,"jsonrpc":"2.0"})"},
        {R"({"jsonrpc":"2.0","id":4,"method":"ping","params":[]})",
         R"({"error":{"code":-32602,"message":"params must be an object."},"id":4,"jsonrpc":"2.0"})"},
        {R"({"jsonrpc":"2.0","id":4,"method":"Ping"})",
         R"({"error":{"code":-32601,"message":"Method not found: Ping"},"id":4,"jsonrpc":"2.0"})"},
        {R"({"jsonrpc":"2.0","id":5,"method":"ping","params":{"_meta":{"io.modelcontextprotocol/protocolVersion":"2026-07-28"}}})",
         R"({"id":5,"jsonrpc":"2.0","result":{"resultType":"complete"}})"},
        {R"({"jsonrpc":"2.0","id":5,"method":"ping","params":{"_meta":{"io.modelcontextprotocol/protocolVersion":"2025-06-18"}}})",
         R"({"id":5,"jsonrpc":"2.0","result":{}})"},
        {R"({"jsonrpc":"2.0","id":5,"method":"ping","params":{"_meta":{"io.modelcontextprotocol/protocolVersion":5}}})",
         R"({"error":{"code":-32022,"data":{"requested":5,"supported":["2026-07-28","2025-11-25","2025-06-18","2025-03-26","2024-11-05"]},"message":"Unsupported protocol version"},"id":5,"jsonrpc":"2.0"})"},
        {R"({"jsonrpc":"2.0","id":5,"method":"ping","params":{"_meta":"2026-07-28"}})",
         R"({"id":5,"jsonrpc":"2.0","result":{}})"},
        {R"({"jsonrpc":"2.0","id":6,"method":"resources/list"})",
         R"({"id":6,"jsonrpc":"2.0","result":{"resources":[]}})"},
        {R"({"jsonrpc":"2.0","id":6,"method":"prompts/list"})", R"({"id":6,"jsonrpc":"2.0","result":{"prompts":[]}})"},
        {R"({"jsonrpc":"2.0","id":7,"method":"tools/call","params":{}})",
         R"({"error":{"code":-32602,"message":"tools/call needs a tool name."},"id":7,"jsonrpc":"2.0"})"},
        {R"({"jsonrpc":"2.0","id":7,"method":"tools/call","params":{"name":"Get_Meeting"}})",
         R"({"error":{"code":-32602,"message":"Unknown tool: Get_Meeting"},"id":7,"jsonrpc":"2.0"})"},
        {R"({"jsonrpc":"2.0","id":7,"method":"tools/call","params":{"name":"get_meeting","arguments":[1]}})",
         R"({"error":{"code":-32602,"message":"arguments must be an object."},"id":7,"jsonrpc":"2.0"})"},
        {R"({"jsonrpc":"2.0","id":7,"method":"tools/call","params":{"name":"get_meeting","arguments":null}})",
         R"({"id":7,"jsonrpc":"2.0","result":{"content":[{"text":"Missing required argument \"id\".","type":"text"}],"isError":true}})"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.line);
        // The view is spelled out to pick the raw-line form of handle, because a plain C string
        // could also convert to an MCPValue.
        EXPECT_EQ(server.handle(std::string_view(testCase.line)), testCase.answer);
    }
}

// All cases go to the same server, so each initialize must replace the version that the one before
// it settled on.
TEST_F(MCPServerTest, InitializeNegotiatesAVersionAndTakesTheClientName) {
    struct Case {
        const char* params;
        const char* negotiated;
        const char* logLine;
    };
    // A version that initialize does not accept falls back to 2025-11-25. That goes for the
    // unknown 1999-01-01 and also for 2026-07-28, although the server lists the latter as
    // supported and honours it in a request's _meta.
    const Case cases[] = {
        {R"({"protocolVersion":"2025-03-26"})", "2025-03-26",
         "initialize: client asked for 2025-03-26, using 2025-03-26"},
        {R"({"protocolVersion":"2026-07-28"})", "2025-11-25",
         "initialize: client asked for 2026-07-28, using 2025-11-25"},
        {R"({"protocolVersion":"1999-01-01"})", "2025-11-25",
         "initialize: client asked for 1999-01-01, using 2025-11-25"},
        {R"({})", "2025-11-25", "initialize: client asked for no version, using 2025-11-25"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.params);
        // The log keeps growing across calls; without this the comparison with a single line would
        // fail from the second case on.
        logged.clear();
        const auto answer =
            server.handle(MCPValue::parse(std::string(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":)") +
                                          testCase.params + "}")
                              .value());
        ASSERT_TRUE(answer);
        // The subscript gives a pointer to the member, or null if there is none, so each step here
        // relies on the member being present.
        EXPECT_EQ(*(*(*answer)["result"])["protocolVersion"]->string(), testCase.negotiated);
        EXPECT_EQ(server.negotiatedVersion(), testCase.negotiated);
        EXPECT_EQ(logged, std::vector<std::string>{testCase.logLine});
    }
    // The name is sent with two spaces before it and one after. Trimming comes before the cut to
    // 80: cutting first would leave the two spaces and only 78 letters.
    const std::string longName(90, 'n');
    server.handle(*MCPValue::parse(
        R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"clientInfo":{"name":"  )" + longName + R"( "}}})"));
    EXPECT_EQ(tools.agentName, std::string(80, 'n'));
    // A name of nothing but spaces is empty once trimmed, and the name from the earlier initialize
    // stays.
    server.handle(
        *MCPValue::parse(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"clientInfo":{"name":"   "}}})"));
    EXPECT_EQ(tools.agentName, std::string(80, 'n'));
}

TEST_F(MCPServerTest, InstructionsAndToolListFollowTheSwitchAtEachRequest) {
    // Sends a new tools/list on each call, so the count shows the switch as it stands at that
    // moment.
    const auto list = [&] {
        return (*(
            *server.handle(*MCPValue::parse(R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})")))["result"])["tools"]
            ->array()
            ->size();
    };
    EXPECT_EQ(list(), 6u);
    EXPECT_TRUE(server.currentInstructions().ends_with(std::string(MCPServer::readOnlyInstructions)));
    // Said as it is on this platform: the library lies on this computer.
    EXPECT_TRUE(server.currentInstructions().starts_with(
        "Nolt is the person's local meeting notepad. These tools read their meeting library on this computer. "));
    EXPECT_EQ(server.currentInstructions().find("Mac"), std::string::npos);
    // Only the stored setting changes; the server object stays the same and is not told. The list
    // then grows from 6 to 11 tools, and the instructions end with the text about writing.
    ASSERT_TRUE(AssistantAccess::setAllowsChanges(true, library.path(), Timestamp(1), files));
    EXPECT_EQ(list(), 11u);
    EXPECT_EQ(server.currentInstructions(),
              std::string(MCPServer::instructions) + " " + std::string(MCPServer::writeInstructions));
    // No initialize has been sent in this test, so the request has to work without one.
    const auto discover = server.handle(*MCPValue::parse(R"({"jsonrpc":"2.0","id":2,"method":"server/discover"})"));
    // This refers into the value held by discover, which must stay alive and unchanged while
    // result is used.
    const MCPValue& result = *(*discover)["result"];
    EXPECT_EQ(*result["resultType"]->string(), "complete");
    EXPECT_EQ(result["supportedVersions"]->array()->size(), 5u);
    EXPECT_EQ(*(*(*result["_meta"])["io.modelcontextprotocol/serverInfo"])["title"]->string(), "Nolt meetings");
}

// Five lines go in and three answers come out, because the empty line gets none and the line with
// invalid text is sent separately, in a second run of the same server.
TEST_F(MCPServerTest, RunFramesLinesWithCarriageReturnsLastLinesAndOverlongLines) {
    // Ten bytes over the limit. The whole line must cost one parse error and no more, with its
    // tail dropped up to the line feed so that the next request is read from its own start.
    const std::string overlong(MCPServer::kMaximumLineBytes + 10, 'x');
    // The first line ends in a carriage return and a line feed, and the last has no line feed at
    // all, so it is served when the input ends.
    const std::string answers = served("{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ping\"}\r\n\n" + overlong +
                                       "\n{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":\"ping\"}");
    EXPECT_EQ(
        answers,
        "{\"id\":1,\"jsonrpc\":\"2.0\",\"result\":{}}\n"
        "{\"error\":{\"code\":-32700,\"message\":\"Parse error: the line is not valid JSON.\"},\"id\":null,\"jsonrpc\":\"2.0\"}\n"
        "{\"id\":2,\"jsonrpc\":\"2.0\",\"result\":{}}\n");
    // Invalid UTF-8 is repaired before the JSON is read, not refused.
    EXPECT_EQ(served("{\"jsonrpc\":\"2.0\",\"id\":\"\xff\",\"method\":\"ping\"}\n"),
              "{\"id\":\"\xEF\xBF\xBD\",\"jsonrpc\":\"2.0\",\"result\":{}}\n");
}

TEST_F(MCPServerTest, StopsAtTheFirstAnswerThatCannotBeWritten) {
    // Writing to a pipe without a reader would otherwise kill the test process. With the signal
    // ignored, write fails with an error that run can log. The setting holds for the whole process
    // and is not put back.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2];
    ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    ::close(out[0]);
    const std::string input = "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ping\"}\n";
    // The line is short enough for the pipe's own buffer, so no feeding thread is needed here.
    ASSERT_EQ(::write(in[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    // The input's write end is still open, so the end of input never comes. That run returns at
    // all shows that the failed write stopped it; otherwise the test would hang.
    server.run(in[0], out[1]);
    EXPECT_EQ(logged, std::vector<std::string>{"Output closed: Broken pipe"});
    ::close(in[0]);
    ::close(in[1]);
    ::close(out[1]);
}

}  // namespace
}  // namespace nolt
