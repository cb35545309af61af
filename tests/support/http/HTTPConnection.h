// One accepted connection of the loopback server: a socket, wrapped in TLS when the server
// speaks it, with reads and writes that give up once the client goes or the server stops.
// Used by the connection's own thread only (stop() excepted).
#pragma once

#include <openssl/ssl.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/process/FileDescriptor.h"
#include "support/http/HTTPGate.h"
#include "support/http/RecordedHTTPRequest.h"

namespace nolt::test {

class HTTPConnection {
public:
    // `stopEvent` becomes readable when the server stops. `tls` is the server's context, or null.
    HTTPConnection(FileDescriptor socket, int stopEvent, SSL_CTX* tls);
    ~HTTPConnection();
    HTTPConnection(const HTTPConnection&) = delete;
    HTTPConnection& operator=(const HTTPConnection&) = delete;

    // The TLS handshake, when there is TLS; false when it failed (the client refused us).
    bool handshake();

    // The next request, or none once the client closed the connection or sent garbage.
    std::optional<RecordedHTTPRequest> readRequest();

    bool write(std::string_view bytes);
    // Waits for the gate (true) or for the client to go or the server to stop (false); with no
    // gate, only for the latter.
    bool wait(const HTTPGate* gate);
    void close();
    bool isOpen() const { return !closed_; }
    // From the server's thread when it stops: wakes a blocked write. The descriptor stays open
    // until this object goes.
    void interrupt();
    // Whether a wait or a write ended because the client closed or reset the connection.
    bool clientWent() const { return clientWent_; }

private:
    // Reads more bytes into buffer_; false at the end or on failure.
    bool fill();
    bool readLine(std::string& line);
    bool readExactly(std::size_t count, std::string& into);

    FileDescriptor socket_;
    int stopEvent_;
    SSL* ssl_ = nullptr;
    std::string buffer_;
    bool closed_ = false;
    bool clientWent_ = false;
};

}  // namespace nolt::test
