/*
 * Waits on this computer's loopback addresses for the browser to come back from a sign-in, and
 * turns that request into one Outcome. start() opens the sockets and the constructor starts the
 * thread that runs serve(), which polls them, gathers request heads and has judge() choose the
 * reply. The outcome travels through done_, which outcome() awaits, and a redirect, the timeout,
 * cancellation or the destructor can complete it. The thread goes on answering requests after
 * that, until the destructor wakes it through wake_ and joins it.
 */
#include "platform/calendar/LoopbackRedirectListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stop_token>
#include <string_view>
#include <vector>

#include "core/async/Awaitables.h"
#include "core/calendar/OAuthRequests.h"

namespace nolt {

namespace {

using SteadyClock = std::chrono::steady_clock;

// A request is judged by its head; more than this without the head's end is not a redirect.
constexpr std::size_t kHeadLimit = 16'384;

// page() runs its texts through this, so "<b>" in an error's description shows as written and does
// not become markup.
std::string escapeHTML(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

std::string page(std::string_view heading, std::string_view text) {
    return "<!doctype html><html><head><meta charset=\"utf-8\"><title>Nolt</title></head><body style=\"font-family:"
           "sans-serif;margin:4em auto;max-width:32em;text-align:center\"><h2>" +
           escapeHTML(heading) + "</h2><p>" + escapeHTML(text) + "</p></body></html>";
}

// The length counts bytes, not characters, which is what HTTP expects for UTF-8 text. "Connection:
// close" matches serve(), which gives one answer per connection.
std::string response(std::string_view status, std::string_view type, const std::string& body) {
    return "HTTP/1.1 " + std::string(status) + "\r\nContent-Type: " + std::string(type) +
           "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\nCache-Control: no-store\r\n\r\n" + body;
}

std::string notFound() { return response("404 Not Found", "text/plain; charset=utf-8", "Not found"); }

struct Answer {
    // The full HTTP response, status line included.
    std::string bytes;
    // The sign-in's end, when this request was its redirect.
    std::optional<LoopbackRedirectListener::Outcome> outcome;
};

// What a request's head gets, and whether it ends the sign-in.
Answer judge(std::string_view head, std::string_view state) {
    // Only the request line matters. "GET /?code=abc&state=xyz HTTP/1.1" leaves the target
    // "/?code=abc&state=xyz" and then the query "code=abc&state=xyz".
    const std::string_view line = head.substr(0, head.find("\r\n"));
    if (!line.starts_with("GET ")) return {notFound(), std::nullopt};
    std::string_view target = line.substr(4);
    target = target.substr(0, target.find(' '));
    const std::size_t mark = target.find('?');
    // Browsers also ask for things like /favicon.ico; these get a 404 and the sign-in keeps
    // waiting.
    if (mark == std::string_view::npos || target.substr(0, mark) != "/") return {notFound(), std::nullopt};
    const std::string_view query = target.substr(mark + 1);
    // A coarse sieve for requests that are no redirect at all; codeFromRedirectQuery does the real
    // reading, with the expected state.
    if (query.find("code=") == std::string_view::npos && query.find("error=") == std::string_view::npos) {
        return {notFound(), std::nullopt};
    }
    std::expected<std::string, OAuthError> code = OAuthRequests::codeFromRedirectQuery(query, state);
    // Some errors leave the sign-in open, so the browser gets an explanation and no outcome is
    // set.
    if (!code && code.error().canKeepWaiting()) {
        return {response("400 Bad Request", "text/html; charset=utf-8",
                         page("This isn't the sign-in Nolt is waiting for",
                              "Nothing was connected. If you started connecting a calendar, go back to Nolt and "
                              "try again.")),
                std::nullopt};
    }
    // The sign-in itself failed. The request was still its redirect, hence the 200 and an outcome
    // that carries the error.
    if (!code) {
        return {response("200 OK", "text/html; charset=utf-8",
                         page("Nothing was connected", code.error().errorDescription())),
                LoopbackRedirectListener::Outcome(std::unexpected(code.error()))};
    }
    return {response("200 OK", "text/html; charset=utf-8",
                     page("You're connected", "You can close this tab and go back to Nolt.")),
            LoopbackRedirectListener::Outcome(std::move(*code))};
}

std::string systemError(std::string_view what, int error) {
    return "Nolt couldn't listen for the sign-in on this computer (" + std::string(what) + ": " + std::strerror(error) +
           ").";
}

// A listening socket on the loopback address of `family`.
std::expected<FileDescriptor, int> listenOn(int family, std::uint16_t port) {
    // Non-blocking, because serve() accepts until nobody is waiting, and a blocking accept would
    // then hold up the whole thread.
    FileDescriptor socket(::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket.isOpen()) return std::unexpected(errno);
    int result = -1;
    if (family == AF_INET) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        result = ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } else {
        // Keeps this socket to IPv6, apart from the IPv4 one on the same port.
        const int only = 1;
        ::setsockopt(socket.get(), IPPROTO_IPV6, IPV6_V6ONLY, &only, sizeof only);
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_port = htons(port);
        address.sin6_addr = in6addr_loopback;
        result = ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    // The failure carries errno, which start() turns into a message for IPv4 and ignores for IPv6.
    if (result != 0 || ::listen(socket.get(), 16) != 0) return std::unexpected(errno);
    return socket;
}

struct Connection {
    FileDescriptor socket;
    SteadyClock::time_point deadline;
    std::string head;
};

}  // namespace

std::expected<std::unique_ptr<LoopbackRedirectListener>, std::string> LoopbackRedirectListener::start(Options options) {
    std::expected<FileDescriptor, int> ipv4 = listenOn(AF_INET, options.port);
    if (!ipv4) return std::unexpected(systemError("127.0.0.1", ipv4.error()));
    // With port 0 the system picks a free one. Reading it back gives the port to publish and the
    // one the IPv6 socket has to share.
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    if (::getsockname(ipv4->get(), reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
        return std::unexpected(systemError("127.0.0.1", errno));
    }
    const std::uint16_t port = ntohs(bound.sin_port);
    // Without IPv6 loopback (or with its port taken) the sign-in runs on IPv4 alone.
    std::expected<FileDescriptor, int> ipv6 = listenOn(AF_INET6, port);
    FileDescriptor wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    if (!wake.isOpen()) return std::unexpected(systemError("eventfd", errno));
    return std::unique_ptr<LoopbackRedirectListener>(new LoopbackRedirectListener(
        std::move(options), std::move(*ipv4), ipv6 ? std::move(*ipv6) : FileDescriptor(), std::move(wake), port));
}

// thread_ starts serve() while the object is still being built. Members are initialised in the
// order of their declaration, so thread_ has to be declared after all that serve() uses.
LoopbackRedirectListener::LoopbackRedirectListener(Options options, FileDescriptor ipv4, FileDescriptor ipv6,
                                                   FileDescriptor wake, std::uint16_t port)
    : options_(std::move(options)), ipv4_(std::move(ipv4)), ipv6_(std::move(ipv6)), wake_(std::move(wake)), port_(port),
      thread_([this] { serve(); }) {}

LoopbackRedirectListener::~LoopbackRedirectListener() {
    // Nothing reads the eventfd, so it stays readable and the wake-up counts even if the thread is
    // not in poll at that moment.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wake_.get(), &one, sizeof one);
    thread_.join();
    // After the join, so it cannot run at the same time as a finish() from serve(). It releases
    // whoever still awaits the outcome.
    finish(std::unexpected(OAuthError::of(OAuthError::Case::cancelled)));
}

Task<LoopbackRedirectListener::Outcome> LoopbackRedirectListener::outcome() {
    const std::stop_token stop = co_await stopToken();
    // The coroutine and the stop callback each hold their own copy, so from here on neither
    // touches the listener. If the stop was already requested, the callback runs as soon as it is
    // made.
    Completion<Outcome> done = done_;
    std::stop_callback onStop(stop,
                              [done] { done.complete(std::unexpected(OAuthError::of(OAuthError::Case::cancelled))); });
    Outcome result = co_await done;
    co_return result;
}

void LoopbackRedirectListener::serve() {
    const SteadyClock::time_point giveUp =
        SteadyClock::now() +
        std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(options_.timeoutSeconds));
    const auto readDeadline =
        std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(options_.readDeadlineSeconds));
    std::vector<Connection> connections;
    bool timedOut = false;
    for (;;) {
        // Rebuilt each round in a fixed order: the wake-up first, then the listening sockets, then
        // the connections from firstConnection on. The loops below rely on these indexes.
        std::vector<pollfd> watched{{wake_.get(), POLLIN, 0}};
        // At the limit the listening sockets are left out, as a waiting client would otherwise end
        // every poll at once. Such clients stay in the system's queue.
        const bool accepting = connections.size() < options_.maxConnections;
        if (accepting) {
            watched.push_back({ipv4_.get(), POLLIN, 0});
            if (ipv6_.isOpen()) watched.push_back({ipv6_.get(), POLLIN, 0});
        }
        const std::size_t firstConnection = watched.size();
        // Once the timeout is reported it no longer counts; a moment in the past would turn the
        // loop into a busy one.
        SteadyClock::time_point next = timedOut ? SteadyClock::time_point::max() : giveUp;
        for (const Connection& connection : connections) {
            watched.push_back({connection.socket.get(), POLLIN, 0});
            next = std::min(next, connection.deadline);
        }
        // Waits without limit when the timeout has been reported and no connection is open.
        int wait = -1;
        if (next != SteadyClock::time_point::max()) {
            // Rounded up, so 0.4 ms left waits 1 ms and does not spin at 0. Longer waits are cut
            // to a minute and worked out again: 150 s takes rounds of 60, 60 and 30 s.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - SteadyClock::now()).count();
            wait = static_cast<int>(std::clamp<long long>(left, 0, 60'000));
        }
        // After an interrupted poll the revents are still the zeros set above, so the round only
        // checks deadlines.
        if (::poll(watched.data(), watched.size(), wait) < 0 && errno != EINTR) return;
        if (watched[0].revents != 0) return;
        const SteadyClock::time_point now = SteadyClock::now();
        if (!timedOut && now >= giveUp) {
            timedOut = true;
            finish(std::unexpected(OAuthError::of(OAuthError::Case::timedOut)));
        }
        // Connections first, so that the indexes of `watched` still match.
        for (std::size_t index = connections.size(); index-- > 0;) {
            // Goes from the back, because erasing an entry shifts only those already dealt with.
            Connection& connection = connections[index];
            // The deadline is set on accept and bytes do not extend it, so a client that trickles
            // its request is still cut off.
            bool close = now >= connection.deadline;
            if (!close && (watched[firstConnection + index].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                char buffer[4096];
                const ssize_t got = ::recv(connection.socket.get(), buffer, sizeof buffer, 0);
                // Zero means the client closed its side. EAGAIN and EINTR keep the connection for
                // a later round.
                if (got <= 0) {
                    close = got == 0 || (errno != EAGAIN && errno != EINTR);
                } else {
                    connection.head.append(buffer, static_cast<std::size_t>(got));
                    // Searches all that has come so far, since the blank line may be split between
                    // two reads.
                    const bool whole = connection.head.find("\r\n\r\n") != std::string::npos;
                    if (whole || connection.head.size() > kHeadLimit) {
                        Answer answer =
                            whole ? judge(connection.head, options_.state) : Answer{notFound(), std::nullopt};
                        // MSG_NOSIGNAL matters here: if the browser has already closed the
                        // connection, a plain send could end the process with SIGPIPE.
                        [[maybe_unused]] const ssize_t sent =
                            ::send(connection.socket.get(), answer.bytes.data(), answer.bytes.size(), MSG_NOSIGNAL);
                        if (answer.outcome) finish(std::move(*answer.outcome));
                        close = true;
                    }
                }
            }
            if (close) connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(index));
        }
        if (accepting) {
            // Indexes from 1 up to firstConnection are the listening sockets. What they accept is
            // appended and first polled in the next round.
            for (std::size_t index = 1; index < firstConnection; ++index) {
                if ((watched[index].revents & POLLIN) == 0) continue;
                while (connections.size() < options_.maxConnections) {
                    FileDescriptor accepted(
                        ::accept4(watched[index].fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
                    // Usually nobody else is waiting; any other failure also just ends this
                    // socket's turn.
                    if (!accepted.isOpen()) break;
                    connections.push_back({std::move(accepted), now + readDeadline, {}});
                }
            }
        }
    }
}

}  // namespace nolt
