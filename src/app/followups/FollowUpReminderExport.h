// Copies one reviewed follow-up to the task back-end at most once per library and computer.
// `add` validates the payload, refreshes the receipts, refuses a token already busy or a source
// no longer current, then authorizes, looks for an existing task carrying the action's link
// (adopting a single one, refusing several) and creates one only when neither a receipt nor a
// task exists; after each wait it re-checks cancellation, currency and the receipts. Receipts
// never shrink; at 4,096 neither a new task nor an adopted one is recorded (receiptLimitReached),
// so the file never exceeds the limit.
//
// Threads: the main thread; `add` suspends while the provider works. One per library folder.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "app/base/Published.h"
#include "app/followups/FollowUpReminderProvider.h"
#include "app/followups/FollowUpReminderReceipts.h"
#include "core/base/Timestamp.h"

namespace nolt {

class FollowUpReminderExport {
public:
    struct Result {
        bool created = false;
        std::string listName;
        bool receiptWarning = false;

        // "Added to …" or "Already in …", with the receipt warning when it applies.
        std::string message() const;
        bool operator==(const Result&) const = default;
    };
    using Outcome = std::expected<Result, FollowUpReminderFailure>;

    FollowUpReminderExport(std::unique_ptr<FollowUpReminderProvider> provider, FollowUpReminderReceipts receipts,
                           std::function<Timestamp()> now);

    Task<Outcome> add(FollowUpReminderPayload payload, std::function<bool()> stillCurrent);
    bool hasReceipt(const FollowUpReminderPayload& payload) const { return receipts_.find(payload.token) != nullptr; }

    // Tokens with an attempt in progress, and a count raised at every save of the receipts.
    const Published<std::set<std::string>>& busyTokens() const { return busyTokens_; }
    const Published<int>& receiptRevision() const { return receiptRevision_; }

private:
    Task<Outcome> attempt(const FollowUpReminderPayload& payload, const std::function<bool()>& stillCurrent);
    Task<std::optional<FollowUpReminderFailure>> recheck(const std::function<bool()>& stillCurrent);
    Outcome record(const std::string& token, FollowUpReminderReceipts::Receipt receipt, bool created);
    void setBusy(const std::string& token, bool busy);

    std::unique_ptr<FollowUpReminderProvider> provider_;
    FollowUpReminderReceipts receipts_;
    std::function<Timestamp()> now_;
    Published<std::set<std::string>> busyTokens_{std::set<std::string>{}};
    Published<int> receiptRevision_{0};
};

}  // namespace nolt
