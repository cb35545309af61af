/*
 * Carries length-prefixed frames over TLS on a non-blocking TCP socket, as client or server.
 * connect or accepted makes the connection, handshake must succeed before frames are exchanged,
 * and sendFrame and receiveFrame then move whole bodies. Every OpenSSL call runs through drive,
 * which waits with poll when the socket is not ready and turns failures into handoff errors.
 * Failures found there shut the connection down, and closed_ makes later calls return
 * disconnected.
 */
#include "handoff/TLSConnection.h"

#include "core/process/Pipe.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>

namespace nolt {

namespace {

int milliseconds(double seconds) {
    // Written as a negation so that NaN also gives 0, as zero and negative times do; poll then
    // returns at once.
    if (!(seconds > 0)) return 0;
    // Rounds up, so 0.0004 seconds waits 1 ms instead of not at all. The cap is the largest int,
    // which keeps the conversion defined for huge or infinite times.
    return static_cast<int>(std::min(std::ceil(seconds * 1000.0), 2'147'483'647.0));
}

// Waits for `events` on the socket; false when the time ran out.
std::expected<bool, HandoffError> waitFor(int socket, short events, double timeout) {
    pollfd entry{socket, events, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, milliseconds(timeout));
        // poll also reports an error or hang-up as ready, whatever events were asked for. The
        // caller's next socket or TLS call finds out which it was.
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return handoffFailure(NetworkError{"poll", errno});
    }
}

// Non-blocking mode is what lets drive and connectOne keep their timeouts: on a blocking socket
// the calls themselves would wait, and poll would never be reached.
void configure(int socket) {
    const int on = 1;
    // Small frames go out at once.
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ::fcntl(socket, F_SETFL, ::fcntl(socket, F_GETFL) | O_NONBLOCK);
}

std::expected<int, HandoffError> connectOne(const addrinfo& address, const TLSConnection::Endpoint& endpoint,
                                            double timeout) {
    // On success the caller owns the returned descriptor; every failure path below closes it.
    // Close-on-exec keeps it out of programs this process starts.
    const int socket = ::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC, address.ai_protocol);
    if (socket < 0) return handoffFailure(NetworkError{"socket", errno});
    configure(socket);
    // The error is passed in by value, so errno is read before close can overwrite it.
    auto fail = [socket](std::string_view operation, int error) {
        ::close(socket);
        return handoffFailure(NetworkError{operation, error});
    };
    // Must come before connect, so that the connection attempt already leaves through the chosen
    // interface.
    if (endpoint.interface && ::setsockopt(socket, SOL_SOCKET, SO_BINDTODEVICE, endpoint.interface->c_str(),
                                           static_cast<socklen_t>(endpoint.interface->size())) != 0) {
        return fail("bind to interface", errno);
    }
    if (::connect(socket, address.ai_addr, address.ai_addrlen) != 0) {
        // EINPROGRESS is the normal answer of a non-blocking connect; the attempt goes on while
        // waitFor waits for the socket to become writable.
        if (errno != EINPROGRESS) return fail("connect", errno);
        std::expected<bool, HandoffError> ready = waitFor(socket, POLLOUT, timeout);
        if (!ready) {
            ::close(socket);
            return std::unexpected(ready.error());
        }
        if (!*ready) {
            ::close(socket);
            return handoffFailure(LocalHandoffError::timeout);
        }
        // Writable means only that the attempt has ended. SO_ERROR tells how: 0 for connected,
        // otherwise the reason, such as ECONNREFUSED.
        int error = 0;
        socklen_t length = sizeof error;
        ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length);
        if (error != 0) return fail("connect", error);
    }
    return socket;
}

}  // namespace

// Takes ownership of the socket, which the destructor closes. The context is kept for later use in
// handshake and must outlive the connection.
TLSConnection::TLSConnection(const TLSContext& context, int socket)
    : context_(context), socket_(socket), ssl_(SSL_new(context.get())) {
    // A write to a peer that has gone must fail with EPIPE, not end the process.
    Pipe::ignoreBrokenPipeSignal();
    if (ssl_ == nullptr || SSL_set_fd(ssl_, socket_) != 1) std::abort();
    // OpenSSL keeps this address, so the object has to stay where it is while ssl_ lives; connect
    // and accepted hand it out behind a unique_ptr.
    SSL_set_app_data(ssl_, &presented_);
    if (context_.isServer()) {
        SSL_set_accept_state(ssl_);
    } else {
        SSL_set_connect_state(ssl_);
    }
}

TLSConnection::~TLSConnection() {
    // SSL_set_fd leaves the descriptor with its caller, so freeing the TLS state does not close
    // the socket. It is freed first, while the descriptor is still valid.
    SSL_free(ssl_);
    ::close(socket_);
}

std::expected<std::unique_ptr<TLSConnection>, HandoffError> TLSConnection::connect(const TLSContext& context,
                                                                                   const Endpoint& endpoint,
                                                                                   double timeout) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // The port is always passed as digits, so no service name lookup is needed.
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(endpoint.port);
    if (const int status = ::getaddrinfo(endpoint.host.c_str(), port.c_str(), &hints, &found); status != 0) {
        // errno has a meaning only for EAI_SYSTEM; the other resolver statuses are their own
        // numbers and are reported as an unreachable host.
        return handoffFailure(NetworkError{"resolve", status == EAI_SYSTEM ? errno : EHOSTUNREACH});
    }
    // Each failed address replaces this value, so the caller gets the error of the last one tried.
    // The timeout applies to each address anew: two that do not answer take up to twice as long.
    std::expected<int, HandoffError> socket = handoffFailure(NetworkError{"connect", EHOSTUNREACH});
    for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
        socket = connectOne(*address, endpoint, timeout);
        if (socket) break;
    }
    ::freeaddrinfo(found);
    if (!socket) return std::unexpected(socket.error());
    return std::unique_ptr<TLSConnection>(new TLSConnection(context, *socket));
}

std::unique_ptr<TLSConnection> TLSConnection::accepted(const TLSContext& context, int socket) {
    configure(socket);
    return std::unique_ptr<TLSConnection>(new TLSConnection(context, socket));
}

void TLSConnection::close() {
    // The socket stays open until destruction, so a wait on another thread never polls a
    // number that was reused; shutting it down wakes that wait.
    if (!closed_.exchange(true)) ::shutdown(socket_, SHUT_RDWR);
}

template <class Call>
std::expected<std::size_t, HandoffError> TLSConnection::drive(Step step, double timeout, Call&& call) {
    for (;;) {
        // Checked on every round, so a close() from another thread, which wakes the wait below,
        // ends the loop here.
        if (closed_) return handoffFailure(LocalHandoffError::disconnected);
        // SSL_get_error looks at the thread's error queue, so an entry left by an earlier call
        // would make this one look like a protocol failure.
        ERR_clear_error();
        // Cleared so that 0 after a failed call means the system reported no error, which the
        // end-of-stream test below relies on.
        errno = 0;
        std::size_t done = 0;
        const int result = call(&done);
        if (result == 1) return done;
        const int error = SSL_get_error(ssl_, result);
        // Copied now, because close() and other calls further down may change errno.
        const int systemError = errno;
        short events = 0;
        if (error == SSL_ERROR_WANT_READ) {
            // The wanted event follows from the TLS state, not from the step: a read may have to
            // send first, and a write may have to receive.
            events = POLLIN;
        } else if (error == SSL_ERROR_WANT_WRITE) {
            events = POLLOUT;
        } else if (closed_) {
            // After a local close the failure is only its consequence, so it is reported as
            // disconnected and not as a network error.
            return handoffFailure(LocalHandoffError::disconnected);
        } else if (error == SSL_ERROR_SSL && step == Step::handshake) {
            // A TLS failure during the handshake is taken as a peer that is not paired; the same
            // error in a later step falls through to the network error below.
            close();
            return handoffFailure(LocalHandoffError::notPaired);
        } else if (error == SSL_ERROR_ZERO_RETURN || (error == SSL_ERROR_SYSCALL && systemError == 0)) {
            // Covers both ways a stream ends: the peer's TLS close message, and an end without
            // one, which shows as a system error with errno 0.
            close();
            return handoffFailure(LocalHandoffError::disconnected);
        } else {
            // EPROTO stands in when there is no system error to report. A handshake that fails
            // here is named "receive", as only the write step is named "send".
            close();
            return handoffFailure(
                NetworkError{step == Step::write ? "send" : "receive", systemError != 0 ? systemError : EPROTO});
        }
        // The timeout covers one wait, not the whole call; a peer that keeps making progress can
        // take longer in total.
        std::expected<bool, HandoffError> ready = waitFor(socket_, events, timeout);
        if (!ready) {
            close();
            return std::unexpected(ready.error());
        }
        if (!*ready) {
            // The operation may have stopped in the middle of a record or frame, so the connection
            // is given up and the caller needs a new one.
            close();
            return handoffFailure(LocalHandoffError::timeout);
        }
    }
}

std::expected<void, HandoffError> TLSConnection::handshake(double timeout) {
    std::expected<std::size_t, HandoffError> done =
        drive(Step::handshake, timeout, [this](std::size_t*) { return SSL_do_handshake(ssl_); });
    if (done) {
        const unsigned char* protocol = nullptr;
        unsigned int length = 0;
        SSL_get0_alpn_selected(ssl_, &protocol, &length);
        // A client that offered no protocol, or a server that chose none, is not one of ours.
        if (std::string_view(reinterpret_cast<const char*>(protocol), protocol ? length : 0) !=
            LocalTransport::applicationProtocol) {
            // TLS itself has succeeded at this point, so the connection must be shut down here;
            // drive has seen no failure.
            close();
            done = handoffFailure(LocalHandoffError::notPaired);
        }
    }
    if (!done) {
        // Reached for a failed TLS handshake and for a wrong protocol alike, and only on the
        // server side.
        if (context_.isServer()) context_.reportFailedHandshake(presented_);
        return std::unexpected(done.error());
    }
    return {};
}

std::expected<void, HandoffError> TLSConnection::sendFrame(std::string_view body, double timeout) {
    // A frame of no bytes is as invalid as one over the limit: the peer would refuse it.
    if (body.empty() || body.size() > LocalTransport::maximumFrame) {
        // Nothing has been sent yet, so the connection stays usable after this refusal.
        return handoffFailure(LocalHandoffError::invalidMessage);
    }
    // Header and body share one buffer and go out in one write; with TCP_NODELAY set, a separate
    // header could travel as a packet of its own.
    std::string frame;
    frame.reserve(4 + body.size());
    const auto length = static_cast<std::uint32_t>(body.size());
    // The length goes first, highest byte first: 300 is 0x12C and becomes the bytes 00 00 01 2C.
    for (int shift = 24; shift >= 0; shift -= 8) frame.push_back(static_cast<char>((length >> shift) & 0xFF));
    frame.append(body);
    // OpenSSL expects a write that had to wait to be repeated with the same data, so frame must
    // not change until drive returns.
    std::expected<std::size_t, HandoffError> sent = drive(Step::write, timeout, [&](std::size_t* written) {
        return SSL_write_ex(ssl_, frame.data(), frame.size(), written);
    });
    if (!sent) return std::unexpected(sent.error());
    return {};
}

std::expected<void, HandoffError> TLSConnection::readExactly(char* into, std::size_t count, double timeout) {
    std::size_t have = 0;
    // One TLS read returns at most one record's data, so a long body takes several rounds. Each
    // round has the full timeout again.
    while (have < count) {
        std::expected<std::size_t, HandoffError> read = drive(
            Step::read, timeout, [&](std::size_t* got) { return SSL_read_ex(ssl_, into + have, count - have, got); });
        if (!read) return std::unexpected(read.error());
        have += *read;
    }
    return {};
}

std::expected<std::string, HandoffError> TLSConnection::receiveFrame(double timeout) {
    unsigned char header[4];
    if (auto read = readExactly(reinterpret_cast<char*>(header), sizeof header, timeout); !read) {
        return std::unexpected(read.error());
    }
    // Undoes the header of sendFrame: 00 00 01 2C gives 256 + 44 = 300.
    const std::uint32_t length =
        std::uint32_t{header[0]} << 24 | std::uint32_t{header[1]} << 16 | std::uint32_t{header[2]} << 8 | header[3];
    // Tested before the body is allocated, since four bytes can announce almost 4 GiB.
    if (length == 0 || length > LocalTransport::maximumFrame) {
        // With a bad length the start of the next frame is unknown, so the stream cannot be read
        // any further.
        close();
        return handoffFailure(LocalHandoffError::invalidMessage);
    }
    std::string body(length, '\0');
    if (auto read = readExactly(body.data(), body.size(), timeout); !read) return std::unexpected(read.error());
    return body;
}

}  // namespace nolt
