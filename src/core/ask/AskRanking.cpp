/*
 * Orders evidence in two ways and gathers it by meeting. instantOrder() compares strict levels,
 * where a later level counts only when the earlier ones tie; writtenOrder() adds relevance,
 * recency and weighted coverage into one number. Both compute a key for each item first and pass
 * items and keys to sortedBy(). grouped() keeps the order it receives, so items should be ranked
 * before they are grouped.
 */
#include "core/ask/AskRanking.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <unordered_map>

namespace nolt::AskRanking {

namespace {

constexpr double kScoreShare = 0.02;
constexpr double kSecondsPerDay = 86'400;
constexpr double kRecencyBonus = 0.3;
constexpr double kRecencyDecayDays = 60;
constexpr double kTieTolerance = 1e-9;

// Lower places come first. Items without a state, such as passages, stand between confirmed and
// unverified statements.
int statePlace(const AskEvidence& item) {
    if (!item.state) {
        return 1;
    }
    switch (item.state->value()) {
        case VerificationState::confirmed: return 0;
        case VerificationState::unverified: return 2;
        case VerificationState::flaggedNotSupported: return 3;
    }
    return 2;
}

// Items with a precomputed sort key, so coverage is measured once per item, not per comparison.
template <class Key>
std::vector<AskEvidence> sortedBy(std::vector<AskEvidence> items, const std::vector<Key>& keys,
                                  bool (*before)(const Key&, const Key&)) {
    // Sorts indexes instead of items, since keys[i] belongs to items[i] and both must keep their
    // places until the order is known.
    std::vector<std::size_t> order(items.size());
    for (std::size_t index = 0; index < order.size(); ++index) {
        order[index] = index;
    }
    // Stable, so items with equal keys keep the order they came in.
    std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) { return before(keys[a], keys[b]); });
    std::vector<AskEvidence> sorted;
    sorted.reserve(items.size());
    for (const std::size_t index : order) {
        sorted.push_back(std::move(items[index]));
    }
    return sorted;
}

// Compared from top to bottom: place, coverage, newer date, higher score. A confirmed statement
// thus precedes an unverified one even if it covers the topic poorly.
struct InstantKey {
    int place;
    bool wellCovered;
    Timestamp date;
    double score;
};

bool instantBefore(const InstantKey& a, const InstantKey& b) {
    if (a.place != b.place) {
        return a.place < b.place;
    }
    if (a.wellCovered != b.wellCovered) {
        return a.wellCovered;
    }
    if (a.date != b.date) {
        return a.date > b.date;
    }
    return a.score > b.score;
}

struct WrittenKey {
    double blended;
    Timestamp date;
};

bool writtenBefore(const WrittenKey& a, const WrittenKey& b) {
    if (std::abs(a.blended - b.blended) > kTieTolerance) {
        return a.blended > b.blended;
    }
    return a.date > b.date;
}

}  // namespace

std::vector<AskEvidence> instantOrder(std::vector<AskEvidence> items, const AskQuery& query) {
    std::vector<InstantKey> keys;
    keys.reserve(items.size());
    for (const AskEvidence& item : items) {
        // Coverage counts only as reached or not reached here; how far it exceeds the threshold
        // makes no difference.
        keys.push_back({statePlace(item), query.coverage(item.text) >= goodCoverage, item.meetingDate, item.score});
    }
    return sortedBy(std::move(items), keys, instantBefore);
}

std::vector<AskEvidence> writtenOrder(std::vector<AskEvidence> items, const AskQuery& query, Timestamp now) {
    double maximum = 0;
    bool first = true;
    for (const AskEvidence& item : items) {
        // Starts from the first item's score rather than 0, so the result is a real score even
        // when all are negative.
        maximum = first ? item.score : std::max(maximum, item.score);
        first = false;
    }
    std::vector<WrittenKey> keys;
    keys.reserve(items.size());
    for (const AskEvidence& item : items) {
        // The best score adds 0.02 at most, and the test avoids dividing by zero when no score is
        // positive.
        const double scorePart = maximum > 0 ? item.score / maximum * kScoreShare : 0;
        const double age = (now - item.meetingDate) / kSecondsPerDay;
        // The bonus falls from 0.3 today to about 0.11 after 60 days. A meeting dated after now
        // gets the full 0.3, not more.
        const double recencyPart = age >= 0 ? kRecencyBonus * std::exp(-age / kRecencyDecayDays) : kRecencyBonus;
        // Covering half the topic already earns the full weight. A confirmed decision that does
        // so, 60 days old and with the top score, reaches about 0.02 + 0.11 + 3.0 = 3.13; an
        // unverified one from today reaches 1.32.
        const double coveragePart = std::min(2 * query.coverage(item.text), 1.0) * weight(item);
        keys.push_back({scorePart + (recencyPart + coveragePart), item.meetingDate});
    }
    return sortedBy(std::move(items), keys, writtenBefore);
}

// Confirmation matters for statements only. Without it, even a flagged statement weighs 1.0, less
// than a passage or a rough note.
double weight(const AskEvidence& item) {
    const bool confirmed = item.isConfirmed();
    switch (item.kind.value()) {
        case AskEvidence::Kind::decision: return confirmed ? 3.0 : 1.0;
        case AskEvidence::Kind::action: return confirmed ? 2.4 : 1.0;
        case AskEvidence::Kind::note: return confirmed ? 2.0 : 1.0;
        case AskEvidence::Kind::passage: return 1.5;
        case AskEvidence::Kind::roughNote: return 1.2;
        case AskEvidence::Kind::attachment: return 0.8;
    }
    return 1.0;
}

std::vector<AskMeetingGroup> grouped(std::span<const AskEvidence> items, long long perMeeting) {
    std::vector<AskMeetingGroup> groups;
    // Maps a meeting to its index in groups; a pointer would dangle when push_back reallocates.
    std::unordered_map<UUID, std::size_t> places;
    for (const AskEvidence& item : items) {
        auto [place, added] = places.try_emplace(item.meetingID, groups.size());
        if (added) {
            groups.push_back({item.meetingID, item.meetingTitle, item.meetingDate, item.templateKey, item.isDemo, {}});
        }
        AskMeetingGroup& group = groups[place->second];
        // Items past the limit are dropped, but the group already exists, so a limit of 0 gives
        // groups without items. The cast keeps the comparison signed, so a negative limit acts
        // like 0.
        if (static_cast<long long>(group.items.size()) < perMeeting) {
            group.items.push_back(item);
        }
    }
    return groups;
}

}  // namespace nolt::AskRanking
