/*
 * Runs the server on one accepting thread plus one thread per connection. The acceptor polls the
 * listening socket and the stop event, and hands each accepted socket to a thread that reads a
 * request, records it, runs the routed handler and repeats while the connection is kept alive.
 * Routes, gates, recorded requests, counters and the list of connections share one mutex, which is
 * not held while a handler runs. For TLS, a key and certificate are generated in memory at
 * construction. Setup errors abort the test program.
 */
#include "support/http/LoopbackHTTPServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>

namespace nolt::test {

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "LoopbackHTTPServer: %s: %s\n", what, std::strerror(errno));
    std::abort();
}

// Asks the kernel which port a bound socket got, since loopbackSocket() binds without naming one.
// The port arrives in network byte order.
std::uint16_t boundPort(int socket) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) fail("getsockname");
    return ntohs(address.sin_port);
}

FileDescriptor loopbackSocket() {
    FileDescriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.isOpen()) fail("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, so servers running side by side don't collide.
    address.sin_port = 0;
    if (::bind(socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) fail("bind");
    return socket;
}

// A certificate of `key` named `commonName`, signed by `issuerKey` under `issuer`'s name (itself
// when none), with `extension` (a subject alternative name or the authority's constraints).
X509* certificateOf(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, int extensionID,
                    const char* extension) {
    X509* certificate = X509_new();
    if (!key || !certificate) fail("certificate");
    // The field counts from zero, so 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), issuer ? 2 : 1);
    // Valid from one hour before now until 86,400 seconds, one day, after it.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 86'400);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // Without an issuer the certificate names itself as issuer, and below it is signed with its
    // own key.
    X509_set_issuer_name(certificate, issuer ? X509_get_subject_name(issuer) : name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer ? issuer : certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* added = X509V3_EXT_conf_nid(nullptr, &context, extensionID, extension);
    // X509_add_ext stores a copy, so the extension made here must still be freed.
    X509_add_ext(certificate, added, -1);
    X509_EXTENSION_free(added);
    // Signing comes last because the signature covers all the fields set above; a later change
    // would invalidate it.
    X509_sign(certificate, issuerKey ? issuerKey : key, EVP_sha256());
    return certificate;
}

// The test authority of this process: its key and certificate, and the certificate's file.
struct TestAuthority {
    // Must stay declared before `certificate`: members are initialised in declaration order, and
    // the certificate's initialiser uses this key.
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate =
        certificateOf(key, "Nolt test authority", nullptr, nullptr, NID_basic_constraints, "critical,CA:TRUE");
    std::string file;

    TestAuthority() {
        // The process id in the name keeps test programs running at the same time from overwriting
        // each other's file.
        file = (std::filesystem::temp_directory_path() / ("nolt-test-authority-" + std::to_string(::getpid()) + ".pem"))
                   .string();
        FILE* out = std::fopen(file.c_str(), "w");
        if (!out || PEM_write_X509(out, certificate) != 1) fail("test authority");
        std::fclose(out);
    }
    ~TestAuthority() {
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        X509_free(certificate);
        EVP_PKEY_free(key);
    }
};

TestAuthority& testAuthorityOfProcess() {
    // Created on first use, once even if several threads arrive together, and destroyed at normal
    // program exit, which removes the file.
    static TestAuthority authority;
    return authority;
}

// A key and a certificate for 127.0.0.1 that no authority signed, or that the test authority did.
SSL_CTX* serverContext(bool signedByTestAuthority) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    // The authority is touched only when it has to sign, so a self-signed server doesn't create it
    // or write its file.
    TestAuthority* authority = signedByTestAuthority ? &testAuthorityOfProcess() : nullptr;
    X509* certificate = certificateOf(key, "127.0.0.1", authority ? authority->certificate : nullptr,
                                      authority ? authority->key : nullptr, NID_subject_alt_name, "IP:127.0.0.1");

    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (!context || SSL_CTX_use_certificate(context, certificate) != 1 || SSL_CTX_use_PrivateKey(context, key) != 1) {
        fail("TLS context");
    }
    // The context holds its own references to both objects, so the local ones are released here.
    X509_free(certificate);
    EVP_PKEY_free(key);
    return context;
}

}  // namespace

LoopbackHTTPServer::LoopbackHTTPServer(Security security)
    : security_(security), stopEvent_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    // A client that goes mid-write must not end the test program.
    ::signal(SIGPIPE, SIG_IGN);
    if (!stopEvent_.isOpen()) fail("eventfd");
    if (security_ != Security::plain) tls_ = serverContext(security_ == Security::testAuthorityTLS);
    listener_ = loopbackSocket();
    if (::listen(listener_.get(), 64) != 0) fail("listen");
    port_ = boundPort(listener_.get());
    unlistened_ = loopbackSocket();
    // Started last, because acceptLoop() uses the listener, the stop event and the TLS context as
    // soon as it runs.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

const std::string& LoopbackHTTPServer::testAuthority() { return testAuthorityOfProcess().file; }

// The order matters. The stop event wakes the acceptor, and once that is joined no connection can
// be added. The list is then taken out under the lock but joined without it, since serving threads
// need the mutex to finish. All connections are interrupted before the first join, so no join
// waits on one not yet told to stop. The TLS context goes after the threads that use it.
LoopbackHTTPServer::~LoopbackHTTPServer() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(stopEvent_.get(), &one, sizeof one);
    acceptor_.join();
    std::vector<Served> served;
    {
        std::lock_guard lock(mutex_);
        served.swap(served_);
    }
    for (Served& each : served) each.connection->interrupt();
    for (Served& each : served) each.thread.join();
    if (tls_) SSL_CTX_free(tls_);
}

std::string LoopbackHTTPServer::url(std::string_view pathAndQuery) const {
    return fmt::format("{}://127.0.0.1:{}{}", security_ == Security::plain ? "http" : "https", port_, pathAndQuery);
}

std::string LoopbackHTTPServer::refusedURL(std::string_view pathAndQuery) const {
    // The scheme is http whatever `security_` is: the connection is refused before TLS could
    // begin.
    return fmt::format("http://127.0.0.1:{}{}", boundPort(unlistened_.get()), pathAndQuery);
}

void LoopbackHTTPServer::route(std::string method, std::string path, Handler handler) {
    std::lock_guard lock(mutex_);
    routes_[{std::move(method), std::move(path)}] = std::move(handler);
}

HTTPGate& LoopbackHTTPServer::gate() {
    std::lock_guard lock(mutex_);
    // A deque doesn't move its elements when it grows at the end, so references returned earlier
    // stay valid.
    return gates_.emplace_back();
}

std::vector<RecordedHTTPRequest> LoopbackHTTPServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t LoopbackHTTPServer::connectionCount() const {
    std::lock_guard lock(mutex_);
    // Entries stay in `served_` until destruction, so this counts every connection accepted so
    // far, closed ones included.
    return served_.size();
}

std::size_t LoopbackHTTPServer::abandonedExchanges() const {
    std::lock_guard lock(mutex_);
    return abandoned_;
}

bool LoopbackHTTPServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // The condition is tested before waiting, so requests recorded before the call count too. The
    // mutex is released during the wait, which lets serve() record.
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

bool LoopbackHTTPServer::waitForAbandonedExchanges(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return abandoned_ >= count; });
}

void LoopbackHTTPServer::acceptLoop() {
    for (;;) {
        pollfd watched[2] = {{listener_.get(), POLLIN, 0}, {stopEvent_.get(), POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR) continue;
            fail("poll");
        }
        // Checked before accepting, so when a client and the stop arrive together, the stop wins.
        if (watched[1].revents & POLLIN) return;
        FileDescriptor accepted(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
        // A failed accept, for instance when the client has already gone, only loses that
        // connection; the loop polls again.
        if (!accepted.isOpen()) continue;
        // A reply's head and body go out as separate writes: without this, the second waits for
        // the client's delayed acknowledgement of the first (tens of milliseconds per exchange).
        const int on = 1;
        (void)::setsockopt(accepted.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        auto connection = std::make_unique<HTTPConnection>(std::move(accepted), stopEvent_.get(), tls_);
        // Refers to the heap object, not to the unique_ptr, so it stays valid when the pointer is
        // moved and when `served_` reallocates.
        HTTPConnection& served = *connection;
        // Held while the thread starts: the new thread can't record a request before its
        // connection is in `served_`, so a visible request always has its connection counted.
        std::lock_guard lock(mutex_);
        served_.push_back(Served{std::move(connection), std::thread([this, &served] { serve(served); })});
    }
}

void LoopbackHTTPServer::serve(HTTPConnection& connection) {
    if (!connection.handshake()) return;
    for (;;) {
        auto request = connection.readRequest();
        if (!request) break;
        {
            std::lock_guard lock(mutex_);
            // Recorded before the handler runs, so waitForRequests() can return while the reply is
            // still held at a gate. A copy is stored because the exchange keeps a reference to the
            // local request.
            requests_.push_back(*request);
        }
        changed_.notify_all();
        HTTPExchange exchange(*request, connection);
        // Runs on a copy of the handler without the mutex, so a handler that waits doesn't block
        // the accessors or other connections.
        handlerFor (*request)(exchange);
        if (exchange.dropped()) {
            // A drop also happens when the handler itself closes the connection; only a client
            // that went away counts as abandoned.
            if (connection.clientWent()) {
                {
                    std::lock_guard lock(mutex_);
                    ++abandoned_;
                }
                changed_.notify_all();
            }
            break;
        }
        const auto closing = request->header("Connection");
        if (closing && *closing == "close") break;
    }
    connection.close();
}

// Matches method and path exactly and returns the handler by value, so a later route() for the
// same pair can't destroy it while it runs.
LoopbackHTTPServer::Handler LoopbackHTTPServer::handlerFor(const RecordedHTTPRequest& request) const {
    std::lock_guard lock(mutex_);
    const auto found = routes_.find({request.method, request.path});
    if (found != routes_.end()) return found->second;
    return [](HTTPExchange& exchange) { exchange.respond(404, "not found"); };
}

}  // namespace nolt::test
