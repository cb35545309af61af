/*
 * Turns an error's kind into a sentence for the person and a short name for diagnostics.
 */
#include "platform/dnssd/DNSSDError.h"

namespace nolt {

std::string DNSSDError::message() const {
    switch (kind) {
        case Kind::unavailable:
            return "Nolt can't be found on the local network because the Avahi service isn't running on this "
                   "computer.";
        // Only this sentence shows the detail, so the detail must read on after the colon and
        // bring no full stop.
        case Kind::invalid: return "Nolt can't announce this name on the local network: " + detail + ".";
        case Kind::failed: return "The Avahi service on this computer refused Nolt's request on the local network.";
    }
    // Reached only when kind holds a value outside the enumeration.
    return "Nolt can't use the local network's service discovery.";
}

std::string_view DNSSDError::caseName() const {
    switch (kind) {
        case Kind::unavailable: return "unavailable";
        case Kind::invalid: return "invalid";
        case Kind::failed: return "failed";
    }
    return "failed";
}

}  // namespace nolt
