#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "HTTPTransportFixture.h"

namespace nolt::test {
namespace {

using Kind = HTTPError::Kind;

class HTTPSendTest : public HTTPTransportFixture {};

TEST_F(HTTPSendTest, EveryStatusIsAResponseWithItsBodyAndHeaders) {
    struct Case {
        int status;
        std::string body;
    };
    const std::vector<Case> cases = {
        {200, R"({"choices":[]})"}, {201, "made"}, {204, ""}, {404, "missing"}, {429, R"({"error":{}})"},
        {500, "<html>down</html>"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.status);
        const std::string path = "/status/" + std::to_string(each.status);
        server.route("GET", path, HTTPReplies::text(each.status, each.body, {{"X-Request-Id", "r-1"}}));

        const auto response = finish(transport.send(get(server.url(path))));

        ASSERT_TRUE(response) << response.error().message();
        EXPECT_EQ(response->status, each.status);
        EXPECT_EQ(response->body, each.body);
        EXPECT_EQ(response->headers.value("x-request-id"), "r-1");
        EXPECT_EQ(response->isSuccess(), each.status < 300);
    }
}

TEST_F(HTTPSendTest, SendsTheRequestAsDescribed) {
    server.route("POST", "/v1/chat/completions", HTTPReplies::json(200, "{}"));
    HTTPRequest request;
    request.method = "POST";
    request.url = server.url("/v1/chat/completions?beta=true");
    request.headers.add("Content-Type", "application/json");
    request.headers.add("anthropic-version", "2023-06-01");
    request.headers.add("X-Empty", "");
    request.body = HTTPBody::bytes(R"({"model":"m","messages":[]})");

    ASSERT_TRUE(finish(transport.send(request)));

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const RecordedHTTPRequest& sent = requests[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "/v1/chat/completions");
    EXPECT_EQ(sent.query, "beta=true");
    EXPECT_EQ(sent.body, R"({"model":"m","messages":[]})");
    EXPECT_EQ(sent.header("Content-Length"), std::to_string(sent.body.size()));
    EXPECT_EQ(sent.header("Content-Type"), "application/json");
    EXPECT_EQ(sent.header("anthropic-version"), "2023-06-01");
    EXPECT_EQ(sent.header("X-Empty"), "");
    EXPECT_EQ(sent.header("User-Agent"), "Nolt");
    // No wait for a "100 Continue" that a peer may never send.
    EXPECT_FALSE(sent.header("Expect"));
}

TEST_F(HTTPSendTest, MethodsAndBodiesReachTheServerAsGiven) {
    struct Case {
        std::string method;
        HTTPBody body;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"GET", {}, ""},
        {"DELETE", {}, ""},
        {"PUT", HTTPBody::bytes("replaced"), "replaced"},
        {"PATCH", HTTPBody::bytes("patched"), "patched"},
        // An empty POST says so, and gets no form content type of the client's own.
        {"POST", {}, ""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.method);
        server.route(each.method, "/item", HTTPReplies::text(200, "ok"));
        HTTPRequest request = get(server.url("/item"));
        request.method = each.method;
        request.body = each.body;

        const auto response = finish(transport.send(request));

        ASSERT_TRUE(response) << response.error().message();
        EXPECT_EQ(response->body, "ok");
        const RecordedHTTPRequest sent = server.requests().back();
        EXPECT_EQ(sent.method, each.method);
        EXPECT_EQ(sent.body, each.expected);
        EXPECT_FALSE(sent.header("Content-Type"));
        if (each.method == "POST") {
            EXPECT_EQ(sent.header("Content-Length"), "0");
        }
    }
}

TEST_F(HTTPSendTest, StreamsAFileBodyBetweenMemoryPartsAsAFormUploadDoes) {
    // Larger than any one buffer of the transport, so the file is sent in many reads.
    const std::string audio = resourceBytes(3 * 1024 * 1024 + 17);
    writeFile(folder / "audio.m4a", audio + "bytes past the part's length are not sent");
    server.route("POST", "/v1/audio/transcriptions", HTTPReplies::json(200, R"({"text":""})"));
    HTTPRequest request;
    request.method = "POST";
    request.url = server.url("/v1/audio/transcriptions");
    request.headers.add("Content-Type", "multipart/form-data; boundary=B");
    const std::string head = "--B\r\nContent-Disposition: form-data; name=\"file\"; filename=\"audio.m4a\"\r\n\r\n";
    const std::string tail = "\r\n--B--\r\n";
    request.body.append(head).appendFile(folder / "audio.m4a", audio.size()).append(tail);

    const auto response = finish(transport.send(request));

    ASSERT_TRUE(response) << response.error().message();
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("Content-Length"), std::to_string(head.size() + audio.size() + tail.size()));
    EXPECT_TRUE(requests[0].body == head + audio + tail);
    EXPECT_FALSE(requests[0].header("Expect"));
}

TEST_F(HTTPSendTest, ABodyFileThatCannotBeSentFailsBeforeAnythingGoesOut) {
    writeFile(folder / "short.m4a", "only a few bytes");
    struct Case {
        std::string name;
        HTTPBody body;
        Kind kind;
    };
    const std::vector<Case> cases = {
        {"missing", HTTPBody::file(folder / "absent.m4a", 10), Kind::fileFailed},
        {"shorter than its part", HTTPBody::file(folder / "short.m4a", 1000), Kind::bodyFileChanged},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        HTTPRequest request = get(server.url("/upload"));
        request.method = "POST";
        request.body = each.body;

        const auto response = finish(transport.send(request));

        ASSERT_FALSE(response);
        EXPECT_EQ(response.error().kind, each.kind);
        EXPECT_FALSE(response.error().message().empty());
    }
    EXPECT_TRUE(server.requests().empty());
    const auto missing = finish(transport.send([&] {
        HTTPRequest request = get(server.url("/upload"));
        request.method = "POST";
        request.body = HTTPBody::file(folder / "absent.m4a", 10);
        return request;
    }()));
    ASSERT_TRUE(missing.error().file);
    EXPECT_TRUE(missing.error().file->notFound());
}

TEST_F(HTTPSendTest, FailuresOfTheConnectionHaveTheirOwnCase) {
    server.route("GET", "/hang-up", HTTPReplies::hangUp());
    server.route("GET", "/truncated", HTTPReplies::truncated(200, resourceBytes(10'000), 4'000));
    server.route("GET", "/never", HTTPReplies::never());
    struct Case {
        std::string name;
        std::string url;
        double requestTimeout;
        double resourceTimeout;
        Kind kind;
    };
    const std::vector<Case> cases = {
        {"refused", server.refusedURL("/"), 60, 600, Kind::cannotConnect},
        {"closed without an answer", server.url("/hang-up"), 60, 600, Kind::connectionLost},
        {"closed mid-body", server.url("/truncated"), 60, 600, Kind::connectionLost},
        {"silent past the request time-out", server.url("/never"), 0.2, 600, Kind::timedOut},
        {"past the resource time-out", server.url("/never"), 60, 0.2, Kind::timedOut},
        {"another scheme", "ftp://127.0.0.1/file", 60, 600, Kind::invalidRequest},
        {"no address", "", 60, 600, Kind::invalidRequest},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        HTTPRequest request = get(each.url);
        request.requestTimeout = each.requestTimeout;
        request.resourceTimeout = each.resourceTimeout;

        const auto response = finish(transport.send(request));

        ASSERT_FALSE(response);
        EXPECT_EQ(response.error().kind, each.kind) << response.error().caseName();
        const std::string message = response.error().message();
        EXPECT_TRUE(message.ends_with(".")) << message;
        EXPECT_EQ(message.find("127.0.0.1"), std::string::npos) << message;
    }
}

TEST_F(HTTPSendTest, AHeaderThatWouldSplitIntoTwoIsRefusedUnsent) {
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"X-Title", "Q3\r\nX-Injected: yes"}, {"X-Title", std::string("a\0b", 3)}, {"Bad Name", "v"}, {"", "v"}}) {
        HTTPRequest request = get(server.url("/"));
        request.headers.add(name, value);

        const auto response = finish(transport.send(request));

        ASSERT_FALSE(response);
        EXPECT_EQ(response.error().kind, Kind::invalidRequest);
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HTTPSendTest, AServerWhoseCertificateNobodySignedIsRefused) {
    LoopbackHTTPServer secure(LoopbackHTTPServer::Security::selfSignedTLS);
    secure.route("GET", "/", HTTPReplies::text(200, "should never be read"));

    const auto response = finish(transport.send(get(secure.url("/"))));

    ASSERT_FALSE(response);
    EXPECT_EQ(response.error().kind, Kind::tlsFailure);
    EXPECT_TRUE(secure.requests().empty());
}

TEST_F(HTTPSendTest, RedirectsAreFollowedUnlessTheRequestCarriesAKey) {
    server.route("GET", "/old", HTTPReplies::text(302, "", {{"Location", server.url("/new")}}));
    server.route("GET", "/new", HTTPReplies::text(200, "moved here"));

    const auto plain = finish(transport.send(get(server.url("/old"))));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->status, 200);
    EXPECT_EQ(plain->body, "moved here");

    for (const bool marked : {true, false}) {
        SCOPED_TRACE(marked ? "marked secret" : "Authorization");
        HTTPRequest keyed = get(server.url("/old"));
        if (marked) {
            keyed.headers.addSecret("x-api-key", "sk-test-1234");
        } else {
            keyed.headers.add("Authorization", "Bearer sk-test-1234");
        }
        const std::size_t before = server.requests().size();

        const auto response = finish(transport.send(keyed));

        ASSERT_TRUE(response);
        EXPECT_EQ(response->status, 302);
        EXPECT_EQ(server.requests().size(), before + 1) << "the key must not follow the redirect";
    }
}

TEST_F(HTTPSendTest, TheTraceNeverHoldsAKey) {
    std::vector<std::string> trace;
    std::mutex traceMutex;
    CurlHTTPTransport tracing(files, {.userAgent = "Nolt", .trace = [&](std::string_view line) {
                                          std::lock_guard lock(traceMutex);
                                          trace.emplace_back(line);
                                      }});
    server.route("GET", "/v1/models", HTTPReplies::json(401, R"({"error":{"message":"not a valid key"}})"));
    const std::string key = "sk-ant-secret-0123456789";
    const std::string token = "ya29.token-abcdef";
    HTTPRequest request = get(server.url("/v1/models"));
    request.headers.addSecret("x-api-key", key);
    request.headers.add("Authorization", "Bearer " + token);

    const auto response = finish(tracing.send(request));
    const auto failed = finish(tracing.send([&] {
        HTTPRequest refused = request;
        refused.url = server.refusedURL("/v1/models");
        return refused;
    }()));

    ASSERT_TRUE(response);
    ASSERT_FALSE(failed);
    EXPECT_NE(server.requests()[0].headerText().find(key), std::string::npos) << "the server did get the key";
    std::lock_guard lock(traceMutex);
    ASSERT_FALSE(trace.empty());
    bool redactedHeader = false;
    for (const std::string& line : trace) {
        EXPECT_EQ(line.find(key), std::string::npos) << line;
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        redactedHeader = redactedHeader || line == "> x-api-key: <redacted>";
    }
    EXPECT_TRUE(redactedHeader);
    EXPECT_EQ(failed.error().message().find(key), std::string::npos);
}

TEST_F(HTTPSendTest, AStopAbortsTheTransfer) {
    server.route("GET", "/never", HTTPReplies::never());
    std::optional<std::expected<HTTPResponse, HTTPError>> result;
    TaskScope scope(loop);
    scope.spawn(storeResult(transport.send(get(server.url("/never"))), result));
    loop.runUntilIdle();
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(30)));

    scope.stopAll();

    ASSERT_TRUE(loop.runUntil([&] { return result.has_value(); }, kPatience));
    ASSERT_FALSE(*result);
    EXPECT_EQ(result->error().kind, Kind::cancelled);
    EXPECT_TRUE(server.waitForAbandonedExchanges(1, std::chrono::seconds(30)));
}

TEST_F(HTTPSendTest, ATaskThatGoesAwayTakesItsTransferWithIt) {
    server.route("GET", "/never", HTTPReplies::never());
    {
        TaskScope scope(loop);
        scope.spawn([&]() -> Task<void> {
            HTTPRequest request = get(server.url("/never"));
            (void)co_await transport.send(std::move(request));
        });
        loop.runUntilIdle();
        ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(30)));
    }
    EXPECT_TRUE(server.waitForAbandonedExchanges(1, std::chrono::seconds(30)));
}

TEST_F(HTTPSendTest, ASilentServerDoesNotHoldUpOtherRequests) {
    server.route("GET", "/never", HTTPReplies::never());
    server.route("GET", "/quick", HTTPReplies::text(200, "quick"));
    std::optional<std::expected<HTTPResponse, HTTPError>> held;
    TaskScope scope(loop);
    scope.spawn(storeResult(transport.send(get(server.url("/never"))), held));
    loop.runUntilIdle();
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(30)));

    const auto quick = finish(transport.send(get(server.url("/quick"))));

    ASSERT_TRUE(quick);
    EXPECT_EQ(quick->body, "quick");
    EXPECT_FALSE(held.has_value());
}

}  // namespace
}  // namespace nolt::test
