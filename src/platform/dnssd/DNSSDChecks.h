// What DNS-SD can carry, checked before anything reaches the daemon: instance names of 1 to 63
// bytes of UTF-8, service types "_name._tcp" or "_name._udp", ports other than 0, and TXT
// entries whose key is 1 to 9 printable ASCII characters without "=" and whose "key=value"
// fits in 255 bytes. Free functions; any thread.
#pragma once

#include <expected>

#include "platform/dnssd/DNSSDError.h"
#include "platform/dnssd/DNSSDService.h"

namespace nolt::DNSSDChecks {

std::expected<void, DNSSDError> type(const std::string& type);
std::expected<void, DNSSDError> txt(const TXTRecord& txt);
std::expected<void, DNSSDError> service(const DNSSDService& service);

}  // namespace nolt::DNSSDChecks
