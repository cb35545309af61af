// Finding the computer as a recorder does: the DNS-SD service of the local handoff whose "pair"
// entry names the pairing, its address and port becoming the peer's route.
#include "RecorderPeer.h"

#include "handoff/LocalTransport.h"
#include "platform/dnssd/AvahiBrowser.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace nolt::peer {

namespace {

constexpr auto kBrowseTimeout = std::chrono::seconds(30);

}  // namespace

// On success this sets the peer's route and answers with the address, port and interface; on
// failure the route keeps its earlier value.
void browse(Peer& peer, const std::vector<std::string>& words) {
    const std::optional<UUID> pairID = words.size() == 1 ? UUID::parse(words[0]) : std::nullopt;
    if (!pairID) return fail("browse needs a pair id.");
    std::mutex mutex;
    std::condition_variable seen;
    std::optional<DiscoveredService> computer;
    std::optional<DNSSDError> problem;
    // Declared after the mutex, the condition and the results, so it is destroyed before them, as
    // its callbacks refer to them.
    AvahiBrowser browser;
    auto offered = [&](const DiscoveredService& service) {
        const auto pair = service.txt.find("pair");
        // Ids are compared once parsed, not as text. An entry that does not parse gives no value
        // and so never equals the pair id.
        if (pair == service.txt.end() || UUID::parse(pair->second) != pairID) return;
        std::lock_guard lock(mutex);
        computer = service;
        seen.notify_all();
    };
    browser.found = offered;
    // The same handler serves changes, so a service whose entry matches only after an update is
    // found too.
    browser.changed = offered;
    // Only noted, without ending the wait: a match may still come, and the last problem is told if
    // none does.
    browser.unavailable = [&](const DNSSDError& error) {
        std::lock_guard lock(mutex);
        problem = error;
    };
    if (auto started = browser.browse(std::string(LocalTransport::serviceType)); !started)
        return fail(started.error().message());
    std::unique_lock lock(mutex);
    // The condition is checked before sleeping, so a match that came before this line is not
    // missed.
    if (!seen.wait_for(lock, kBrowseTimeout, [&] { return computer.has_value(); })) {
        lock.unlock();
        browser.stop();
        return fail(problem ? problem->message() : "No computer on the local network offers this pairing.");
    }
    const DiscoveredService found = *computer;
    // Released before stopping, because a callback still running may need the mutex.
    lock.unlock();
    browser.stop();
    peer.route = TLSConnection::Endpoint{found.address, found.port, found.interface};
    answer("found " + found.address + " " + std::to_string(found.port) + " " + found.interface);
}

}  // namespace nolt::peer
