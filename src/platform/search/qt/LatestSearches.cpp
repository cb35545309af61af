#include "platform/search/qt/LatestSearches.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace nolt {

LatestSearches::~LatestSearches() {
    // Their answers are still sent; nobody waits for the searches to end.
    for (std::stop_source& stop : *latest_) stop.request_stop();
}

LatestSearches::Later LatestSearches::later() {
    setDelayedReply(true);
    const QDBusMessage call = message();
    const QString caller = call.service();
    std::stop_source& latest = (*latest_)[caller];
    latest.request_stop();
    latest = std::stop_source();
    std::stop_token stop = latest.get_token();
    auto reply = [latest = std::weak_ptr(latest_), connection = connection(), call, caller,
                  stop](const QVariant& answer) {
        connection.send(call.createReply(answer));
        // Forgotten unless a newer call of the caller took its place.
        const std::shared_ptr<QHash<QString, std::stop_source>> open = latest.lock();
        if (!open) return;
        const auto found = open->find(caller);
        if (found != open->end() && found->get_token() == stop) open->erase(found);
    };
    return Later{std::move(stop), std::move(reply)};
}

}  // namespace nolt
