/*
 * Keeps the handlers in a map that the watch owns and each observation refers to only weakly, so
 * an observation that outlives the watch finds nothing to erase. Ids only grow, so the map's order
 * is the order of adding.
 */
#include "platform/session/SleepWatch.h"

#include <utility>
#include <vector>

namespace nolt {

SleepWatch::Observation::Observation(Observation&& other) noexcept
    : handlers_(std::exchange(other.handlers_, {})), id_(std::exchange(other.id_, 0)) {}

SleepWatch::Observation& SleepWatch::Observation::operator=(Observation&& other) noexcept {
    if (this != &other) {
        reset();
        handlers_ = std::exchange(other.handlers_, {});
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void SleepWatch::Observation::reset() {
    // Emptying handlers_ first makes a second reset() do nothing.
    if (const auto handlers = std::exchange(handlers_, {}).lock()) handlers->erase(id_);
    id_ = 0;
}

SleepWatch::Observation SleepWatch::observe(Handler handler) {
    const std::uint64_t id = nextID_++;
    handlers_->emplace(id, std::move(handler));
    return Observation(handlers_, id);
}

void SleepWatch::announce(bool sleeping) {
    // Kept alive for the whole round, and each handler looked up again before it is called.
    const std::shared_ptr<std::map<std::uint64_t, Handler>> handlers = handlers_;
    // The ids are copied because handlers may add or erase entries during the round; one added
    // meanwhile first hears the next change.
    std::vector<std::uint64_t> ids;
    for (const auto& [id, handler] : *handlers) ids.push_back(id);
    for (const std::uint64_t id : ids) {
        const auto found = handlers->find(id);
        if (found == handlers->end()) continue;
        // A copy, since a handler that ends its own observation erases the stored one while it
        // runs.
        const Handler handler = found->second;
        if (handler) handler(sleeping);
    }
}

}  // namespace nolt
