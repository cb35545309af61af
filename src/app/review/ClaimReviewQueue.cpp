/*
 * Walks a person through the open statements of a meeting's notes and keeps what they decided. The
 * constructor fills the items, record() sets an outcome and advances, and goBack() returns without
 * erasing anything. The position equals the number of items when the review is complete, and
 * edit() and record() then do nothing. addNotes() appends, so a completed review goes on with the
 * first added note. After the notes change, resolveKeys() matches items to statements again by
 * wording and order.
 */
#include "app/review/ClaimReviewQueue.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "core/notes/NoteDocument.h"

namespace nolt {

namespace {

bool open(const EvidenceClaim& claim, const ClaimReviewQueue::IsConfirmed& isConfirmed) {
    return !NoteDocument::isFlagged(claim) && !isConfirmed(claim);
}

ClaimReviewQueue::Item itemOf(const EvidenceClaim& claim) {
    return {.claimKey = claim.key, .kind = claim.kind, .text = claim.text, .outcome = std::nullopt, .edited = false};
}

// The wording part of a key and the number that tells repeats of it apart.
std::pair<std::string_view, long> baseAndOccurrence(std::string_view key) {
    // The last bar splits the key, so the wording may hold bars itself: "a|b|2" gives "a|b" and 2.
    const std::size_t bar = key.rfind('|');
    if (bar == std::string_view::npos) return {key, 0};
    const std::string_view tail = key.substr(bar + 1);
    long occurrence = 0;
    const auto [end, error] = std::from_chars(tail.data(), tail.data() + tail.size(), occurrence);
    // The tail must be a number to its end. For "2nd" parsing stops at the "n", so the occurrence
    // becomes 0, though the base is still cut at the bar.
    if (error != std::errc() || end != tail.data() + tail.size()) occurrence = 0;
    return {key.substr(0, bar), occurrence};
}

}  // namespace

ClaimReviewQueue::ClaimReviewQueue(const std::vector<EvidenceClaim>& claims, const IsConfirmed& isConfirmed) {
    // One pass over the claims for each kind puts all decisions before all actions, each in the
    // order of the claims.
    for (EvidenceClaim::Kind kind : {EvidenceClaim::Kind::decision, EvidenceClaim::Kind::action}) {
        for (const EvidenceClaim& claim : claims) {
            if (claim.kind == kind && open(claim, isConfirmed)) items.push_back(itemOf(claim));
        }
    }
    remainingNoteCount = static_cast<std::size_t>(std::ranges::count_if(claims, [&](const EvidenceClaim& claim) {
        return claim.kind == EvidenceClaim::Kind::note && open(claim, isConfirmed);
    }));
}

void ClaimReviewQueue::addNotes(const std::vector<EvidenceClaim>& claims, const IsConfirmed& isConfirmed) {
    std::set<std::string> queued;
    for (const Item& item : items) queued.insert(item.claimKey);
    for (const EvidenceClaim& claim : claims) {
        // insert() comes last, so only open notes enter the set; its second value is false for a
        // key already queued, which also drops repeats within the claims.
        if (claim.kind == EvidenceClaim::Kind::note && open(claim, isConfirmed) && queued.insert(claim.key).second) {
            items.push_back(itemOf(claim));
        }
    }
    remainingNoteCount = 0;
}

void ClaimReviewQueue::edit(std::string newKey, std::string newText) {
    if (complete()) return;
    Item& item = items[position];
    item.claimKey = std::move(newKey);
    item.text = std::move(newText);
    item.edited = true;
}

void ClaimReviewQueue::record(Outcome outcome) {
    if (complete()) return;
    // After goBack() the item still has its earlier outcome, and this replaces it.
    items[position].outcome = std::move(outcome);
    ++position;
}

void ClaimReviewQueue::goBack() {
    if (position > 0) --position;
}

void ClaimReviewQueue::resolveKeys(const std::vector<EvidenceClaim>& claims) {
    std::map<std::string_view, std::vector<std::string_view>> keysByBase;
    // The map holds views into the claims' keys, so it may not outlive them; the keys of one
    // wording stay in claim order.
    for (const EvidenceClaim& claim : claims) keysByBase[baseAndOccurrence(claim.key).first].push_back(claim.key);
    std::map<std::string, std::vector<std::pair<long, Item*>>> itemsByBase;
    for (Item& item : items) {
        const NotSupported* notSupported = item.outcome ? std::get_if<NotSupported>(&*item.outcome) : nullptr;
        // A removed statement has no key in the new notes; kept in the group, it would take the
        // key of another statement.
        if (notSupported && notSupported->removed) continue;
        const auto [base, occurrence] = baseAndOccurrence(item.claimKey);
        itemsByBase[std::string(base)].emplace_back(occurrence, &item);
    }
    for (auto& [base, group] : itemsByBase) {
        std::ranges::stable_sort(group, {}, &std::pair<long, Item*>::first);
        const auto found = keysByBase.find(base);
        // When no claim has this wording any more, the items keep their old keys.
        if (found == keysByBase.end()) continue;
        const std::vector<std::string_view>& keys = found->second;
        // Pairs by rank, not by number: if items "a|0" and "a|2" meet the current keys "a|0" and
        // "a|1", the second becomes "a|1". Items beyond the last key keep theirs.
        for (std::size_t index = 0; index < group.size() && index < keys.size(); ++index) {
            group[index].second->claimKey = std::string(keys[index]);
        }
    }
}

ClaimReviewQueue::Summary ClaimReviewQueue::summary() const {
    Summary counts;
    for (const Item& item : items) {
        // Edits count apart from outcomes, so an edited and confirmed item adds to both, and an
        // edited item without an outcome still counts here.
        if (item.edited) ++counts.edited;
        if (!item.outcome) continue;
        std::visit(
            [&counts](const auto& outcome) {
                using Kind = std::decay_t<decltype(outcome)>;
                if constexpr (std::is_same_v<Kind, NotSupported>) ++counts.notSupported;
                if constexpr (std::is_same_v<Kind, Confirmed>) ++counts.confirmed;
                if constexpr (std::is_same_v<Kind, Skipped>) ++counts.skipped;
            },
            *item.outcome);
    }
    return counts;
}

}  // namespace nolt
