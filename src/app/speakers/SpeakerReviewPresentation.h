// The speaker review window's view of a meeting: its roster, its voice groups, and for every
// passage how well the voice separation supports its speaker (SpeakerMatchStrength). Only a
// manual choice changes a strength; naming, merging and separating never do, because the
// strength is read from the meeting's automatic roster (its tracks and analyses alone). The
// cache keeps the last presentation and rebuilds it only when the review snapshot changes; when
// only the names, choices or the person's own name changed, it keeps what the recordings decide
// (SpeakerReviewBasis), so that a rename rebuilds just the roster and its groups.
//
// Pure values, and a cache owned by one window: the main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/speakers/SpeakerPassageGroup.h"
#include "app/speakers/SpeakerReviewSnapshot.h"
#include "core/speakers/SpeakerRoster.h"

namespace nolt {

struct SpeakerMatchStrength {
    enum class Kind { needsListening, yourChoice, clearVoice, notAnalyzed, audioTrack };
    Kind kind = Kind::audioTrack;
    // For needsListening.
    std::optional<SpeakerRoster::Uncertainty> reason;

    bool needsReview() const { return kind != Kind::yourChoice && kind != Kind::clearVoice; }
    // "Needs listening", "Assigned by you", "Clear voice match", "Not analyzed", "From audio track".
    std::string_view label() const;
    std::string_view help() const;
    bool operator==(const SpeakerMatchStrength&) const = default;

    // The strength before any manual choice. `automatic`: the meeting's roster without named
    // speakers, choices or own name.
    static SpeakerMatchStrength unchosen(const TranscriptSegment& passage, const Meeting& meeting,
                                         const SpeakerRoster& automatic);
};

struct SpeakerReviewPassage {
    TranscriptSegment segment;
    // On the meeting clock; may be non-finite.
    double seconds = 0;
    SpeakerMatchStrength strength;
    // The text folded without case and diacritics, for the window's search.
    std::string searchText;
    bool operator==(const SpeakerReviewPassage&) const = default;
};

struct SpeakerReviewGroup {
    SpeakerPassageGroup group;
    std::vector<SpeakerReviewPassage> passages;
    int needsReviewCount = 0;
    int chosenCount = 0;

    SpeakerReviewGroup(SpeakerPassageGroup group, std::vector<SpeakerReviewPassage> passages);
    // "2 need review", "Assigned by you", "Clear voice matches", "3 clear · 2 assigned by you".
    std::string summary() const;
    bool operator==(const SpeakerReviewGroup&) const = default;
};

// What a meeting's recordings, their analyses and its passages decide alone, whatever the
// names and choices: the passages in transcript order, the automatic roster, and every passage
// as the review shows it with its unchosen strength (of a repeated id, the first in order).
struct SpeakerReviewBasis {
    std::vector<TranscriptSegment> ordered;
    SpeakerRoster automatic;
    std::unordered_map<UUID, SpeakerReviewPassage> passages;

    static SpeakerReviewBasis of(const Meeting& meeting);
};

struct SpeakerReviewPresentation {
    SpeakerRoster roster;
    std::vector<SpeakerReviewGroup> groups;

    static SpeakerReviewPresentation build(const Meeting& meeting, const std::optional<std::string>& yourName);
    // `basis`: SpeakerReviewBasis::of the same recordings, analyses and passages.
    static SpeakerReviewPresentation build(const Meeting& meeting, const std::optional<std::string>& yourName,
                                           const SpeakerReviewBasis& basis);
};

class SpeakerReviewPresentationCache {
public:
    const SpeakerReviewPresentation& presentation(const Meeting& meeting, const std::optional<std::string>& yourName);

private:
    std::optional<SpeakerReviewSnapshot> key_;
    std::optional<SpeakerReviewBasis> basis_;
    std::optional<SpeakerReviewPresentation> value_;
};

}  // namespace nolt
