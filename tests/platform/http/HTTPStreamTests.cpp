#include <gtest/gtest.h>

#include <vector>

#include "HTTPTransportFixture.h"

namespace nolt::test {
namespace {

using Kind = HTTPError::Kind;

class HTTPStreamTest : public HTTPTransportFixture {
protected:
    HTTPTransport::LineHandler collect() {
        return [this](std::string_view line) { lines.emplace_back(line); };
    }

    std::vector<std::string> lines;
};

TEST_F(HTTPStreamTest, HandsOverTheBodyLineByLineWhateverTheChunks) {
    // Lines cut across chunks, a CRLF, the blank line that ends a server-sent event, and a last
    // line without its line feed.
    server.route("POST", "/api/chat",
                 HTTPReplies::chunked(200, {"data: {\"a\"", ":1}\r\n", "\n", "data: [DONE]\n{\"done\"", ":true}"},
                                      {{"Content-Type", "text/event-stream"}}));
    HTTPRequest request = get(server.url("/api/chat"));
    request.method = "POST";

    const auto response = finish(transport.stream(request, collect()));

    ASSERT_TRUE(response) << response.error().message();
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->headers.value("Content-Type"), "text/event-stream");
    EXPECT_TRUE(response->body.empty());
    EXPECT_EQ(lines, (std::vector<std::string>{"data: {\"a\":1}", "", "data: [DONE]", "{\"done\":true}"}));
}

TEST_F(HTTPStreamTest, LinesArriveBeforeTheBodyEnds) {
    HTTPGate& rest = server.gate();
    server.route("GET", "/slow", [&rest](HTTPExchange& exchange) {
        if (!exchange.sendChunkedHead(200) || !exchange.sendChunk("first\n") || !exchange.wait(rest)) return;
        if (exchange.sendChunk("second\n")) exchange.endChunks();
    });
    std::optional<std::expected<HTTPResponse, HTTPError>> result;
    TaskScope scope(loop);
    scope.spawn(storeResult(transport.stream(get(server.url("/slow")), collect()), result));

    ASSERT_TRUE(loop.runUntil([&] { return !lines.empty(); }, kPatience));
    EXPECT_EQ(lines, std::vector<std::string>{"first"});
    EXPECT_FALSE(result.has_value());

    rest.open();

    ASSERT_TRUE(loop.runUntil([&] { return result.has_value(); }, kPatience));
    ASSERT_TRUE(*result);
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "second"}));
}

TEST_F(HTTPStreamTest, AnErrorStatusKeepsItsBodyWhole) {
    server.route("POST", "/api/chat", HTTPReplies::json(429, "{\"error\":\n{\"message\":\"slow down\"}}"));
    HTTPRequest request = get(server.url("/api/chat"));
    request.method = "POST";

    const auto response = finish(transport.stream(request, collect()));

    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 429);
    EXPECT_EQ(response->body, "{\"error\":\n{\"message\":\"slow down\"}}");
    EXPECT_TRUE(lines.empty());
}

TEST_F(HTTPStreamTest, AfterAStopNoLineIsHandedOver) {
    HTTPGate& rest = server.gate();
    server.route("GET", "/slow", [&rest](HTTPExchange& exchange) {
        if (!exchange.sendChunkedHead(200) || !exchange.sendChunk("first\n") || !exchange.wait(rest)) return;
        exchange.sendChunk("after the stop\n");
        exchange.hold();
    });
    std::optional<std::expected<HTTPResponse, HTTPError>> result;
    TaskScope scope(loop);
    scope.spawn(storeResult(transport.stream(get(server.url("/slow")), collect()), result));
    ASSERT_TRUE(loop.runUntil([&] { return !lines.empty(); }, kPatience));

    scope.stopAll();
    rest.open();

    ASSERT_TRUE(loop.runUntil([&] { return result.has_value(); }, kPatience));
    ASSERT_FALSE(*result);
    EXPECT_EQ(result->error().kind, Kind::cancelled);
    EXPECT_EQ(lines, std::vector<std::string>{"first"});
    EXPECT_TRUE(server.waitForAbandonedExchanges(1, std::chrono::seconds(30)));
}

TEST_F(HTTPStreamTest, AConnectionLostMidStreamEndsItWithThatError) {
    server.route("GET", "/broken", [](HTTPExchange& exchange) {
        if (exchange.sendChunkedHead(200) && exchange.sendChunk("partial\n")) exchange.drop();
    });

    const auto response = finish(transport.stream(get(server.url("/broken")), collect()));

    ASSERT_FALSE(response);
    EXPECT_EQ(response.error().kind, Kind::connectionLost);
    EXPECT_EQ(lines, std::vector<std::string>{"partial"});
}

}  // namespace
}  // namespace nolt::test
