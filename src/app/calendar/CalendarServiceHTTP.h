// How the calendar services' requests (sign-in tokens, calendar lists, events, revocation) go
// out: through the app's HTTP client with a 30-second wait for data, no redirects followed
// (token requests carry secrets in their bodies) and the Authorization header kept out of every
// trace. No cookies and no cache are kept: the client keeps neither.
//
// A test moves the five public service hosts onto one server on this computer by naming its
// origin ("http://127.0.0.1:<port>") in NOLT_CALENDAR_SERVICE_ORIGIN: "https://<host>/<path>"
// is then sent to "<origin>/<host>/<path>". Only a plain-HTTP origin on 127.0.0.1 or [::1] is
// taken, so no sign-in ever leaves the computer through it; anything else leaves the public
// hosts in place.
//
// Main loop; the transport must outlive it and its tasks.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/calendar/CalendarError.h"
#include "core/async/Task.h"
#include "core/calendar/CalendarHTTPRequest.h"
#include "platform/http/HTTPTransport.h"

#include <expected>

namespace nolt {

class CalendarServiceHTTP {
public:
    static constexpr const char* originVariable = "NOLT_CALENDAR_SERVICE_ORIGIN";

    CalendarServiceHTTP(HTTPTransport& transport, std::optional<std::string> origin)
        : transport_(transport), origin_(std::move(origin)) {}

    // The accepted origin of `variable`'s NOLT_CALENDAR_SERVICE_ORIGIN; none for the public hosts.
    static std::optional<std::string> originFrom(const std::function<const char*(const char*)>& variable);

    // Where `url` is sent.
    std::string route(std::string_view url) const;

    // The response whatever its status; a transfer that failed is offline (or cancelled).
    Task<std::expected<HTTPResponse, CalendarError>> send(CalendarHTTPRequest request);

private:
    HTTPTransport& transport_;
    std::optional<std::string> origin_;
};

}  // namespace nolt
