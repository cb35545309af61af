/*
 * Sends calendar requests through the transport with fixed limits and turns transfer errors into
 * CalendarError. An origin accepted by originFrom makes route rewrite the known service hosts just
 * before sending; without one, addresses pass unchanged.
 */
#include "app/calendar/CalendarServiceHTTP.h"

#include <array>

namespace nolt {

namespace {

constexpr std::array<std::string_view, 5> kServiceHosts = {"accounts.google.com", "oauth2.googleapis.com",
                                                           "www.googleapis.com", "login.microsoftonline.com",
                                                           "graph.microsoft.com"};

}  // namespace

std::optional<std::string> CalendarServiceHTTP::originFrom(const std::function<const char*(const char*)>& variable) {
    const char* value = variable(originVariable);
    if (!value) return std::nullopt;
    std::string origin(value);
    while (origin.ends_with('/')) origin.pop_back();
    for (std::string_view host : {"http://127.0.0.1:", "http://[::1]:"}) {
        // The min keeps substr from throwing when the origin is shorter than the prefix; the port
        // is then empty and the value is refused.
        const std::string_view port = std::string_view(origin).substr(std::min(origin.size(), host.size()));
        if (origin.starts_with(host) && !port.empty() && port.size() <= 5 &&
            port.find_first_not_of("0123456789") == std::string_view::npos) {
            return origin;
        }
    }
    return std::nullopt;
}

std::string CalendarServiceHTTP::route(std::string_view url) const {
    constexpr std::string_view secure = "https://";
    if (!origin_ || !url.starts_with(secure)) return std::string(url);
    const std::string_view rest = url.substr(secure.size());
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    for (std::string_view known : kServiceHosts) {
        if (host == known) return *origin_ + "/" + std::string(rest);
    }
    return std::string(url);
}

Task<std::expected<HTTPResponse, CalendarError>> CalendarServiceHTTP::send(CalendarHTTPRequest request) {
    HTTPRequest out{.method = request.method, .url = route(request.url)};
    for (auto& [name, value] : request.headers) {
        if (name == "Authorization") {
            out.headers.addSecret(name, value);
        } else {
            out.headers.add(name, value);
        }
    }
    if (!request.body.empty()) out.body = HTTPBody::bytes(std::move(request.body));
    out.requestTimeout = 30;
    // A request can lengthen the total limit but not shorten it below 30 seconds: 10 gives 30, 120
    // gives 120.
    out.resourceTimeout = std::max(30.0, request.timeoutSeconds);
    out.followRedirects = false;
    out.maximumResponseBytes = 16 * 1024 * 1024;
    std::expected<HTTPResponse, HTTPError> response = co_await transport_.send(std::move(out));
    if (!response) {
        if (response.error().kind == HTTPError::Kind::cancelled)
            co_return std::unexpected(CalendarError::of(CalendarError::Kind::cancelled));
        co_return std::unexpected(CalendarError::of(CalendarError::Kind::offline));
    }
    co_return std::move(*response);
}

}  // namespace nolt
