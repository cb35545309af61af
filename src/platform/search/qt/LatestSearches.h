// The object a search adaptor is exported on (QtDBus tells it which call it delivers), which
// answers the desktop search's calls later, once their search is done, and keeps only each
// caller's latest search going: the shell asks anew at every keystroke and reads only the
// answer to its latest question, so a caller's newer call stops the search of its older one
// (which is then answered with what that search gave, most often nothing). Callers are told
// apart by their unique bus names, so two searches of the desktop never stop each other.
//
// Main thread: made, asked and answered where QtDBus delivers the calls.
#pragma once

#include <QDBusContext>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <stop_token>

namespace nolt {

class LatestSearches final : public QObject, public QDBusContext {
    Q_OBJECT

public:
    struct Later {
        // Requested once the same caller calls again, or these searches go.
        std::stop_token stop;
        // Sends the answer to the call; once.
        std::function<void(const QVariant& answer)> reply;
    };

    LatestSearches() = default;
    ~LatestSearches() override;
    LatestSearches(const LatestSearches&) = delete;
    LatestSearches& operator=(const LatestSearches&) = delete;

    // The call being delivered now is answered later, through the returned reply.
    Later later();

private:
    // The stop of each caller's unanswered latest call. Shared with the replies, which may
    // come after the adaptor that made them is gone.
    std::shared_ptr<QHash<QString, std::stop_source>> latest_ = std::make_shared<QHash<QString, std::stop_source>>();
};

}  // namespace nolt
