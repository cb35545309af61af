// Why a request got no usable response. Each case has one complete sentence for the person
// (message()) that names no URL, header or key, so it can be shown and logged as it is; the
// case name (caseName()) and the transport's own code are for diagnostic events.
//
// A status the server answered with is not an error of send() or stream(): only download()
// turns a status other than 200 and 206 into `httpStatus`, before it writes anything.
//
// A plain value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/files/FileError.h"

namespace nolt {

struct HTTPError {
    enum class Kind {
        notConnected,    // no network route at all
        cannotFindHost,  // the name did not resolve
        cannotConnect,   // refused or unreachable host
        timedOut,        // no data within requestTimeout, or the whole transfer past resourceTimeout
        tlsFailure,      // the secure connection could not be made or verified
        connectionLost,  // the connection broke after it was made, mid-request or mid-body
        badResponse,     // not a readable HTTP response
        tooManyRedirects,
        invalidRequest,   // a malformed URL, method or header field; nothing was sent
        cancelled,        // the awaiting task was stopped
        httpStatus,       // download(): the server answered with `statusCode`, not 200 or 206
        unexpectedRange,  // download(): a 206 that does not start where the file ends
        sizeMismatch,     // download(): the resource is not `expectedBytes` long: see `bytes`
        fileFailed,       // reading the body's file or writing the download failed: see `file`
        bodyFileChanged,  // a body file is shorter than its part, or shrank while being sent
        other,            // another transport failure: see `detail`
    };

    Kind kind = Kind::other;
    // The HTTP status, for httpStatus.
    int statusCode = 0;
    // The transport library's own code, for diagnostics; 0 when the failure is Nolt's own.
    int transportCode = 0;
    // The file layer's error, for fileFailed.
    std::optional<FileError> file;
    // The transport library's short description of its code, for other (never holds a URL).
    std::string detail;
    // For sizeMismatch: the length the head announced, or the length the body reached.
    std::uint64_t bytes = 0;
    // For sizeMismatch: the body had started (part of it may be in the file).
    bool duringBody = false;

    static HTTPError of(Kind kind) { return HTTPError{kind}; }

    std::string message() const;
    std::string_view caseName() const;

    bool operator==(const HTTPError&) const = default;
};

}  // namespace nolt
