// The app's HTTP client: JSON requests, multipart uploads, streamed replies and ranged
// downloads. Every operation is a Task that the caller awaits on its loop; the transfer itself
// runs elsewhere (the Linux layer: CurlHTTPTransport). A stop of the awaiting task aborts the
// transfer, and the task then ends with `cancelled`; destroying the awaiting frame aborts it
// too.
//
// Secrets: a header added with HTTPHeaders::addSecret (and Authorization, Proxy-Authorization,
// Cookie) never reaches a trace, a log line or an error text, and a request that carries one
// does not follow redirects, so a key is only ever sent to the host it was meant for (the
// redirect comes back as the response). TLS certificates are always verified.
//
// The transport must outlive every task that uses it. Its handlers run on the awaiting task's
// loop, between the task's other steps.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <string_view>

#include "core/async/Task.h"
#include "platform/http/HTTPDownloadProgress.h"
#include "platform/http/HTTPDownloadResult.h"
#include "platform/http/HTTPError.h"
#include "platform/http/HTTPRequest.h"
#include "platform/http/HTTPResponse.h"

namespace nolt {

class HTTPTransport {
public:
    using LineHandler = std::function<void(std::string_view line)>;
    using ProgressHandler = std::function<void(const HTTPDownloadProgress& progress)>;

    virtual ~HTTPTransport() = default;

    // Sends the request and returns the final response with its whole body, whatever its
    // status.
    virtual Task<std::expected<HTTPResponse, HTTPError>> send(HTTPRequest request) = 0;

    // Sends the request and hands a 2xx response's body to `onLine` line by line as it
    // arrives (HTTPLineSplitter's lines: line feed and carriage return removed, empty lines
    // kept, a last unterminated line at the end). Returns the response without a body; for a
    // status outside 2xx no line is handed over and the body is returned whole instead, for
    // the caller to read the server's error. After a stop no further line is handed over.
    virtual Task<std::expected<HTTPResponse, HTTPError>> stream(HTTPRequest request, LineHandler onLine) = 0;

    // Downloads into `file` (created when missing), resuming at `fromByte`, which must not
    // exceed the file's length: asks for "Range: bytes=<fromByte>-" (nothing when it is 0).
    // A 206 must start at `fromByte`: the file is cut to that length and the body appended. A
    // 200 means the server sent the whole resource: the file is written from its start. Any
    // other status is httpStatus, and a 206 elsewhere unexpectedRange, both before the file is
    // changed. `onProgress` hears when the body starts and as it arrives (reports that come
    // faster than the loop takes them are merged). After a failure midway the file keeps
    // what arrived, for the next attempt to resume from. The file is closed but not synced:
    // sync it before relying on it.
    virtual Task<std::expected<HTTPDownloadResult, HTTPError>> download(HTTPRequest request, std::filesystem::path file,
                                                                        std::uint64_t fromByte,
                                                                        ProgressHandler onProgress) = 0;
};

}  // namespace nolt
