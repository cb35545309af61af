// Announces one service of this computer on the local network over DNS-SD, keeping it announced
// while the system's DNS-SD daemon comes and goes.
//
// Threads: every member may be called from any thread except from inside statusChanged. The
// handler is called on the advertiser's own thread, one call at a time; set it before
// advertise(). The advertiser withdraws its service when destroyed.
#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>

#include "platform/dnssd/DNSSDError.h"
#include "platform/dnssd/DNSSDService.h"

namespace nolt {

class ServiceAdvertiser {
public:
    struct Status {
        enum class State {
            idle,       // nothing to announce
            waiting,    // not on the network yet: waiting for the daemon (error says why, once known)
            announced,  // on the network under `name`
            failed,     // the daemon refused the service; error says why
        };
        State state = State::idle;
        std::string name;  // the name announced, " #2" and so on after a clash
        std::optional<DNSSDError> error;

        bool operator==(const Status&) const = default;
    };

    virtual ~ServiceAdvertiser() = default;

    // Starts announcing `service` (replacing what was announced). A name, type or TXT entry
    // DNS-SD cannot carry is DNSSDError::invalid and changes nothing; an absent daemon is not
    // an error: the service is announced once one serves.
    virtual std::expected<void, DNSSDError> advertise(DNSSDService service) = 0;
    // Changes the announced TXT record in place: the service is not withdrawn and announced
    // again, so browsers see it change, not leave and come back.
    virtual std::expected<void, DNSSDError> setTXT(TXTRecord txt) = 0;
    // Takes the service off the network.
    virtual void withdraw() = 0;
    virtual Status status() const = 0;

    std::function<void(const Status&)> statusChanged;
};

}  // namespace nolt
