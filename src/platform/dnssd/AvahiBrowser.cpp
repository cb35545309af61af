/*
 * Watches the network for services of one type and tells its listeners when each is found, changed
 * or lost. The service browser creates an entry per sighting, and each entry gets a resolver for
 * host, address and port and a record browser for its TXT data. Both feed report(), which compares
 * the entry with what listeners last heard. The entries are touched only under the loop's lock or
 * on Avahi's poll thread, and Avahi holds raw pointers to them, so an entry's Avahi objects must
 * be gone before their callbacks could reach an erased entry.
 */
#include "platform/dnssd/AvahiBrowser.h"

#include <net/if.h>

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/address.h>
#include <avahi-common/defs.h>
#include <avahi-common/domain.h>
#include <avahi-common/error.h>
#include <avahi-common/strlst.h>

#include "platform/dnssd/AvahiClientLoop.h"
#include "platform/dnssd/AvahiStrings.h"
#include "platform/dnssd/DNSSDChecks.h"

namespace nolt {

namespace {

// Gives an empty name when the index no longer belongs to an interface.
std::string interfaceName(int index) {
    char name[IF_NAMESIZE] = {};
    if (if_indextoname(static_cast<unsigned>(index), name) == nullptr) return {};
    return name;
}

}  // namespace

struct AvahiBrowser::Callbacks {
    static void serviceEvent(AvahiServiceBrowser*, AvahiIfIndex interface, AvahiProtocol protocol,
                             AvahiBrowserEvent event, const char* name, const char* type, const char* domain,
                             AvahiLookupResultFlags, void* self);
    static void resolved(AvahiServiceResolver*, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event, const char*,
                         const char*, const char*, const char* host, const AvahiAddress* address, std::uint16_t port,
                         AvahiStringList* txt, AvahiLookupResultFlags, void* entry);
    static void txtRecord(AvahiRecordBrowser*, AvahiIfIndex, AvahiProtocol, AvahiBrowserEvent event, const char*,
                          std::uint16_t, std::uint16_t, const void* data, std::size_t size, AvahiLookupResultFlags,
                          void* entry);
};

AvahiBrowser::AvahiBrowser() {
    loop_ = std::make_unique<AvahiClientLoop>(AvahiClientLoop::Handlers{
        .running =
            [this](AvahiClient* client) {
                client_ = client;
                // The same client can report running more than once, for example after registering
                // its host name again. The browser_ test keeps the existing browser then; after a
                // lost daemon clear(true) has set it to null.
                if (!type_.empty() && browser_ == nullptr) begin();
            },
        .registering = [] {},
        .gone =
            [this](const DNSSDError& error) {
                // Listeners hear each service lost before they hear that browsing is unavailable.
                clear(true);
                client_ = nullptr;
                if (unavailable) unavailable(error);
            },
    });
}

// Ends the poll thread and frees the client with its browsers and resolvers before entries_ is
// destroyed, since their callbacks point into it.
AvahiBrowser::~AvahiBrowser() { loop_.reset(); }

std::expected<void, DNSSDError> AvahiBrowser::browse(std::string type) {
    if (auto checked = DNSSDChecks::type(type); !checked) return checked;
    AvahiClientLoop::Lock lock(*loop_);
    // Results of the previous type vanish without lost calls; a caller that switches types has to
    // drop them itself.
    clear(false);
    type_ = std::move(type);
    // With no client yet, success only means the type is remembered; the running handler calls
    // begin() once a daemon serves.
    loop_->connectOnce();
    if (client_ != nullptr) begin();
    return {};
}

void AvahiBrowser::stop() {
    AvahiClientLoop::Lock lock(*loop_);
    clear(false);
    // An empty type_ keeps the running handler from starting to browse again.
    type_.clear();
}

// Needs client_ and a type. It asks for every interface and protocol, so one service seen on two
// interfaces over both IPv4 and IPv6 makes four entries, each found and lost on its own.
void AvahiBrowser::begin() {
    browser_ = avahi_service_browser_new(client_, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, type_.c_str(), nullptr,
                                         AvahiLookupFlags(0), &Callbacks::serviceEvent, this);
    if (browser_ == nullptr && unavailable)
        unavailable({DNSSDError::Kind::failed, avahi_strerror(avahi_client_errno(client_))});
}

void AvahiBrowser::clear(bool daemonGone) {
    for (auto& [key, entry] : entries_) {
        // Only entries that were reported as found are reported lost; one still waiting for its
        // resolver goes silently.
        if (daemonGone) {
            // The objects died with their client; what was found can no longer be seen.
            if (entry.reported && lost) lost(*entry.reported);
        } else {
            if (entry.resolver != nullptr) avahi_service_resolver_free(entry.resolver);
            if (entry.txtRecords != nullptr) avahi_record_browser_free(entry.txtRecords);
        }
    }
    // Comes after the resolvers and record browsers are freed, because their callbacks hold the
    // addresses of these entries.
    entries_.clear();
    if (!daemonGone && browser_ != nullptr) avahi_service_browser_free(browser_);
    browser_ = nullptr;
}

void AvahiBrowser::Callbacks::serviceEvent(AvahiServiceBrowser*, AvahiIfIndex interface, AvahiProtocol protocol,
                                           AvahiBrowserEvent event, const char* name, const char* type,
                                           const char* domain, AvahiLookupResultFlags, void* self) {
    auto& browser = *static_cast<AvahiBrowser*>(self);
    switch (event) {
        case AVAHI_BROWSER_NEW: browser.add(interface, protocol, name, type, domain); break;
        // Built from the same five values as in add(), so a removal affects only the sighting on
        // that interface and protocol.
        case AVAHI_BROWSER_REMOVE: browser.remove(Key{interface, protocol, name, type, domain}); break;
        case AVAHI_BROWSER_FAILURE:
            if (browser.unavailable)
                browser.unavailable({DNSSDError::Kind::failed, avahi_strerror(avahi_client_errno(browser.client_))});
            break;
        case AVAHI_BROWSER_ALL_FOR_NOW:
        // These mark progress of the search and say nothing about a single service.
        case AVAHI_BROWSER_CACHE_EXHAUSTED: break;
    }
}

void AvahiBrowser::add(int interface, int protocol, const char* name, const char* type, const char* domain) {
    auto [it, added] = entries_.try_emplace(Key{interface, protocol, name, type, domain});
    // A sighting already known keeps its entry and its running resolver; a second resolver would
    // overwrite the first pointer and leave it without an owner.
    if (!added) return;
    // Avahi receives this entry's address below. That works because std::map keeps its elements in
    // place while others are inserted or erased.
    Entry& entry = it->second;
    entry.owner = this;
    entry.service.name = name;
    entry.service.type = type;
    entry.service.domain = domain;
    entry.service.interfaceIndex = interface;
    entry.service.interface = interfaceName(interface);
    // The address asked for is of the protocol the service was seen over.
    entry.resolver = avahi_service_resolver_new(client_, interface, protocol, name, type, domain, protocol,
                                                AvahiLookupFlags(0), &Callbacks::resolved, &entry);
    // If the full name cannot be built, txtRecords stays null and the TXT record comes from the
    // resolver alone.
    char fullName[AVAHI_DOMAIN_NAME_MAX] = {};
    if (avahi_service_name_join(fullName, sizeof fullName, name, type, domain) == 0)
        entry.txtRecords =
            avahi_record_browser_new(client_, interface, protocol, fullName, AVAHI_DNS_CLASS_IN, AVAHI_DNS_TYPE_TXT,
                                     AvahiLookupFlags(0), &Callbacks::txtRecord, &entry);
}

void AvahiBrowser::remove(const Key& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    Entry& entry = it->second;
    if (entry.resolver != nullptr) avahi_service_resolver_free(entry.resolver);
    if (entry.txtRecords != nullptr) avahi_record_browser_free(entry.txtRecords);
    // Taken out before the erase destroys the entry, so lost is called with the service as
    // listeners last heard it, when the map no longer holds it.
    std::optional<DiscoveredService> reported = std::move(entry.reported);
    entries_.erase(it);
    if (reported && lost) lost(*reported);
}

void AvahiBrowser::Callbacks::resolved(AvahiServiceResolver*, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event,
                                       const char*, const char*, const char*, const char* host,
                                       const AvahiAddress* address, std::uint16_t port, AvahiStringList* txt,
                                       AvahiLookupResultFlags, void* data) {
    auto& entry = *static_cast<Entry*>(data);
    if (event != AVAHI_RESOLVER_FOUND) return;  // it may resolve later
    char text[AVAHI_ADDRESS_STR_MAX] = {};
    avahi_address_snprint(text, sizeof text, address);
    entry.service.host = host;
    entry.service.address = text;
    entry.service.port = port;
    // Once the record browser has delivered a record, the resolver's copy may be older and is
    // ignored.
    if (!entry.txtFollowed) entry.service.txt = AvahiStrings::record(txt);
    entry.resolved = true;
    entry.owner->report(entry);
}

void AvahiBrowser::Callbacks::txtRecord(AvahiRecordBrowser*, AvahiIfIndex, AvahiProtocol, AvahiBrowserEvent event,
                                        const char*, std::uint16_t, std::uint16_t, const void* data, std::size_t size,
                                        AvahiLookupResultFlags, void* entryData) {
    auto& entry = *static_cast<Entry*>(entryData);
    // A changed record arrives as the new one, then the old one's removal: the newest wins.
    if (event != AVAHI_BROWSER_NEW) return;
    AvahiStringList* list = nullptr;
    // Data that cannot be parsed leaves the previous record in place.
    if (avahi_string_list_parse(data, size, &list) < 0) return;
    entry.service.txt = AvahiStrings::record(list);
    avahi_string_list_free(list);
    entry.txtFollowed = true;
    // A TXT record that arrives before the address is only stored; the resolver's first answer
    // then reports the service with both.
    if (entry.resolved) entry.owner->report(entry);
}

// The first call for an entry gives found, a call with equal data gives nothing, and one with,
// say, a new port gives changed. The copy in reported is updated before the listener is called.
void AvahiBrowser::report(Entry& entry) {
    if (!entry.reported) {
        entry.reported = entry.service;
        if (found) found(entry.service);
    } else if (*entry.reported != entry.service) {
        entry.reported = entry.service;
        if (changed) changed(entry.service);
    }
}

}  // namespace nolt
