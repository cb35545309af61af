/*
 * Runs a copy attempt as a chain of coroutines: `add` makes the immediate checks and holds the
 * token busy, `attempt` talks to the provider, and `record` writes the receipt. Attempts for
 * different tokens share `receipts_` and can interleave at each wait, so `recheck` follows both
 * authorization and lookup, and the receipt is looked up again afterwards. No check stands between
 * a successful `create` and its receipt.
 */
#include "app/followups/FollowUpReminderExport.h"

#include "core/text/OutsideText.h"

#include "core/async/Awaitables.h"

namespace nolt {

namespace {

FollowUpReminderFailure failure(FollowUpReminderError error) { return FollowUpReminderFailure{.error = error}; }

}  // namespace

std::string FollowUpReminderExport::Result::message() const {
    std::string text = created ? "Added to " + OutsideText::isolated(listName) +
                                     " in your task folder. Its copy stays separate from Nolt."
                               : "Already in " + OutsideText::isolated(listName) +
                                     " in your task folder. Nolt left the existing copy and any edits there unchanged.";
    // The promise holds because the lookup by source link runs even when there is no receipt.
    if (receiptWarning)
        text += " Nolt could not save the local receipt; the next attempt will check for the existing copy.";
    return text;
}

FollowUpReminderExport::FollowUpReminderExport(std::unique_ptr<FollowUpReminderProvider> provider,
                                               FollowUpReminderReceipts receipts, std::function<Timestamp()> now)
    : provider_(std::move(provider)), receipts_(std::move(receipts)), now_(std::move(now)) {
    // A file that does not read now is reported by the next add.
    (void)receipts_.refresh();
}

void FollowUpReminderExport::setBusy(const std::string& token, bool busy) {
    // Changes a copy and publishes the whole set, since the published value is replaced rather
    // than edited in place.
    std::set<std::string> tokens = busyTokens_.get();
    if (busy) {
        tokens.insert(token);
    } else {
        tokens.erase(token);
    }
    busyTokens_.set(std::move(tokens));
}

// Takes both arguments by value: they live in this coroutine's frame while `attempt` and `recheck`
// hold references to them across waits.
Task<FollowUpReminderExport::Outcome> FollowUpReminderExport::add(FollowUpReminderPayload payload,
                                                                  std::function<bool()> stillCurrent) {
    if (!payload.isValid()) co_return std::unexpected(failure(FollowUpReminderError::invalidDetails));
    if (!receipts_.refresh()) co_return std::unexpected(failure(FollowUpReminderError::unreadableReceipts));
    // Nothing is awaited between this test and `setBusy`, so on the main thread two calls for one
    // token cannot both get through.
    if (busyTokens_.get().contains(payload.token)) co_return std::unexpected(failure(FollowUpReminderError::busy));
    if (!stillCurrent()) co_return std::unexpected(failure(FollowUpReminderError::staleSource));
    setBusy(payload.token, true);
    Outcome outcome = co_await attempt(payload, stillCurrent);
    // Refusals in `attempt` come back as an `Outcome`, so the token is released after them as well
    // as after success.
    setBusy(payload.token, false);
    co_return outcome;
}

// Returns the reason to stop, or none to go on. It also reloads the receipts, so a pointer from an
// earlier `receipts_.find` must not be used after it.
Task<std::optional<FollowUpReminderFailure>> FollowUpReminderExport::recheck(
    const std::function<bool()>& stillCurrent) {
    const bool stopped = co_await cancelled();
    if (stopped) co_return failure(FollowUpReminderError::cancelled);
    if (!stillCurrent()) co_return failure(FollowUpReminderError::staleSource);
    if (!receipts_.refresh()) co_return failure(FollowUpReminderError::unreadableReceipts);
    co_return std::nullopt;
}

Task<FollowUpReminderExport::Outcome> FollowUpReminderExport::attempt(const FollowUpReminderPayload& payload,
                                                                      const std::function<bool()>& stillCurrent) {
    const bool stopped = co_await cancelled();
    if (stopped) co_return std::unexpected(failure(FollowUpReminderError::cancelled));
    FollowUpReminderProvider::Outcome<void> authorized = co_await provider_->authorize();
    if (!authorized) co_return std::unexpected(authorized.error());
    std::optional<FollowUpReminderFailure> changed = co_await recheck(stillCurrent);
    if (changed) co_return std::unexpected(*changed);

    const FollowUpReminderReceipts::Receipt* prior = receipts_.find(payload.token);
    // Kept as a plain flag, and the identifier as a copy, because `prior` is not to be relied on
    // after the coming wait.
    const bool hadReceipt = prior != nullptr;
    std::optional<std::string> preferred = prior ? std::optional(prior->identifier) : std::nullopt;
    FollowUpReminderProvider::Outcome<std::optional<FollowUpReminderSnapshot>> found =
        co_await provider_->find(payload.sourceURL, std::move(preferred));
    if (!found) co_return std::unexpected(found.error());
    changed = co_await recheck(stillCurrent);
    if (changed) co_return std::unexpected(*changed);

    const FollowUpReminderReceipts::Receipt* stored = receipts_.find(payload.token);
    // With 4,095 receipts one more still fits; at 4,096 only a token that already has a receipt
    // can be recorded.
    const bool atLimit = receipts_.receipts().size() >= FollowUpReminderReceipts::maxReceipts;
    if (*found) {
        const FollowUpReminderSnapshot& task = **found;
        // Checks the provider's answer: a task whose link is missing or names another action is
        // treated as a failed lookup, not adopted.
        if (!FollowUpReminderLink::refersToSameAction(task.sourceURL, payload.sourceURL)) {
            co_return std::unexpected(failure(FollowUpReminderError::lookupFailed));
        }
        // Adopting under a new token at the limit would make the file unreadable next time.
        if (!stored && atLimit) co_return std::unexpected(failure(FollowUpReminderError::receiptLimitReached));
        // A known receipt keeps its hash, export time and unknown fields, and takes only the
        // identifier and list name from the task found. A task adopted without a receipt gets no
        // hash, because its content was not written from this payload.
        FollowUpReminderReceipts::Receipt receipt{.identifier = task.identifier,
                                                  .listName = task.listName,
                                                  .payloadSHA256 = stored ? stored->payloadSHA256 : std::nullopt,
                                                  .exportedAt = stored ? stored->exportedAt : now_(),
                                                  .unknownFields = stored ? stored->unknownFields : UnknownFields{}};
        co_return record(payload.token, std::move(receipt), false);
    }
    // A receipt seen before or after the lookup is enough to bar a new task, since the earlier
    // copy may have been deleted or lost its link.
    if (hadReceipt || stored) co_return std::unexpected(failure(FollowUpReminderError::previouslyAddedUnavailable));
    if (atLimit) co_return std::unexpected(failure(FollowUpReminderError::receiptLimitReached));
    FollowUpReminderProvider::Outcome<FollowUpReminderSnapshot> created = co_await provider_->create(payload);
    if (!created) co_return std::unexpected(created.error());
    // From here the task exists, so neither cancellation nor a changed source may keep the receipt
    // from being written.
    co_return record(payload.token,
                     {.identifier = created->identifier,
                      .listName = created->listName,
                      .payloadSHA256 = payload.sha256(),
                      .exportedAt = now_(),
                      .unknownFields = {}},
                     true);
}

// Puts the receipt in memory before saving, so `hasReceipt` is true even when the file cannot be
// written. A failed save becomes a warning rather than an error because the task is already in the
// folder.
FollowUpReminderExport::Outcome FollowUpReminderExport::record(const std::string& token,
                                                               FollowUpReminderReceipts::Receipt receipt,
                                                               bool created) {
    std::string listName = receipt.listName;
    receipts_.store(token, std::move(receipt));
    receiptRevision_.set(receiptRevision_.get() + 1);
    const bool saved = receipts_.save();
    return Result{.created = created, .listName = std::move(listName), .receiptWarning = !saved};
}

}  // namespace nolt
