// The final response to a request, after any redirects the transport followed. Plain value.
// An HTTP status of any value is a response, not an error: the caller reads what a 4xx or 5xx
// means from its status and body.
#pragma once

#include <string>

#include "platform/http/HTTPHeaders.h"

namespace nolt {

struct HTTPResponse {
    int status = 0;
    HTTPHeaders headers;
    // The whole body (decoded from any content encoding). Empty for a streamed request that
    // succeeded with a 2xx status: its lines went to the line handler instead.
    std::string body;

    bool isSuccess() const { return status >= 200 && status <= 299; }

    bool operator==(const HTTPResponse&) const = default;
};

}  // namespace nolt
