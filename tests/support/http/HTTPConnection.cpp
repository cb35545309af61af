/*
 * Reads HTTP requests from a socket and writes bytes back, plain or through TLS. All input passes
 * through buffer_: fill() appends what arrives, and readLine() and readExactly() take from its
 * front, so bytes beyond one request stay for the next. Reads and gate waits watch the stop event
 * themselves, while a blocked write depends on interrupt(). With TLS, handshake() has to succeed
 * before anything else.
 */
#include "support/http/HTTPConnection.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <charconv>

namespace nolt::test {

namespace {

constexpr std::size_t kReadBlock = 64 * 1024;

// poll reports POLLERR and POLLHUP without being asked, so a broken descriptor counts as a signal
// too.
bool hasSignal(short events) { return (events & (POLLIN | POLLERR | POLLHUP)) != 0; }

// Folds ASCII letters only ('C', 67, becomes 'c', 99) and is independent of the locale.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The result is a view into the caller's text, so it must be copied before that text changes.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

HTTPConnection::HTTPConnection(FileDescriptor socket, int stopEvent, SSL_CTX* tls)
    : socket_(std::move(socket)), stopEvent_(stopEvent) {
    if (tls) {
        ssl_ = SSL_new(tls);
        // SSL_set_fd does not take over the descriptor; socket_ still owns and closes it.
        SSL_set_fd(ssl_, socket_.get());
    }
}

HTTPConnection::~HTTPConnection() {
    // Runs before the members are destroyed, so the descriptor is still open while the TLS state
    // goes.
    if (ssl_) SSL_free(ssl_);
}

bool HTTPConnection::handshake() {
    if (!ssl_) return true;
    if (SSL_accept(ssl_) == 1) return true;
    close();
    return false;
}

bool HTTPConnection::fill() {
    if (closed_) return false;
    // OpenSSL may already hold decrypted bytes it took from the socket earlier. Polling then could
    // wait forever for data that has arrived, so the poll is skipped.
    if (!ssl_ || SSL_pending(ssl_) == 0) {
        pollfd watched[2] = {{socket_.get(), POLLIN, 0}, {stopEvent_, POLLIN, 0}};
        int ready = 0;
        do {
            ready = ::poll(watched, 2, -1);
        } while (ready < 0 && errno == EINTR);
        // A stop wins over waiting input: bytes that are ready stay unread.
        if (ready < 0 || hasSignal(watched[1].revents)) return false;
    }
    char block[kReadBlock];
    long count = 0;
    if (ssl_) {
        count = SSL_read(ssl_, block, sizeof block);
    } else {
        do {
            count = ::recv(socket_.get(), block, sizeof block, 0);
        } while (count < 0 && errno == EINTR);
    }
    // Zero is the client's end of stream, a negative count a failure. Neither closes the
    // connection nor sets clientWent_ here.
    if (count <= 0) return false;
    buffer_.append(block, static_cast<std::size_t>(count));
    return true;
}

// Takes one line without its ending; both "\r\n" and a bare "\n" are accepted. On false, an
// unfinished line stays in buffer_.
bool HTTPConnection::readLine(std::string& line) {
    for (;;) {
        const std::size_t end = buffer_.find('\n');
        if (end != std::string::npos) {
            line = buffer_.substr(0, end);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            buffer_.erase(0, end + 1);
            return true;
        }
        if (!fill()) return false;
    }
}

// Appends to `into` instead of replacing it, which is how the chunks of a body add up. A count of
// 0 succeeds without reading.
bool HTTPConnection::readExactly(std::size_t count, std::string& into) {
    while (buffer_.size() < count) {
        if (!fill()) return false;
    }
    into.append(buffer_, 0, count);
    buffer_.erase(0, count);
    return true;
}

std::optional<RecordedHTTPRequest> HTTPConnection::readRequest() {
    RecordedHTTPRequest request;
    std::string line;
    if (!readLine(line)) return std::nullopt;
    // In "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, giving the target "/a?b=1", the path
    // "/a" and the query "b=1". With no space at all, npos + 1 wraps to 0, the second search fails
    // as well and the line is refused.
    const std::size_t firstSpace = line.find(' ');
    const std::size_t secondSpace = line.find(' ', firstSpace + 1);
    if (firstSpace == std::string::npos || secondSpace == std::string::npos) return std::nullopt;
    request.method = line.substr(0, firstSpace);
    request.target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const std::size_t question = request.target.find('?');
    request.path = request.target.substr(0, question);
    if (question != std::string::npos) request.query = request.target.substr(question + 1);

    for (;;) {
        if (!readLine(line)) return std::nullopt;
        if (line.empty()) break;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) return std::nullopt;
        request.headers.emplace_back(std::string(trimmed(std::string_view(line).substr(0, colon))),
                                     std::string(trimmed(std::string_view(line).substr(colon + 1))));
    }

    // Such a client holds its body back until it hears this, so the answer must go out before the
    // body is read.
    if (const auto expect = request.header("Expect"); expect && equalsIgnoringCase(*expect, "100-continue")) {
        if (!write("HTTP/1.1 100 Continue\r\n\r\n")) return std::nullopt;
    }
    const auto encoding = request.header("Transfer-Encoding");
    // Looked at before Content-Length, which is ignored when both are present.
    if (encoding && equalsIgnoringCase(*encoding, "chunked")) {
        for (;;) {
            if (!readLine(line)) return std::nullopt;
            std::size_t size = 0;
            // Sizes are hexadecimal, and parsing stops at the first other character: "1a;x=y"
            // gives 26. The readLine() after the data takes the line end that closes each chunk.
            const auto parsed = std::from_chars(line.data(), line.data() + line.size(), size, 16);
            if (parsed.ec != std::errc()) return std::nullopt;
            if (size == 0) break;
            if (!readExactly(size, request.body) || !readLine(line)) return std::nullopt;
        }
        // Reads and drops trailer fields up to the blank line, so they are not taken for the next
        // request.
        do {
            if (!readLine(line)) return std::nullopt;
        } while (!line.empty());
    } else if (const auto length = request.header("Content-Length")) {
        std::size_t size = 0;
        const auto parsed = std::from_chars(length->data(), length->data() + length->size(), size);
        if (parsed.ec != std::errc() || !readExactly(size, request.body)) return std::nullopt;
    }
    return request;
}

// The socket may take only part of the bytes, so the loop goes on with the rest. Empty input
// succeeds while the connection is open.
bool HTTPConnection::write(std::string_view bytes) {
    while (!bytes.empty() && !closed_) {
        long count = 0;
        if (ssl_) {
            count = SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size()));
        } else {
            do {
                // Without MSG_NOSIGNAL, writing to a client that has gone would raise SIGPIPE and
                // by default end the whole test process.
                count = ::send(socket_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
            } while (count < 0 && errno == EINTR);
        }
        if (count <= 0) {
            clientWent_ = true;
            close();
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return !closed_;
}

bool HTTPConnection::wait(const HTTPGate* gate) {
    if (closed_) return false;
    for (;;) {
        // Only the client's hang-up is watched, not POLLIN, so further request bytes do not end
        // the wait. With no gate the descriptor is -1, which poll skips, leaving its revents at 0.
        pollfd watched[3] = {
            {socket_.get(), POLLRDHUP, 0}, {stopEvent_, POLLIN, 0}, {gate ? gate->descriptor() : -1, POLLIN, 0}};
        int ready = 0;
        do {
            ready = ::poll(watched, 3, -1);
        } while (ready < 0 && errno == EINTR);
        const bool stopping = ready < 0 || hasSignal(watched[1].revents);
        // Checked before the gate, so a client that has gone gives false even if the gate opened
        // at the same moment. When a stop and a hang-up coincide, the stop counts and clientWent_
        // stays false.
        if (stopping || (watched[0].revents & (POLLRDHUP | POLLHUP | POLLERR))) {
            clientWent_ = !stopping;
            close();
            return false;
        }
        if (watched[2].revents & POLLIN) return true;
    }
}

void HTTPConnection::close() {
    if (closed_) return;
    closed_ = true;
    // Only shut down: the descriptor is closed with this object, after the server's stop can
    // no longer reach for it.
    ::shutdown(socket_.get(), SHUT_RDWR);
}

// Leaves closed_ alone: it is a plain bool that belongs to the connection's own thread, which
// learns of the shutdown when its call returns.
void HTTPConnection::interrupt() { ::shutdown(socket_.get(), SHUT_RDWR); }

}  // namespace nolt::test
