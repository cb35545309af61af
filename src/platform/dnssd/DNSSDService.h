// What DNS-SD carries for one service: the instance name a person reads, the service type
// ("_name._tcp"), the port and the TXT record's key and value pairs. Plain values.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace nolt {

using TXTRecord = std::map<std::string, std::string>;

struct DNSSDService {
    std::string name;  // e.g. "Nolt-3F2A…"; DNS-SD appends " #2" on a clash
    std::string type;  // e.g. "_nolt-handoff._tcp"
    std::uint16_t port = 0;
    TXTRecord txt;

    bool operator==(const DNSSDService&) const = default;
};

// A service another device announces, as one network interface sees it.
struct DiscoveredService {
    std::string name;
    std::string type;
    std::string domain;     // "local" on the local network
    std::string interface;  // the interface's name, e.g. "eth0"
    int interfaceIndex = 0;
    std::string host;     // e.g. "laptop.local"
    std::string address;  // numeric, of the address family the service was seen over
    std::uint16_t port = 0;
    TXTRecord txt;

    bool operator==(const DiscoveredService&) const = default;
};

}  // namespace nolt
