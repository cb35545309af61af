/*
 * Accepts TLS connections on one IPv6 socket that also takes IPv4 clients, and hands them out one
 * at a time. listen() acquires the socket and an eventfd and gives both to the object, whose
 * destructor closes them. next() polls the two together, so close() can wake it from another
 * thread without touching the socket. The handshake runs inside next(), so later clients wait in
 * the kernel's backlog until the current one succeeds or fails.
 */
#include "handoff/LocalListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace nolt {

std::expected<std::unique_ptr<LocalListener>, HandoffError> LocalListener::listen(TLSContext context,
                                                                                  const std::string& address,
                                                                                  std::uint16_t port) {
    sockaddr_in6 bound{};
    bound.sin6_family = AF_INET6;
    bound.sin6_port = htons(port);
    bound.sin6_addr = in6addr_any;
    if (!address.empty()) {
        in_addr v4{};
        const std::string mapped = inet_pton(AF_INET, address.c_str(), &v4) == 1 ? "::ffff:" + address : address;
        if (inet_pton(AF_INET6, mapped.c_str(), &bound.sin6_addr) != 1) {
            return handoffFailure(NetworkError{"listen", EADDRNOTAVAIL});
        }
    }
    const int socket = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0) return handoffFailure(NetworkError{"listen", errno});
    // Turning IPV6_V6ONLY off is what lets IPv4 clients reach this socket, whatever the system's
    // default.
    const int off = 0;
    const int on = 1;
    ::setsockopt(socket, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // getsockname writes the bound address back into `bound`, so a requested port 0 is replaced by
    // the real one that port() reports.
    socklen_t length = sizeof bound;
    if (::bind(socket, reinterpret_cast<sockaddr*>(&bound), sizeof bound) != 0 || ::listen(socket, 16) != 0 ||
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
        // Saved first, because ::close may overwrite errno.
        const int error = errno;
        ::close(socket);
        return handoffFailure(NetworkError{"listen", error});
    }
    const int wakeup = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeup < 0) {
        const int error = errno;
        ::close(socket);
        return handoffFailure(NetworkError{"listen", error});
    }
    return std::unique_ptr<LocalListener>(
        new LocalListener(std::move(context), socket, wakeup, ntohs(bound.sin6_port)));
}

LocalListener::LocalListener(TLSContext context, int socket, int wakeup, std::uint16_t port)
    : context_(std::move(context)), socket_(socket), wakeup_(wakeup), port_(port) {}

LocalListener::~LocalListener() {
    ::close(socket_);
    ::close(wakeup_);
}

// Nothing reads the eventfd, so it stays readable and later calls of next() also return
// disconnected.
void LocalListener::close() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeup_, &one, sizeof one);
}

std::expected<std::unique_ptr<TLSConnection>, HandoffError> LocalListener::next(double handshakeTimeout) {
    for (;;) {
        pollfd entries[2] = {{socket_, POLLIN, 0}, {wakeup_, POLLIN, 0}};
        if (::poll(entries, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return handoffFailure(NetworkError{"accept", errno});
        }
        // Looked at before the socket, so a close() wins over a client that is already waiting.
        if (entries[1].revents != 0) return handoffFailure(LocalHandoffError::disconnected);
        const int accepted = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
        if (accepted < 0) {
            // The client gave up between the wake-up and the accept, or another wake-up raced.
            if (errno == EAGAIN || errno == ECONNABORTED || errno == EINTR) continue;
            return handoffFailure(NetworkError{"accept", errno});
        }
        std::unique_ptr<TLSConnection> connection = TLSConnection::accepted(context_, accepted);
        if (auto shaken = connection->handshake(handshakeTimeout); !shaken) return std::unexpected(shaken.error());
        return connection;
    }
}

}  // namespace nolt
