// Ready-made reply handlers for LoopbackHTTPServer::route: the answers most HTTP client tests
// need. Each returns a handler that may be routed any number of times.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "support/http/LoopbackHTTPServer.h"

namespace nolt::test::HTTPReplies {

using Fields = HTTPExchange::Fields;
using Handler = LoopbackHTTPServer::Handler;

// A whole response with a Content-Length.
Handler text(int status, std::string body, Fields fields = {});
// The same with "Content-Type: application/json".
Handler json(int status, std::string body);

// A chunked body, the pieces sent one after the other.
Handler chunked(int status, std::vector<std::string> pieces, Fields fields = {});

// `bytes` as a resource for GET and HEAD. With `honourRanges`, "Range: bytes=<first>-" (and
// "<first>-<last>") gets 206 with its Content-Range, and a first byte past the end 416;
// without, every request gets the whole resource with 200.
Handler resource(std::string bytes, bool honourRanges = true);

// A head that promises all of `body` (Content-Length), then only its first `sentBytes` bytes,
// then the connection is closed.
Handler truncated(int status, std::string body, std::size_t sentBytes);

// Reads the request and closes the connection without a byte of answer.
Handler hangUp();

// Reads the request and never answers (until the client goes or the server stops).
Handler never();

}  // namespace nolt::test::HTTPReplies
