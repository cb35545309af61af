// What the DNS-SD tests share: a record of what an advertiser or browser reported (filled on
// its own thread, read by the test with a time-out), and the other side of the namespace pair
// (tests/support/services/network-pair.sh) driven through its helpers.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/process/ChildProcess.h"
#include "platform/dnssd/ServiceAdvertiser.h"
#include "platform/dnssd/ServiceBrowser.h"

namespace nolt::test {

template <typename Event>
class Reports {
public:
    void add(Event event) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
        arrived_.notify_all();
    }
    // Waits up to `seconds` for a report that `matches`.
    bool waitFor(const std::function<bool(const Event&)>& matches, int seconds = 20) {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, std::chrono::seconds(seconds), [&] {
            for (const Event& event : events_)
                if (matches(event)) return true;
            return false;
        });
    }
    std::vector<Event> all() {
        std::lock_guard lock(mutex_);
        return events_;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        events_.clear();
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<Event> events_;
};

struct BrowserReport {
    enum class Kind { found, changed, lost, unavailable } kind;
    DiscoveredService service;
    DNSSDError error;
};

inline void record(ServiceAdvertiser& advertiser, Reports<ServiceAdvertiser::Status>& reports) {
    advertiser.statusChanged = [&reports](const ServiceAdvertiser::Status& status) { reports.add(status); };
}

inline void record(ServiceBrowser& browser, Reports<BrowserReport>& reports) {
    using Kind = BrowserReport::Kind;
    browser.found = [&reports](const DiscoveredService& s) { reports.add({Kind::found, s, {}}); };
    browser.changed = [&reports](const DiscoveredService& s) { reports.add({Kind::changed, s, {}}); };
    browser.lost = [&reports](const DiscoveredService& s) { reports.add({Kind::lost, s, {}}); };
    browser.unavailable = [&reports](const DNSSDError& e) { reports.add({Kind::unavailable, {}, e}); };
}

inline std::string pairHelper(const std::string& name) {
    const char* pair = std::getenv("NETWORK_PAIR");
    return std::string(pair == nullptr ? "/nonexistent" : pair) + "/" + name;
}

// A command run inside side `side` of the pair, with that side's system bus.
inline ChildProcess onSide(const std::string& side, std::vector<std::string> command) {
    command.insert(command.begin(), side);
    return ChildProcess::spawn({.program = pairHelper("in"), .arguments = std::move(command), .ownProcessGroup = true})
        .value();
}

// Runs a command on a side to its end and gives its standard output.
inline std::string outputOnSide(const std::string& side, std::vector<std::string> command) {
    ChildProcess child = onSide(side, std::move(command));
    child.closeInput();
    std::string output = child.readAllOutput(std::chrono::seconds(30)).value_or("");
    (void)child.wait(std::chrono::seconds(30));
    return output;
}

// Stops or starts a side's avahi-daemon, waiting until it has gone or serves.
inline bool avahiOnSide(const std::string& side, const std::string& action) {
    ChildProcess child = ChildProcess::spawn({.program = pairHelper("avahi"), .arguments = {side, action}}).value();
    child.closeInput();
    auto ended = child.wait(std::chrono::seconds(30));
    return ended && ended->succeeded();
}

}  // namespace nolt::test
