// One HTTP request as the app's clients describe it. Plain value.
//
// The two time-outs follow the usual meaning of a desktop HTTP client: `requestTimeout` is the
// longest wait for the next bytes of the transfer in either direction (connecting included),
// so a long generation that streams slowly never times out while the server is silent for
// less than that; `resourceTimeout` bounds the whole transfer from its start.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/http/HTTPBody.h"
#include "platform/http/HTTPHeaders.h"

namespace nolt {

struct HTTPRequest {
    // An HTTP token such as "GET" or "POST".
    std::string method = "GET";
    // An absolute "https://" URL ("http://" for loopback peers such as Ollama).
    std::string url;
    HTTPHeaders headers;
    HTTPBody body;
    // Seconds, positive.
    double requestTimeout = 60;
    double resourceTimeout = 7 * 86'400;
    // download(): the whole resource's length, when the caller knows it. A head that announces
    // another length, or a body that would run past it, ends the transfer with sizeMismatch
    // before any of it is written, so the file keeps what it had.
    std::optional<std::uint64_t> expectedBytes;
    // Redirects are followed unless this is false (a request with a secret never follows one);
    // an unfollowed redirect comes back as the response.
    bool followRedirects = true;
    // Only "https:" is spoken: a URL of another scheme is refused before anything is sent.
    bool httpsOnly = false;
    // The longest body taken; a longer one ends the transfer with badResponse as it arrives.
    std::optional<std::uint64_t> maximumResponseBytes;

    bool operator==(const HTTPRequest&) const = default;
};

}  // namespace nolt
