// Finds the services of one DNS-SD type that other devices announce on the local network, with
// their addresses, ports and TXT records, and follows them while they stay.
//
// Threads: every member may be called from any thread except from inside a handler. Handlers
// are called on the browser's own thread, one call at a time; set them before browse(). The
// browser stops when destroyed.
#pragma once

#include <expected>
#include <functional>
#include <string>

#include "platform/dnssd/DNSSDError.h"
#include "platform/dnssd/DNSSDService.h"

namespace nolt {

class ServiceBrowser {
public:
    virtual ~ServiceBrowser() = default;

    // Starts looking for services of `type` ("_name._tcp"); a type DNS-SD cannot carry is
    // DNSSDError::invalid. An absent daemon is reported through `unavailable`, and browsing
    // goes on once one serves.
    // Browsing again forgets what the last browse found, without reports.
    virtual std::expected<void, DNSSDError> browse(std::string type) = 0;
    // No reports follow, not even of services lost.
    virtual void stop() = 0;

    // A service appeared and was resolved.
    std::function<void(const DiscoveredService&)> found;
    // A found service's address, port or TXT record changed; it carries all of them as they are.
    std::function<void(const DiscoveredService&)> changed;
    // A found service left (or the daemon went away, so it can no longer be seen).
    std::function<void(const DiscoveredService&)> lost;
    // The daemon is absent or failed; browsing resumes by itself when it serves again.
    std::function<void(const DNSSDError&)> unavailable;
};

}  // namespace nolt
