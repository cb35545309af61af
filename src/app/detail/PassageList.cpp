/*
 * Keeps the hits, the context and an optional list of indices, and makes a row from them on
 * demand. of() settles the filter, the pauses and the placeholder once; size() and hit() then hide
 * whether a filter is in force, and row() builds on hit(). Comparison avoids making rows where it
 * can: sameRow() first asks rowsReadAlike() and compares two finished rows only when that gives no
 * answer.
 */
#include "app/detail/PassageList.h"

#include <algorithm>
#include <limits>

#include "app/detail/RecordingPauseMarker.h"
#include "core/transcript/TranscriptTimeline.h"
#include "core/text/OutsideText.h"

namespace nolt {

// A confirmed speaker wins over a likely one. A passage confirmed for A and likely B belongs to A
// only; with nobody confirmed, it belongs to B.
bool PassageList::isSpeakers(const SpeakerRoster& roster, const UUID& passageID, std::string_view speakerID) {
    const std::optional<SpeakerRoster::Attribution> attribution = roster.attribution(passageID);
    if (!attribution) return false;
    const std::optional<std::string_view> speaker =
        attribution->speakerID() ? attribution->speakerID() : attribution->likelySpeakerID();
    return speaker && *speaker == speakerID;
}

PassageList PassageList::of(std::shared_ptr<const std::vector<TranscriptHit>> hits, PassageRow::Context context,
                            std::string_view query, const std::optional<std::string>& speakerFilter) {
    PassageList list;
    const SpeakerRoster& roster = *context.roster;
    // Null both without a filter and for a speaker the roster lacks. `listed_` then stays unset
    // and every hit is listed.
    if (const SpeakerRoster::Speaker* filtered = speakerFilter ? roster.speaker(*speakerFilter) : nullptr) {
        list.filter = "Showing " + OutsideText::isolated(filtered->name);
        // Holds places among the hits in rising order, so the filtered list keeps their order. If
        // hits 0, 3 and 4 match, row 1 is hit 3.
        std::vector<std::uint32_t>& listed = list.listed_.emplace();
        for (std::size_t i = 0; i < hits->size(); ++i) {
            if (isSpeakers(roster, (*hits)[i].id(), filtered->id)) listed.push_back(static_cast<std::uint32_t>(i));
        }
        listed.shrink_to_fit();
    }
    const Meeting& meeting = *context.meeting;
    const MeetingTemplate preset = meeting.meetingTemplate();
    list.interview_ = preset == MeetingTemplate::interview || preset == MeetingTemplate::customerInterview;
    // Pause markers only for the list as recorded, with nothing searched.
    if (query.empty()) list.pauses_ = TranscriptTimeline::recordingPauses(meeting);
    // Must come after the filter loop, which reads `hits`, and before empty() below, which reads
    // `hits_`.
    list.hits_ = std::move(hits);
    list.context_ = std::move(context);
    if (list.empty()) {
        list.noResults =
            query.empty() ? std::string("No results") : "No results for \u201C" + std::string(query) + "\u201D";
    }
    return list;
}

std::size_t PassageList::size() const {
    // A filter that matches nothing leaves an empty list here, which means no rows, unlike an
    // unset one.
    if (listed_) return listed_->size();
    return hits_ ? hits_->size() : 0;
}

const TranscriptHit& PassageList::hit(std::size_t index) const { return (*hits_)[listed_ ? (*listed_)[index] : index]; }

double PassageList::previousSeconds(std::size_t index) const {
    // Minus infinity lets the first row take every pause that began before it, even one at second
    // 0.
    return index == 0 ? -std::numeric_limits<double>::infinity() : hit(index - 1).meetingSeconds;
}

PassageRow PassageList::row(std::size_t index) const {
    const TranscriptHit& passage = hit(index);
    const std::vector<UUID>& pins = context_.meeting->pinnedSegmentIDs;
    PassageRow row = PassageRow::of(passage, context_, std::ranges::find(pins, passage.id()) != pins.end(), interview_);
    const double previous = previousSeconds(index);
    for (const RecordingPause& pause : pauses_) {
        // The range includes the previous passage's time and excludes this one's, so no pause
        // shows twice in a list on the meeting clock. With passages at 10 and 20 seconds, a pause
        // at 10 or 15 goes above the second.
        if (pause.startSeconds >= previous && pause.startSeconds < passage.meetingSeconds) {
            row.pausesBefore.push_back({RecordingPauseMarker::scrollID(pause), RecordingPauseMarker::text(pause),
                                        RecordingPauseMarker::accessibleName(pause)});
        }
    }
    return row;
}

// False means only that the rows may differ; sameRow() then makes both and compares them.
bool PassageList::rowsReadAlike(const PassageList& other) const {
    const PassageRow::Context& a = context_;
    const PassageRow::Context& b = other.context_;
    if (a.roster != b.roster || a.available != b.available || a.played != b.played ||
        a.linkingStatement != b.linkingStatement || a.actionBlocked != b.actionBlocked ||
        interview_ != other.interview_ || pauses_ != other.pauses_) {
        return false;
    }
    if (a.meeting == b.meeting) return true;
    // An earlier correction reads the whole meeting: only rows made tell.
    const Meeting& first = *a.meeting;
    const Meeting& second = *b.meeting;
    return first.pinnedSegmentIDs == second.pinnedSegmentIDs && first.termCorrections.empty() &&
           first.termNotes.empty() && second.termCorrections.empty() && second.termNotes.empty();
}

bool PassageList::sameRow(std::size_t index, const PassageList& other, std::size_t otherIndex) const {
    if (this == &other && index == otherIndex) return true;
    const TranscriptHit& passage = hit(index);
    const TranscriptHit& theirs = other.hit(otherIndex);
    // A row shows no score: the same passages ranked anew read alike.
    const bool samePassage = (passage.passage == theirs.passage || passage.segment() == theirs.segment()) &&
                             passage.meetingSeconds == theirs.meetingSeconds;
    // The row above matters only through the pauses that fall between the two. rowsReadAlike() has
    // already found both lists' pauses equal, so testing this list's is enough.
    if (samePassage && rowsReadAlike(other) &&
        (pauses_.empty() || previousSeconds(index) == other.previousSeconds(otherIndex))) {
        const UUID& id = passage.id();
        // Compares whether this passage is the marked one, not the identifiers themselves. When
        // playback moves from passage 3 to 4, only those two rows differ.
        return (context_.playingID == id) == (other.context_.playingID == id) &&
               (context_.highlightedID == id) == (other.context_.highlightedID == id);
    }
    return row(index) == other.row(otherIndex);
}

bool PassageList::operator==(const PassageList& other) const {
    if (size() != other.size() || filter != other.filter || noResults != other.noResults) return false;
    for (std::size_t i = 0; i < size(); ++i) {
        if (!sameRow(i, other, i)) return false;
    }
    return true;
}

}  // namespace nolt
