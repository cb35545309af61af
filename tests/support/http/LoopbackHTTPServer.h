// An HTTP/1.1 server on 127.0.0.1 for tests of HTTP clients, in the test's own process: it
// binds a free port, accepts on its own thread and serves each connection on a thread of its
// own (keep-alive included), so one test can hold a request open while others are answered.
// It records every request it reads (method, target, headers, body) before it hands the
// request to the handler routed for its method and path; requests without a route get 404.
//
// Handlers script the reply through HTTPExchange: whole or in chunks, slowly (waiting at gates
// the test opens), broken off mid-body, or never. HTTPReplies has the common ones; a test of a
// provider's API routes its endpoints to handlers that read the recorded body and answer as
// that provider documents.
//
// With Security::selfSignedTLS it speaks TLS with a certificate made up at start and signed by
// nobody, which a verifying client must refuse; with Security::testAuthorityTLS its certificate
// for 127.0.0.1 is signed by the test authority of this process (testAuthority(): a PEM file a
// client is told to trust instead of the system's).
//
// route() and gate() belong to the test's thread before the client starts; the recording
// accessors may be called from any thread. Destruction stops every connection (waits and
// holds return false) and joins every thread.
#pragma once

#include <openssl/ssl.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/process/FileDescriptor.h"
#include "support/http/HTTPConnection.h"
#include "support/http/HTTPExchange.h"
#include "support/http/HTTPGate.h"
#include "support/http/RecordedHTTPRequest.h"

namespace nolt::test {

class LoopbackHTTPServer {
public:
    using Handler = std::function<void(HTTPExchange&)>;
    enum class Security { plain, selfSignedTLS, testAuthorityTLS };

    explicit LoopbackHTTPServer(Security security = Security::plain);
    ~LoopbackHTTPServer();
    LoopbackHTTPServer(const LoopbackHTTPServer&) = delete;
    LoopbackHTTPServer& operator=(const LoopbackHTTPServer&) = delete;

    std::uint16_t port() const { return port_; }
    // The test authority's certificate file, made once per process.
    static const std::string& testAuthority();
    // "http://127.0.0.1:<port>" (or https) followed by `pathAndQuery`, which starts with "/".
    std::string url(std::string_view pathAndQuery) const;

    // Serves `method` requests to `path` (the target without its query); a later route for the
    // same pair replaces the earlier one.
    void route(std::string method, std::string path, Handler handler);

    // A new gate, owned by the server.
    HTTPGate& gate();

    std::vector<RecordedHTTPRequest> requests() const;
    std::size_t connectionCount() const;
    // Exchanges whose handler was still waiting or writing when the client went away.
    std::size_t abandonedExchanges() const;

    // Wait (in real time, for clients on other threads) until the count is reached; false
    // when `timeout` passes first.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;
    bool waitForAbandonedExchanges(std::size_t count, std::chrono::milliseconds timeout) const;

    // A loopback URL on a port that nothing listens on, kept bound (so no other program takes
    // it) while the server lives: connecting to it is refused.
    std::string refusedURL(std::string_view pathAndQuery = "/") const;

private:
    struct Served {
        std::unique_ptr<HTTPConnection> connection;
        std::thread thread;
    };

    void acceptLoop();
    void serve(HTTPConnection& connection);
    Handler handlerFor(const RecordedHTTPRequest& request) const;

    Security security_;
    SSL_CTX* tls_ = nullptr;
    FileDescriptor listener_;
    FileDescriptor unlistened_;
    FileDescriptor stopEvent_;
    std::uint16_t port_ = 0;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::pair<std::string, std::string>, Handler> routes_;
    std::deque<HTTPGate> gates_;
    std::vector<RecordedHTTPRequest> requests_;
    std::size_t abandoned_ = 0;
    std::vector<Served> served_;
    std::thread acceptor_;
};

}  // namespace nolt::test
