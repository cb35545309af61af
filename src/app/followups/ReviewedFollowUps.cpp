/*
 * Turns the meetings' notes into a list of confirmed actions in two steps: candidates() sorts,
 * parses and filters without asking about recordings, then confirmedOf() finds each one's
 * confirming passage and drops repeats. items() runs both. setCompleted() and current() take an
 * item that may be out of date, look its meeting up again in the store and repeat the checks
 * before they write or answer. ActionCache saves parsing between calls, but candidates() prunes it
 * at the end, so a cache pays off when it serves the same list of meetings each time.
 */
#include "app/followups/ReviewedFollowUps.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory_resource>
#include <unordered_set>
#include <utility>

#include "app/store/MeetingStore.h"
#include "core/notes/EvidenceReview.h"
#include "core/notes/NoteDocument.h"
#include "core/notes/NoteEvidence.h"
#include "core/text/AudioTimeText.h"
#include "core/text/TextFolding.h"
#include "core/text/Whitespace.h"
#include "core/transcript/TranscriptTimeline.h"

namespace nolt::ReviewedFollowUps {

namespace {

// The passage's recording is listed in the meeting and not removed; only then is the caller asked.
EvidenceReview::AudioTest availableIn(const Meeting& meeting, const HasAudio& hasAudio) {
    // Both captures are references, so the test must not outlive the meeting or the caller's
    // function; the uses below pass it straight into a call. An empty HasAudio makes every passage
    // count as unavailable.
    return [&meeting, &hasAudio](const TranscriptSegment& passage) {
        const auto recording = std::ranges::find(meeting.audio, passage.audioArtifactID, &AudioArtifact::id);
        return recording != meeting.audio.end() && !recording->isRemoved() && hasAudio && hasAudio(passage, meeting);
    };
}

bool isCompleted(const Meeting& meeting, std::string_view key) {
    return std::ranges::find(meeting.completedFollowUpKeys, key) != meeting.completedFollowUpKeys.end();
}

bool matches(const Meeting& meeting, const EvidenceClaim& claim, std::string_view query,
             const TextFolding::FoldOptions& fold) {
    if (TextFolding::contains(claim.text, query, fold) || TextFolding::contains(meeting.title, query, fold))
        return true;
    // Every plan with the statement's key is searched, while Item::details() gives just one. An
    // absent owner or waiting-on becomes an empty text, which cannot contain the query, since
    // candidates() calls this only with a non-empty one.
    return std::ranges::any_of(meeting.followUpDetails, [&](const FollowUpDetails& details) {
        return details.claimKey == claim.key && (TextFolding::contains(details.owner.value_or(""), query, fold) ||
                                                 TextFolding::contains(details.waitingOn.value_or(""), query, fold));
    });
}

// The action statements of notes that count: not flagged as unsupported, in note order.
std::vector<EvidenceClaim> actionsOf(const Meeting& meeting) {
    std::vector<EvidenceClaim> actions = NoteDocument::claimsOf(meeting.enhancedNotes, EvidenceClaim::Kind::action);
    std::erase_if(actions, NoteDocument::isFlagged);
    return actions;
}

}  // namespace

// The returned reference survives requests for other meetings, because unordered_map does not move
// its elements when it grows, but it ends when prune() drops the entry.
const std::vector<EvidenceClaim>& ActionCache::actions(const std::shared_ptr<const Meeting>& meeting) {
    // A first request creates an entry whose weak pointer locks to null, so it is parsed by the
    // same test that catches a reused address.
    Entry& entry = entries_[meeting.get()];
    // An address reused by a meeting made after the cached one went is parsed afresh.
    if (entry.meeting.lock() != meeting) entry = Entry{meeting, actionsOf(*meeting), false};
    entry.used = true;
    return entry.actions;
}

void ActionCache::prune() {
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        // Reading the mark also clears it, so an entry must be asked for again before the next
        // prune. If one round asks for A and B and the next for A only, the second prune drops B.
        if (!std::exchange(entry->second.used, false)) {
            entry = entries_.erase(entry);
        } else {
            ++entry;
        }
    }
}

HasAudio savedIn(const PassagePlayer& audio) {
    return [&audio](const TranscriptSegment& passage, const Meeting& meeting) {
        return audio.hasSavedAudio(passage, meeting);
    };
}

std::string Item::id() const { return meeting->id.text() + ":" + claim.key; }

bool Item::operator==(const Item& other) const {
    // Meetings are compared by content, not by pointer, so items from two separate but equal
    // snapshots are equal.
    return *meeting == *other.meeting && claim == other.claim && segment == other.segment &&
           completed == other.completed;
}

std::optional<FollowUpDetails> Item::details() const {
    const FollowUpDetails* found = NoteEvidence::followUpDetails(*meeting, claim.key);
    return found ? std::optional(*found) : std::nullopt;
}

std::string Item::passageTime() const {
    const double seconds = TranscriptTimeline::meetingSeconds(segment, *meeting);
    constexpr double twoToThe63 = 9223372036854775808.0;
    // clock() thus receives only finite values from 0 to just below 2^63, whose whole seconds fit
    // a signed 64-bit integer.
    if (!std::isfinite(seconds) || seconds < 0 || seconds >= twoToThe63) return std::string(AudioTimeText::unavailable);
    return AudioTimeText::clock(seconds);
}

std::vector<Candidate> candidates(std::span<const std::shared_ptr<const Meeting>> meetings, bool completed,
                                  std::string_view query, std::string_view locale, ActionCache* cache) {
    const std::string_view search = Whitespace::trimmed(query);
    const TextFolding::FoldOptions fold{.locale = locale};
    // Only the pointers are copied and sorted; the caller's order stays untouched.
    std::vector<std::shared_ptr<const Meeting>> ordered(meetings.begin(), meetings.end());
    std::ranges::stable_sort(ordered,
                             [](const std::shared_ptr<const Meeting>& a, const std::shared_ptr<const Meeting>& b) {
                                 if (a->createdAt != b->createdAt) return b->createdAt < a->createdAt;
                                 // The identifiers' byte order, which is the order of their texts.
                                 return a->id < b->id;
                             });
    std::vector<Candidate> result;
    // Parsed actions are moved in; cached ones are copied.
    const auto add = [&](const std::shared_ptr<const Meeting>& meeting, auto&& actions) {
        for (auto& claim : actions) {
            if (isCompleted(*meeting, claim.key) != completed) continue;
            if (!search.empty() && !matches(*meeting, claim, search, fold)) continue;
            // The cache hands out a const vector, so this move falls back to a copy and the cached
            // claims stay whole.
            result.push_back(Candidate{meeting, std::move(claim)});
        }
    };
    for (const std::shared_ptr<const Meeting>& meeting : ordered) {
        if (cache) {
            add(meeting, cache->actions(meeting));
        } else {
            add(meeting, actionsOf(*meeting));
        }
    }
    // Pruning has to wait until the loop has marked every listed meeting as used.
    if (cache) cache->prune();
    return result;
}

namespace {

// confirmed() over candidates that are copied from, or moved from when they are the caller's
// own to spend.
template <typename Candidates>
std::vector<Item> confirmedOf(Candidates& candidates, bool completed, const HasAudio& hasAudio) {
    std::vector<Item> result;
    // Never grown, so the keys viewed in the items stay where they are.
    result.reserve(candidates.size());
    // Meeting and statement key of each item, held in one block freed at once.
    using Taken = std::pair<UUID, std::string_view>;
    const auto hash = [](const Taken& taken) {
        return std::hash<UUID>{}(taken.first) ^ std::hash<std::string_view>{}(taken.second);
    };
    // Declared before the set, so that it is destroyed after the set that allocates from it.
    std::pmr::monotonic_buffer_resource memory;
    std::pmr::unordered_set<Taken, decltype(hash)> taken(candidates.size(), hash, {}, &memory);
    for (auto& candidate : candidates) {
        const Meeting& meeting = *candidate.meeting;
        std::optional<TranscriptSegment> passage =
            EvidenceReview::confirmedSegment(candidate.claim, meeting, availableIn(meeting, hasAudio));
        if (!passage) continue;
        // The item goes in before the repeat test because the view must point at the key in its
        // final place. The meeting pointer is copied, not moved, as the next statement still reads
        // the meeting. Confirmed keys k1, k2, k1 of one meeting leave k1 and k2; the same key in
        // another meeting is kept, and an unconfirmed statement never blocks a later one.
        result.push_back(Item{candidate.meeting, std::move(candidate.claim), std::move(*passage), completed});
        // A statement the meeting has listed already is taken back out.
        if (!taken.emplace(meeting.id, result.back().claim.key).second) result.pop_back();
    }
    return result;
}

}  // namespace

std::vector<Item> confirmed(std::span<const Candidate> candidates, bool completed, const HasAudio& hasAudio) {
    // The span's elements are const, so the claims are copied and the caller's candidates stay
    // intact; items() passes its own vector and has them moved out.
    return confirmedOf(candidates, completed, hasAudio);
}

std::vector<Item> items(std::span<const std::shared_ptr<const Meeting>> meetings, bool completed,
                        std::string_view query, const HasAudio& hasAudio, std::string_view locale, ActionCache* cache) {
    std::vector<Candidate> found = candidates(meetings, completed, query, locale, cache);
    return confirmedOf(found, completed, hasAudio);
}

std::vector<Item> items(std::span<const Meeting> meetings, bool completed, std::string_view query,
                        const HasAudio& hasAudio, std::string_view locale) {
    std::vector<std::shared_ptr<const Meeting>> shared;
    shared.reserve(meetings.size());
    // Each meeting is copied once here, and its items then share that copy.
    for (const Meeting& meeting : meetings) shared.push_back(std::make_shared<const Meeting>(meeting));
    return items(shared, completed, query, hasAudio, locale);
}

void setCompleted(bool completed, const Item& item, MeetingStore& store, const HasAudio& hasAudio) {
    const Meeting* current = store.meeting(item.meeting->id);
    if (!current) return;
    const std::vector<EvidenceClaim> claims = EvidenceReview::claims(current->enhancedNotes);
    // The key alone finds the statement; unlike in current(), the item's text and passage are not
    // compared.
    const auto claim = std::ranges::find(claims, item.claim.key, &EvidenceClaim::key);
    if (claim == claims.end() || claim->kind != EvidenceClaim::Kind::action || NoteDocument::isFlagged(*claim)) return;
    if (!EvidenceReview::isConfirmed(*claim, *current, availableIn(*current, hasAudio))) return;
    Meeting changed = *current;
    // All occurrences go before one is added, so completing twice still leaves a single key. From
    // a, b, a, completing a gives b, a, and reopening it gives b.
    std::erase(changed.completedFollowUpKeys, item.claim.key);
    if (completed) changed.completedFollowUpKeys.push_back(item.claim.key);
    store.update(std::move(changed), MeetingStore::SaveTiming::immediate);
}

std::optional<Item> current(const Item& item, const MeetingStore& store, const HasAudio& hasAudio) {
    const MeetingList& meetings = store.meetings().get();
    const std::optional<std::size_t> index = meetings.indexOf(item.meeting->id);
    if (!index) return std::nullopt;
    const std::shared_ptr<const Meeting> one[] = {meetings.entries()[*index]};
    // The list is asked for with the completion the meeting has now, not the item's, so an action
    // ticked off since is still found and the returned item carries the new state.
    for (Item& found : items(one, isCompleted(*one[0], item.claim.key), "", hasAudio)) {
        if (found.claim.key == item.claim.key && found.claim.text == item.claim.text && found.segment == item.segment) {
            return std::move(found);
        }
    }
    return std::nullopt;
}

std::string detailsText(const std::optional<FollowUpDetails>& details) {
    return details ? NoteEvidence::plan(*details).text() : std::string();
}

std::string text(std::span<const Item> items, const std::function<std::string(Timestamp)>& dateText) {
    std::string out;
    for (const Item& item : items) {
        if (!out.empty()) out += "\n\n";
        out += "\u2022 " + item.claim.text;
        // A plan without any text adds no line, so such an item has only its bullet and source
        // lines, for example "• Send the draft" and "  Source: Weekly · 3 May · 12:05" when
        // dateText gives "3 May".
        if (const std::string plan = detailsText(item.details()); !plan.empty()) out += "\n  " + plan;
        out += "\n  Source: " + item.meeting->title + " \u00B7 " + dateText(item.meeting->createdAt) + " \u00B7 " +
               item.passageTime();
    }
    return out;
}

}  // namespace nolt::ReviewedFollowUps
