// ServiceBrowser over avahi-daemon (libavahi-client). Each service seen is resolved over the
// address family it was seen over (a service seen over IPv4 is not handed an IPv6 link-local
// address), and its TXT record is followed by a record browser of its own: Avahi's resolver
// can miss a TXT record that changes just after the service appears. When the daemon goes
// away, every found service is reported lost, and browsing starts again with the next daemon.
// Thread contract: ServiceBrowser's; the browser's own thread is Avahi's poll thread.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "platform/dnssd/ServiceBrowser.h"

struct AvahiClient;
struct AvahiServiceBrowser;
struct AvahiServiceResolver;
struct AvahiRecordBrowser;

namespace nolt {

class AvahiClientLoop;

class AvahiBrowser final : public ServiceBrowser {
public:
    AvahiBrowser();
    ~AvahiBrowser() override;

    std::expected<void, DNSSDError> browse(std::string type) override;
    void stop() override;

private:
    // One service as one interface and protocol see it.
    struct Entry {
        AvahiBrowser* owner = nullptr;
        AvahiServiceResolver* resolver = nullptr;
        AvahiRecordBrowser* txtRecords = nullptr;
        DiscoveredService service;
        bool resolved = false;
        bool txtFollowed = false;  // the record browser has given a TXT record: it wins
        std::optional<DiscoveredService> reported;
    };
    using Key = std::tuple<int, int, std::string, std::string, std::string>;

    struct Callbacks;  // Avahi's C callbacks, with its exact types
    friend struct Callbacks;
    void begin();
    void add(int interface, int protocol, const char* name, const char* type, const char* domain);
    void remove(const Key& key);
    void report(Entry& entry);
    // Forgets every service: after a stop silently, after the daemon went away reporting each lost.
    void clear(bool daemonGone);

    // Guarded by the loop's lock (or touched on its thread).
    std::string type_;
    AvahiClient* client_ = nullptr;
    AvahiServiceBrowser* browser_ = nullptr;
    std::map<Key, Entry> entries_;
    std::unique_ptr<AvahiClientLoop> loop_;  // last: its handlers use the members above
};

}  // namespace nolt
