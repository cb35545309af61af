// The statement review's state while its sheet is open: the decisions and then the actions of a
// meeting's AI notes that are neither confirmed nor marked not supported, the outcome the person
// gave each, the position under review, and the plain notes left out until asked for. Keys are
// re-pointed after the notes change, so an item stays with its statement when rewording,
// marking or removing another one renumbers statements of the same wording. Never stored.
//
// A plain value; main thread (any thread may use its own copy).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/model/EvidenceClaim.h"

namespace nolt {

class ClaimReviewQueue {
public:
    struct NotSupported {
        bool removed = false;
        bool operator==(const NotSupported&) const = default;
    };
    struct Confirmed {
        bool operator==(const Confirmed&) const = default;
    };
    struct Skipped {
        bool operator==(const Skipped&) const = default;
    };
    using Outcome = std::variant<NotSupported, Confirmed, Skipped>;

    struct Item {
        std::string claimKey;
        EvidenceClaim::Kind kind = EvidenceClaim::Kind::note;
        std::string text;
        std::optional<Outcome> outcome;
        bool edited = false;
        bool operator==(const Item&) const = default;
    };

    struct Summary {
        int confirmed = 0;
        int edited = 0;
        int notSupported = 0;
        int skipped = 0;
        bool operator==(const Summary&) const = default;
    };

    using IsConfirmed = std::function<bool(const EvidenceClaim&)>;

    ClaimReviewQueue() = default;
    ClaimReviewQueue(const std::vector<EvidenceClaim>& claims, const IsConfirmed& isConfirmed);

    std::vector<Item> items;
    std::size_t position = 0;
    std::size_t remainingNoteCount = 0;

    bool complete() const { return position >= items.size(); }
    const Item* current() const { return complete() ? nullptr : &items[position]; }

    // Queues the open notes not queued yet, in note order.
    void addNotes(const std::vector<EvidenceClaim>& claims, const IsConfirmed& isConfirmed);
    // The current statement now reads `newText` under `newKey`.
    void edit(std::string newKey, std::string newText);
    // Gives the current item its outcome and moves on; nothing at the end.
    void record(Outcome outcome);
    // One item back, never before the first.
    void goBack();
    // Points the items at the keys the same statements have in `claims` (the current notes).
    void resolveKeys(const std::vector<EvidenceClaim>& claims);
    Summary summary() const;

    bool operator==(const ClaimReviewQueue&) const = default;
};

}  // namespace nolt
