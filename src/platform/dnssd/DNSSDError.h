// Why a service could not be announced or browsed: nothing serves DNS-SD on this computer
// (avahi-daemon is not running, or there is no system bus), the name, type or TXT record is
// one DNS-SD cannot carry, or the daemon refused the request. message() is the sentence for the
// person; caseName() and detail are for diagnostic events. A plain value.
#pragma once

#include <string>
#include <string_view>

namespace nolt {

struct DNSSDError {
    enum class Kind {
        unavailable,  // no avahi-daemon answers on the system bus, or there is no system bus
        invalid,      // a service name, type or TXT entry DNS-SD cannot carry
        failed,       // the daemon refused or lost the request
    };

    Kind kind = Kind::failed;
    std::string detail;  // what was refused, or the daemon's own words

    std::string message() const;
    std::string_view caseName() const;

    bool operator==(const DNSSDError&) const = default;
};

}  // namespace nolt
