/*
 * Each lookup compares its arguments with the inputs kept beside the last answer and recomputes on
 * a mismatch, so alternating between two inputs misses every time. The roster and hits are keyed
 * by a shared meeting, the note by its text, and the quote check by its own comparison with the
 * meeting. Carrying over to an edited meeting swaps the held key without recomputing, so it must
 * run before the next lookup with that meeting to save the work.
 */
#include "app/store/MeetingRenderCache.h"

#include "core/notes/EvidenceReview.h"
#include "core/speakers/MeetingSpeakers.h"
#include "core/transcript/TranscriptSearch.h"

#include <string_view>

namespace nolt {

// The reference points into the cache's own slot: a call with different text destroys that
// document and builds another in its place.
const NoteDocument& MeetingRenderCache::document(const std::string& noteText) {
    if (!note_ || noteText_ != noteText) {
        noteText_ = noteText;
        note_.emplace(noteText);
    }
    return *note_;
}

namespace {

// Equal contents in another object also count as a hit, and the answer then still belongs to the
// held meeting. The incoming meeting must not be null once one is held.
bool sameMeeting(const std::shared_ptr<const Meeting>& held, const std::shared_ptr<const Meeting>& meeting) {
    return held && (held == meeting || *held == *meeting);
}

}  // namespace

std::shared_ptr<const SpeakerRoster> MeetingRenderCache::roster(std::shared_ptr<const Meeting> meeting,
                                                                const std::optional<std::string>& yourName) {
    if (!cachedRoster_ || !sameMeeting(rosterMeeting_, meeting) || rosterName_ != yourName) {
        rosterMeeting_ = std::move(meeting);
        rosterName_ = yourName;
        const std::optional<std::string_view> name =
            yourName ? std::optional<std::string_view>(*yourName) : std::nullopt;
        // Reads the stored pointer because the parameter was moved from above.
        cachedRoster_ = std::make_shared<const SpeakerRoster>(MeetingSpeakers::speakerRoster(*rosterMeeting_, name));
    }
    return cachedRoster_;
}

std::shared_ptr<const std::vector<TranscriptHit>> MeetingRenderCache::hits(std::shared_ptr<const Meeting> meeting,
                                                                           const std::string& query) {
    if (!found_ || !sameMeeting(found_->meeting, meeting) || searchQuery_ != query) {
        searchQuery_ = query;
        // The search must precede the move of the meeting into the new entry.
        std::vector<TranscriptHit> hits = TranscriptSearch::hits(*meeting, query);
        found_ = std::make_shared<const Found>(Found{.meeting = std::move(meeting), .hits = std::move(hits)});
    }
    // Whoever holds the hits holds the meeting they point into.
    return std::shared_ptr<const std::vector<TranscriptHit>>(found_, &found_->hits);
}

void MeetingRenderCache::carry(const std::shared_ptr<const Meeting>& from, std::shared_ptr<const Meeting> to) {
    // Copied rather than moved, as the hits below still need it. Only the same object matches
    // here, not an equal one.
    if (rosterMeeting_ == from) rosterMeeting_ = to;
    if (!found_ || found_->meeting != from) return;
    // Not the same passages after all: the next find searches.
    if (to->transcriptSegments.size() != from->transcriptSegments.size()) {
        found_.reset();
        return;
    }
    const TranscriptSegment* const was = from->transcriptSegments.data();
    const TranscriptSegment* const is = to->transcriptSegments.data();
    // Works on a copy because the held entry is const and may be shared with lists still showing
    // the old passages.
    std::vector<TranscriptHit> hits = found_->hits;
    // Keeps each hit's index: one at the old start plus 3 becomes the new start plus 3.
    for (TranscriptHit& hit : hits) hit.passage = is + (hit.passage - was);
    found_ = std::make_shared<const Found>(Found{.meeting = std::move(to), .hits = std::move(hits)});
}

std::shared_ptr<const QuoteCheck> MeetingRenderCache::quotes(const Meeting& meeting) {
    // Compared with the meeting in place: a copy of its texts to compare with was as large as the
    // transcript pane itself.
    if (!quoteCheck_ || !EvidenceReview::quoteCheckHolds(*quoteCheck_, meeting)) {
        quoteCheck_ = std::make_shared<const QuoteCheck>(EvidenceReview::quoteCheck(meeting));
    }
    return quoteCheck_;
}

}  // namespace nolt
