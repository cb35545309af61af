// Which action items of the library count as reviewed follow-ups: action statements of a
// meeting's AI notes, not marked as unsupported, that a person confirmed against a passage whose
// recording is still listed, not removed and playable by the caller's judgement. Lists them
// (newest meeting first, note order within one, searched by statement, meeting title, owner and
// waiting-on), marks one completed or pending again through the meeting store, and writes the
// copy text. Items are snapshots; completion re-reads and re-checks the meeting before writing.
//
// Threads: the main thread (the store's). The list itself is pure and may run anywhere.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/people/PassagePlayer.h"
#include "core/model/EvidenceClaim.h"
#include "core/model/FollowUpDetails.h"
#include "core/model/Meeting.h"
#include "core/model/TranscriptSegment.h"

namespace nolt {

class MeetingStore;

namespace ReviewedFollowUps {

// Whether the recording behind a meeting's passage can be played.
using HasAudio = std::function<bool(const TranscriptSegment& passage, const Meeting& meeting)>;
// The player's answer; `audio` must outlive the test.
HasAudio savedIn(const PassagePlayer& audio);

struct Item {
    // The meeting as it stood when the list was computed, shared by its items.
    std::shared_ptr<const Meeting> meeting;
    EvidenceClaim claim;
    TranscriptSegment segment;
    bool completed = false;

    // "<MEETING ID>:<statement key>".
    std::string id() const;
    // The meeting's first plan for the statement.
    std::optional<FollowUpDetails> details() const;
    // The passage's start on the meeting clock as "mm:ss", or "Time unavailable".
    std::string passageTime() const;

    bool operator==(const Item& other) const;
};

// The items of the given completion matching the search text (trimmed; empty matches all).
// `locale` picks the search's letter-case rules (empty: none).
// The action statements of the meetings' notes, parsed once per shared meeting (which never
// changes) and kept while the meeting is; each list computation forgets the meetings it did not
// see. One thread at a time.
class ActionCache {
public:
    const std::vector<EvidenceClaim>& actions(const std::shared_ptr<const Meeting>& meeting);
    // Drops what the last computation did not ask for.
    void prune();

private:
    struct Entry {
        std::weak_ptr<const Meeting> meeting;
        std::vector<EvidenceClaim> actions;
        bool used = false;
    };
    std::unordered_map<const Meeting*, Entry> entries_;
};

// An action statement of the given completion that matches the search, before its confirming
// passage is looked for.
struct Candidate {
    std::shared_ptr<const Meeting> meeting;
    EvidenceClaim claim;
};

// The half of items() that parses the notes, asking nothing of the recordings: newest meeting
// first, note order within one. Any thread (the cache one thread at a time).
std::vector<Candidate> candidates(std::span<const std::shared_ptr<const Meeting>> meetings, bool completed,
                                  std::string_view query, std::string_view locale = {}, ActionCache* cache = nullptr);
// The other half: the candidates confirmed against a passage `hasAudio` finds playable, each
// statement of a meeting once.
std::vector<Item> confirmed(std::span<const Candidate> candidates, bool completed, const HasAudio& hasAudio);

// The store's shared meetings are kept by the items as they are, never copied. With a cache,
// notes already parsed for the same shared meeting are not parsed again.
std::vector<Item> items(std::span<const std::shared_ptr<const Meeting>> meetings, bool completed,
                        std::string_view query, const HasAudio& hasAudio, std::string_view locale = {},
                        ActionCache* cache = nullptr);
std::vector<Item> items(std::span<const Meeting> meetings, bool completed, std::string_view query,
                        const HasAudio& hasAudio, std::string_view locale = {});

// Completes or reopens the item in the store's current meeting, saved at once; nothing when the
// meeting, the statement, its confirmation or its recording is gone.
void setCompleted(bool completed, const Item& item, MeetingStore& store, const HasAudio& hasAudio);

// The item as it stands now in the store: same meeting, statement key and text, and the very
// same confirming passage, whether ticked off or not; none when any of them changed.
std::optional<Item> current(const Item& item, const MeetingStore& store, const HasAudio& hasAudio);

// "Owner: …", "Due: …", "Waiting on: …" of those present, joined by " · "; empty for none.
std::string detailsText(const std::optional<FollowUpDetails>& details);

// The bullet, plan and source lines of each item, items separated by an empty line.
// `dateText` writes a meeting's creation day.
std::string text(std::span<const Item> items, const std::function<std::string(Timestamp)>& dateText);

}  // namespace ReviewedFollowUps

}  // namespace nolt
