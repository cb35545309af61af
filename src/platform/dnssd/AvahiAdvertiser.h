// ServiceAdvertiser over avahi-daemon (libavahi-client): one entry group holding the service
// on every interface. A name another device already holds becomes "Name #2" (then "#3"…); a
// TXT change is an in-place update of the group; while the daemon is absent the service waits
// and it is announced again when a daemon serves. Thread contract: ServiceAdvertiser's; the
// advertiser's own thread is Avahi's poll thread.
#pragma once

#include <memory>
#include <optional>

#include "platform/dnssd/ServiceAdvertiser.h"

struct AvahiClient;
struct AvahiEntryGroup;

namespace nolt {

class AvahiClientLoop;

class AvahiAdvertiser final : public ServiceAdvertiser {
public:
    AvahiAdvertiser();
    ~AvahiAdvertiser() override;

    std::expected<void, DNSSDError> advertise(DNSSDService service) override;
    std::expected<void, DNSSDError> setTXT(TXTRecord txt) override;
    void withdraw() override;
    Status status() const override;

private:
    struct Callbacks;  // Avahi's C callback, with its exact types
    friend struct Callbacks;
    void publish();
    void report(Status status);

    // Guarded by the loop's lock (or touched on its thread).
    std::optional<DNSSDService> wanted_;
    std::string name_;  // wanted_'s name after clashes
    AvahiClient* client_ = nullptr;
    AvahiEntryGroup* group_ = nullptr;
    bool added_ = false;
    std::optional<DNSSDError> absence_;  // why there is no client, once known
    Status status_;
    std::unique_ptr<AvahiClientLoop> loop_;  // last: its handlers use the members above
};

}  // namespace nolt
