// A request to a calendar or sign-in service as the core describes it, for the app's HTTP
// client to send: method, absolute URL, headers in order, body bytes and the time-out.
// A plain value: any thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace nolt {

struct CalendarHTTPRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    double timeoutSeconds = 60;

    bool operator==(const CalendarHTTPRequest&) const = default;
};

}  // namespace nolt
