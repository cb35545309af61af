/*
 * Sorts the call apps found in each poll into candidates and active calls, with one entry per app
 * kind. An app enters as a candidate, moves to the active calls once it has been seen long enough,
 * and leaves when it is missing: a candidate at once, a call after a grace time. The last-seen
 * times cover both groups, and events go out after all three maps are updated.
 */
#include "app/nudges/CallActivityMonitor.h"

#include <set>
#include <vector>

#include "app/nudges/CallApp.h"

namespace nolt {

namespace {

// Each app once, through the first of its clients and that client's first identity it knows.
std::map<CallAppKind, std::string> seenApps(const std::vector<CallAudioClient>& clients) {
    std::map<CallAppKind, std::string> seen;
    for (const CallAudioClient& client : clients) {
        for (const std::string& identity : client.identities) {
            if (const CallApp* app = CallApp::match(identity)) {
                seen.try_emplace(app->kind, identity);
                break;
            }
        }
    }
    return seen;
}

}  // namespace

void CallActivityMonitor::poll(Timestamp now) {
    const std::map<CallAppKind, std::string> seen = seenApps(source_.clientsUsingInput());
    std::vector<ActiveCall> started;
    for (const auto& [kind, identity] : seen) {
        lastSeen_[kind] = now;
        if (active_.contains(kind)) continue;
        // try_emplace keeps an existing candidate and its first time. With polls at 0, 3 and 6 s,
        // the app still waits at 3 and becomes a call at 6, with startedAt 0.
        const Candidate& candidate = candidates_.try_emplace(kind, Candidate{identity, now}).first->second;
        if (now - candidate.firstSeen < confirmSeconds) continue;
        ActiveCall call{
            .id = UUID::random(), .appKind = kind, .bundleID = candidate.identity, .startedAt = candidate.firstSeen};
        // The call has copied what it needs by now; this erase leaves the candidate reference
        // dangling.
        candidates_.erase(kind);
        active_.insert_or_assign(kind, call);
        started.push_back(std::move(call));
    }
    // Collected first, because erasing from a map while a range-for walks it would invalidate the
    // loop's iterator.
    std::set<CallAppKind> gone;
    for (const auto& [kind, candidate] : candidates_) {
        if (!seen.contains(kind)) gone.insert(kind);
    }
    for (const auto& [kind, call] : active_) {
        if (!seen.contains(kind)) gone.insert(kind);
    }
    std::vector<ActiveCall> ended;
    for (CallAppKind kind : gone) {
        const auto last = lastSeen_.find(kind);
        const double gap = last == lastSeen_.end() ? 0 : now - last->second;
        const auto call = active_.find(kind);
        if (call == active_.end()) {
            candidates_.erase(kind);
            lastSeen_.erase(kind);
        } else if (gap >= endSeconds) {
            ended.push_back(call->second);
            active_.erase(call);
            lastSeen_.erase(kind);
        }
    }
    // Reported once the maps are settled, so a callback reads the monitor's new state.
    for (const ActiveCall& call : started) {
        // Calling an empty std::function throws, so an unset callback is skipped. The lists hold
        // copies, so a callback may call reset() during the loop.
        if (callStarted) callStarted(call);
    }
    for (const ActiveCall& call : ended) {
        if (callEnded) callEnded(call, now);
    }
}

void CallActivityMonitor::reset() {
    active_.clear();
    candidates_.clear();
    lastSeen_.clear();
}

}  // namespace nolt
