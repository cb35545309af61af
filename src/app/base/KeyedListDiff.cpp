#include "app/base/KeyedListDiff.h"

#include <algorithm>
#include <cassert>

namespace nolt::KeyedListDiff {

namespace {

using Kind = KeyedListStep::Kind;

// Counts of occupied slots, with prefix sums in log time.
class SlotCounts {
public:
    explicit SlotCounts(std::size_t size) : tree_(size + 1, 0) {}
    void add(std::size_t slot, int delta) {
        for (std::size_t i = slot + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += delta;
    }
    // Occupied slots before `slot`.
    std::size_t before(std::size_t slot) const {
        long sum = 0;
        for (std::size_t i = slot; i > 0; i -= i & (~i + 1)) sum += tree_[i];
        return static_cast<std::size_t>(sum);
    }

private:
    std::vector<long> tree_;
};

// Marks, by target rank, the rows of a longest increasing run of `ranks`: those stay put.
std::vector<bool> rowsThatStay(const std::vector<std::size_t>& ranks) {
    std::vector<std::size_t> tails;  // tails[l]: index into ranks of the smallest tail of a run of l + 1
    std::vector<std::size_t> previous(ranks.size(), kGone);
    for (std::size_t k = 0; k < ranks.size(); ++k) {
        auto place = std::lower_bound(tails.begin(), tails.end(), ranks[k],
                                      [&](std::size_t tail, std::size_t rank) { return ranks[tail] < rank; });
        if (place != tails.begin()) previous[k] = *std::prev(place);
        if (place == tails.end()) {
            tails.push_back(k);
        } else {
            *place = k;
        }
    }
    std::vector<bool> stays(ranks.size(), false);
    for (std::size_t k = tails.empty() ? kGone : tails.back(); k != kGone; k = previous[k]) stays[ranks[k]] = true;
    return stays;
}

// The kept rows stand in old order; ranks[k] is where the k-th of them must end up. Rows that
// stay are anchors; every other row moves to just after the row ranked before it, in rank
// order. So the final order is known in advance: the slots below give each row its place
// before (its old one) and after (just behind its anchor and the rows ranked between), and
// counting occupied slots gives the indices of each move as the list stands.
void appendMoves(const std::vector<std::size_t>& ranks, std::vector<KeyedListStep>& out) {
    const std::size_t count = ranks.size();
    std::vector<bool> stays = rowsThatStay(ranks);
    std::vector<std::size_t> positionOfRank(count);
    for (std::size_t k = 0; k < count; ++k) positionOfRank[ranks[k]] = k;

    std::vector<std::size_t> oldSlot(count), newSlot(count, kGone);
    std::size_t slots = 0;
    auto placeMoversFrom = [&](std::size_t rank) {
        for (; rank < count && !stays[rank]; ++rank) newSlot[rank] = slots++;
    };
    placeMoversFrom(0);
    for (std::size_t k = 0; k < count; ++k) {
        oldSlot[k] = slots++;
        if (stays[ranks[k]]) placeMoversFrom(ranks[k] + 1);
    }

    SlotCounts occupied(slots);
    for (std::size_t k = 0; k < count; ++k) occupied.add(oldSlot[k], 1);
    for (std::size_t rank = 0; rank < count; ++rank) {
        if (stays[rank]) continue;
        std::size_t slot = oldSlot[positionOfRank[rank]];
        std::size_t from = occupied.before(slot);
        occupied.add(slot, -1);
        std::size_t to = occupied.before(newSlot[rank]);
        occupied.add(newSlot[rank], 1);
        if (from != to) out.push_back({Kind::move, from, 1, to});
    }
}

// Appends a step of `kind` for every run of indices where `in` holds, front to back.
template <class In>
void appendRuns(Kind kind, std::size_t size, In in, std::vector<KeyedListStep>& out) {
    for (std::size_t j = 0; j < size;) {
        if (!in(j)) {
            ++j;
            continue;
        }
        std::size_t first = j;
        while (j < size && in(j)) ++j;
        out.push_back({kind, first, j - first, 0});
    }
}

}  // namespace

std::vector<KeyedListStep> steps(std::span<const std::size_t> oldToNew, std::size_t newCount,
                                 const std::vector<bool>& changed) {
    assert(changed.size() == newCount);
    std::vector<KeyedListStep> out;

    // Removals from the end backwards, so that the indices of the earlier runs still hold.
    for (std::size_t i = oldToNew.size(); i > 0;) {
        if (oldToNew[i - 1] != kGone) {
            --i;
            continue;
        }
        std::size_t end = i;
        while (i > 0 && oldToNew[i - 1] == kGone) --i;
        out.push_back({Kind::remove, i, end - i, 0});
    }

    std::vector<bool> kept(newCount, false);
    for (std::size_t target : oldToNew) {
        if (target != kGone) kept[target] = true;
    }
    std::vector<std::size_t> rankOfNew(newCount, kGone);
    std::size_t keptCount = 0;
    for (std::size_t j = 0; j < newCount; ++j) {
        if (kept[j]) rankOfNew[j] = keptCount++;
    }
    std::vector<std::size_t> ranks;
    ranks.reserve(keptCount);
    for (std::size_t target : oldToNew) {
        if (target != kGone) ranks.push_back(rankOfNew[target]);
    }
    if (!std::is_sorted(ranks.begin(), ranks.end())) {
        std::vector<KeyedListStep> moves;
        appendMoves(ranks, moves);
        if (moves.size() > kMaxMoves) {
            out.push_back({Kind::reorder, 0, keptCount, 0});
        } else {
            out.insert(out.end(), moves.begin(), moves.end());
        }
    }

    appendRuns(
        Kind::insert, newCount, [&](std::size_t j) { return !kept[j]; }, out);
    std::vector<KeyedListStep> changes;
    appendRuns(
        Kind::change, newCount, [&](std::size_t j) { return kept[j] && changed[j]; }, changes);
    if (changes.size() > kMaxChangeRuns) {
        const std::size_t first = changes.front().first;
        out.push_back({Kind::change, first, changes.back().first + changes.back().count - first, 0});
    } else {
        out.insert(out.end(), changes.begin(), changes.end());
    }
    return out;
}

}  // namespace nolt::KeyedListDiff
