// The server side of one request, handed to a reply handler on the connection's own thread.
// The handler writes the response in whatever pieces the test needs: whole, as a head and
// chunks, raw bytes (a broken reply), with waits at gates in between, or not at all.
//
// Every operation returns false once the client has gone (it closed or reset the connection)
// or the server is stopping; the handler should then return. After drop() or a false return
// the connection is closed and no further request is read from it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/http/HTTPGate.h"
#include "support/http/RecordedHTTPRequest.h"

namespace nolt::test {

class HTTPConnection;

class HTTPExchange {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    HTTPExchange(const RecordedHTTPRequest& request, HTTPConnection& connection)
        : request_(request), connection_(connection) {}

    const RecordedHTTPRequest& request() const { return request_; }

    // A complete response with a Content-Length (no body bytes for a HEAD request).
    bool respond(int status, std::string_view body, const Fields& fields = {});

    // The status line and `fields` (which must say how the body is framed), then the blank line.
    bool sendHead(int status, const Fields& fields);
    // A head with "Transfer-Encoding: chunked" and `fields`, then chunks, then the end.
    bool sendChunkedHead(int status, const Fields& fields = {});
    bool sendChunk(std::string_view bytes);
    bool endChunks();
    // Bytes exactly as given.
    bool sendRaw(std::string_view bytes);

    // Waits until `gate` opens (true), or the client goes or the server stops (false).
    bool wait(const HTTPGate& gate);
    // Never answers: waits until the client goes or the server stops.
    void hold();
    // Closes the connection now, mid-response if need be.
    void drop();

    bool dropped() const { return dropped_; }

private:
    const RecordedHTTPRequest& request_;
    HTTPConnection& connection_;
    bool dropped_ = false;
};

}  // namespace nolt::test
