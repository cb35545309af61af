// The sign-in's loopback listener over real sockets: what it answers to stray, hostile and
// genuine requests, when the wait ends, and that a full house of idle connections neither holds
// it nor leaves a descriptor behind.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>

#include "core/async/ManualLoop.h"
#include "platform/calendar/LoopbackRedirectListener.h"
#include "support/FinishTask.h"

namespace nolt::test {
namespace {

// A client socket connected to the listener's port on `family`'s loopback address.
int connectTo(std::uint16_t port, int family = AF_INET) {
    // The caller owns the returned descriptor and has to close it.
    const int socket = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int result = -1;
    if (family == AF_INET) {
        sockaddr_in address{
            .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
        result = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } else {
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_port = htons(port);
        address.sin6_addr = in6addr_loopback;
        result = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    // The kernel can complete a connection before the listener accepts it, so success here doesn't
    // mean that the listener is serving this client.
    EXPECT_EQ(result, 0);
    return socket;
}

// The whole answer to one request.
std::string ask(std::uint16_t port, std::string_view request, int family = AF_INET) {
    const int socket = connectTo(port, family);
    // `MSG_NOSIGNAL` turns a connection closed early by the listener into a failed expectation;
    // otherwise SIGPIPE would end the whole test program.
    EXPECT_EQ(::send(socket, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
    std::string answer;
    char buffer[4096];
    // Reading goes on until the listener closes its side, so this call blocks for as long as the
    // connection is kept open.
    for (ssize_t got; (got = ::recv(socket, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(got));
    ::close(socket);
    return answer;
}

// The target is inserted as it stands, so callers do their own percent-encoding.
std::string get(std::string_view target) {
    return "GET " + std::string(target) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

// The iterator's own descriptor is counted too. It adds the same to each call, so only the
// difference between two counts has meaning.
std::size_t openDescriptors() {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

// `ask` blocks the test's thread without running `loop`, so the listener has to answer
// independently of it. The loop serves only the tasks that await `outcome()`.
class LoopbackRedirectListenerTest : public ::testing::Test {
public:
    ManualLoop loop;

    std::unique_ptr<LoopbackRedirectListener> start(LoopbackRedirectListener::Options options = {.state = "s1"}) {
        auto listener = LoopbackRedirectListener::start(std::move(options));
        EXPECT_TRUE(listener) << listener.error();
        return std::move(*listener);
    }
};

TEST_F(LoopbackRedirectListenerTest, StrayAndForeignRequestsAreRefusedAndTheWaitGoesOnToTheRealRedirect) {
    std::unique_ptr<LoopbackRedirectListener> listener = start();
    // A wrong path, a wrong method or a query with neither `code` nor `error` gets 404. A query
    // that has one of them but a missing or different `state` gets 400. The last entry is 20,000
    // bytes without the blank line that ends a request's headers.
    const struct {
        std::string request;
        std::string_view status;
    } refused[] = {
        {get("/favicon.ico"), "HTTP/1.1 404 Not Found"},
        {get("/callback?code=c&state=s1"), "HTTP/1.1 404 Not Found"},
        {get("/"), "HTTP/1.1 404 Not Found"},
        {get("/?foo=bar"), "HTTP/1.1 404 Not Found"},
        {"POST /?code=c&state=s1 HTTP/1.1\r\nContent-Length: 0\r\n\r\n", "HTTP/1.1 404 Not Found"},
        {get("/?code=attacker&state=other"), "HTTP/1.1 400 Bad Request"},
        {get("/?code=attacker"), "HTTP/1.1 400 Bad Request"},
        {get("/?error=access_denied&state=forged"), "HTTP/1.1 400 Bad Request"},
        {std::string(20'000, 'x'), "HTTP/1.1 404 Not Found"},
    };
    for (const auto& [request, status] : refused) {
        EXPECT_TRUE(ask(listener->port(), request).starts_with(status)) << request.substr(0, 60);
    }
    // The same listener has to survive every refusal above to answer this. The code arrives
    // percent-encoded and must come out decoded, as `the code`.
    const std::string answer = ask(listener->port(), get("/?code=the%20code&state=s1"));
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 OK")) << answer;
    EXPECT_NE(answer.find("You're connected"), std::string::npos);
    EXPECT_NE(answer.find("Cache-Control: no-store"), std::string::npos);
    // A second redirect is answered but changes nothing.
    EXPECT_TRUE(ask(listener->port(), get("/?code=later&state=s1")).starts_with("HTTP/1.1 200 OK"));
    // The outcome is first awaited here, after both redirects, so the listener has to keep the
    // first result until someone asks for it.
    EXPECT_EQ(finishTask(loop, listener->outcome()), "the code");
}

TEST_F(LoopbackRedirectListenerTest, TheServicesOwnRefusalEndsTheSignInWithItsSentence) {
    std::unique_ptr<LoopbackRedirectListener> listener = start();
    // The matching `state` is what makes this refusal count; the same error with `forged` gets 400
    // in the test above and leaves the wait running.
    const std::string answer = ask(listener->port(), get("/?error=access_denied&state=s1"));
    EXPECT_NE(answer.find("Nothing was connected"), std::string::npos);
    EXPECT_EQ(finishTask(loop, listener->outcome()), std::unexpected(OAuthError::of(OAuthError::Case::accessDenied)));
}

TEST_F(LoopbackRedirectListenerTest, TheRedirectIsTakenOverIPv6LoopbackToo) {
    std::unique_ptr<LoopbackRedirectListener> listener = start();
    // The IPv6 client uses the same port number as the IPv4 ones, so one `port()` has to hold for
    // both families.
    if (!listener->listensOnIPv6()) GTEST_SKIP() << "no IPv6 loopback here";
    EXPECT_TRUE(ask(listener->port(), get("/?code=six&state=s1"), AF_INET6).starts_with("HTTP/1.1 200 OK"));
    EXPECT_EQ(finishTask(loop, listener->outcome()), "six");
}

TEST_F(LoopbackRedirectListenerTest, WithoutARedirectTheWaitEndsWithTimedOut) {
    // No client connects, so only the shortened timeout can end this wait.
    std::unique_ptr<LoopbackRedirectListener> listener = start({.state = "s1", .timeoutSeconds = 0.3});
    EXPECT_EQ(finishTask(loop, listener->outcome()), std::unexpected(OAuthError::of(OAuthError::Case::timedOut)));
}

TEST_F(LoopbackRedirectListenerTest, StoppingTheConnectingTaskEndsTheWaitAtOnce) {
    std::unique_ptr<LoopbackRedirectListener> listener = start();
    std::optional<LoopbackRedirectListener::Outcome> outcome;
    TaskScope scope(loop);
    scope.spawn(storeResult(listener->outcome(), outcome));
    // Lets the task reach its wait before it is stopped; otherwise the test would cover stopping a
    // task that had not begun. The empty outcome on the next line confirms that it is still
    // pending.
    loop.runUntilIdle();
    EXPECT_FALSE(outcome);
    scope.stopAll();
    // The assertion has to stop the test on failure, because the next line dereferences the
    // outcome.
    ASSERT_TRUE(loop.runUntil([&] { return outcome.has_value(); }, 5));
    EXPECT_EQ(*outcome, std::unexpected(OAuthError::of(OAuthError::Case::cancelled)));
}

TEST_F(LoopbackRedirectListenerTest, APortInUseIsASentenceNotACrash) {
    std::unique_ptr<LoopbackRedirectListener> first = start();
    // `first` has to stay alive here, since it is what occupies the port.
    const auto second = LoopbackRedirectListener::start({.state = "s2", .port = first->port()});
    ASSERT_FALSE(second);
    EXPECT_TRUE(second.error().starts_with("Nolt couldn't listen for the sign-in on this computer (127.0.0.1: "))
        << second.error();
}

TEST_F(LoopbackRedirectListenerTest, IdleConnectionsPastTheCapWaitTheirTurnAndNothingIsLeftOpen) {
    // Counted before the listener exists and again after the inner block has destroyed it, so
    // whatever it opened must be closed by its destructor at the latest.
    const std::size_t before = openDescriptors();
    {
        std::unique_ptr<LoopbackRedirectListener> listener =
            start({.state = "s1", .readDeadlineSeconds = 0.5, .maxConnections = 2});
        std::vector<int> idle;
        // These connections send nothing. With a cap of two, four of them fill the places twice
        // over, so the real request, as the fifth, may have to wait for more than one deadline of
        // 0.5 seconds.
        for (int index = 0; index < 4; ++index) idle.push_back(connectTo(listener->port()));
        // Served once the idle ones' deadline has passed.
        EXPECT_TRUE(ask(listener->port(), get("/?code=late&state=s1")).starts_with("HTTP/1.1 200 OK"));
        EXPECT_EQ(finishTask(loop, listener->outcome()), "late");
        // The client ends belong to this same process and would otherwise show up in the final
        // count.
        for (const int socket : idle) ::close(socket);
    }
    EXPECT_EQ(openDescriptors(), before);
}

}  // namespace
}  // namespace nolt::test
