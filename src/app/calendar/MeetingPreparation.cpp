/*
 * Derives what the preparation sheet shows from the current event and the meeting library, and
 * carries out the sheet's actions. A new event goes through eventShown, which clears the sheet's
 * own state before rebuilding; a library change goes straight to rebuild and leaves the summary
 * alone. Ticking a follow-up only edits the store, while actions that leave the sheet end in done,
 * which clears the event. A summary is written in a coroutine that carries the value of shown_
 * from its start, so a late result can be told from a current one.
 */
#include "app/calendar/MeetingPreparation.h"

#include "core/text/OutsideText.h"

#include <algorithm>

#include "core/model/MeetingCalendarLink.h"
#include "core/notes/EvidenceReview.h"

namespace nolt {

namespace {

// Claims keep the order EvidenceReview gives them, and pinned passages the order they were pinned
// in.
MeetingPreparation::Card card(const Meeting& meeting, const MeetingBrief::AudioTest& hasAudio) {
    MeetingPreparation::Card card{.meetingID = meeting.id, .title = meeting.title, .createdAt = meeting.createdAt};
    const EvidenceReview::AudioTest audio = [&](const TranscriptSegment& passage) {
        return hasAudio(meeting, passage);
    };
    for (EvidenceClaim& claim : EvidenceReview::claims(meeting.enhancedNotes)) {
        // Plain notes get no place on a card. Past this line, whatever is not a decision counts as
        // a follow-up.
        if (claim.kind == EvidenceClaim::Kind::note) continue;
        std::vector<EvidenceClaim>& list =
            claim.kind == EvidenceClaim::Kind::decision ? card.decisions : card.followUps;
        const std::size_t limit = claim.kind == EvidenceClaim::Kind::decision ? MeetingPreparation::decisionLimit
                                                                              : MeetingPreparation::followUpLimit;
        // Only confirmed claims use up a place: of five decisions with the second unconfirmed, the
        // card holds the first, third and fourth. The limit is tested first, so a full list costs
        // no further evidence checks.
        if (list.size() < limit && EvidenceReview::isConfirmed(claim, meeting, audio)) list.push_back(std::move(claim));
    }
    for (const UUID& pinnedID : meeting.pinnedSegmentIDs) {
        // Counts passages found, not IDs tried. A pinned ID whose passage is gone or has no saved
        // audio is passed over, and the next one may take its place.
        if (card.pinned.size() == MeetingPreparation::pinnedLimit) break;
        const auto found = std::ranges::find_if(meeting.transcriptSegments, [&](const TranscriptSegment& passage) {
            return passage.id == pinnedID && hasAudio(meeting, passage);
        });
        if (found != meeting.transcriptSegments.end()) card.pinned.push_back(*found);
    }
    return card;
}

}  // namespace

MeetingPreparation::Content MeetingPreparation::content(const CalendarEvent& event, const MeetingList& meetings,
                                                        MeetingBrief brief, const MeetingBrief::AudioTest& hasAudio) {
    Content content{.brief = std::move(brief)};
    for (const Meeting& related :
         MeetingBrief::related(MeetingBrief::Subject::fromEvent(event), meetings, static_cast<int>(cardLimit))) {
        content.cards.push_back(card(related, hasAudio));
    }
    // Searches the whole library, not just the related meetings above; when several are linked to
    // the event, the first in list order wins.
    for (const Meeting& meeting : meetings) {
        if (!MeetingCalendarLink::isLinked(meeting, event)) continue;
        content.linked = meeting.id;
        break;
    }
    return content;
}

std::string MeetingPreparation::caption(const MeetingBrief& brief) {
    const std::size_t count = brief.relatedMeetings.size();
    // One meeting gives "From 1 earlier meeting on this computer."; zero takes the plural.
    return "From " + std::to_string(count) + " earlier meeting" + (count == 1 ? "" : "s") +
           " on this computer. Open jumps to the cited moment.";
}

std::string MeetingPreparation::revisitedNote(int count) {
    if (count <= 0) return {};
    return std::to_string(count) + " item" + (count == 1 ? " was" : "s were") +
           " mentioned again in a later meeting; kept open until marked completed.";
}

std::string MeetingPreparation::citation(const MeetingBrief::Bullet& bullet) {
    std::string text = bullet.meetingTitle + ", " + MeetingBrief::dateText(bullet.meetingDate);
    if (const std::optional<std::string> moment = bullet.timestamp()) text += " at " + *moment;
    return text;
}

std::string MeetingPreparation::openHelp(const MeetingBrief::Bullet& bullet) {
    std::string text = "Show " + OutsideText::isolated(bullet.meetingTitle);
    if (const std::optional<std::string> moment = bullet.timestamp()) text += " at " + *moment;
    return text;
}

MeetingPreparation::MeetingPreparation(Services services) : services_(std::move(services)), tasks_(services_.loop) {
    subscriptions_ += services_.briefs.preparationEvent.observe([this] { eventShown(); });
    subscriptions_ += services_.store.meetings().observe([this] {
        if (event()) rebuild();
    });
    // Takes up an event that was set before the sheet was made.
    eventShown();
}

void MeetingPreparation::eventShown() {
    copied_ = false;
    writing_ = false;
    summary_.reset();
    summaryError_.reset();
    // Must change with each event shown, since write compares it to drop a summary begun for an
    // earlier one.
    ++shown_;
    rebuild();
}

void MeetingPreparation::rebuild() {
    const std::optional<CalendarEvent>& shown = event();
    Content next = shown
                       ? content(*shown, services_.store.meetings().get(), services_.briefs.brief(*shown),
                                 [&audio = services_.audio](const Meeting& meeting, const TranscriptSegment& passage) {
                                     return audio.hasSavedAudio(passage, meeting);
                                 })
                       : Content{};
    // What was copied is the Markdown: an edit that leaves it as it was keeps "Copied".
    if (next.brief.markdown() != content_.brief.markdown()) copied_ = false;
    content_ = std::move(next);
    changed();
}

// False as well for a meeting the store no longer has.
bool MeetingPreparation::followUpDone(const UUID& meetingID, const std::string& key) const {
    const Meeting* meeting = services_.store.meeting(meetingID);
    return meeting && std::ranges::find(meeting->completedFollowUpKeys, key) != meeting->completedFollowUpKeys.end();
}

void MeetingPreparation::done() { services_.briefs.preparationEvent.set(std::nullopt); }

void MeetingPreparation::openBullet(const MeetingBrief::Bullet& bullet) {
    services_.opener.openMeeting(bullet.meetingID);
    services_.briefs.passageFocus.set(
        PassageFocus{.meetingID = bullet.meetingID, .segmentID = bullet.segmentID, .showsEnhancedNote = true});
    // Stays last: clearing the event leads to a rebuild that replaces content_, and the bullet may
    // be a reference into it.
    done();
}

void MeetingPreparation::openCard(const UUID& meetingID) {
    services_.opener.openMeeting(meetingID);
    done();
}

void MeetingPreparation::openDraft() {
    // A copy, so the event outlives any change to preparationEvent while the draft is prepared.
    const std::optional<CalendarEvent> shown = event();
    if (!shown) return;
    // An already linked meeting is reused; prepareNotes is asked only when there is none.
    const UUID meetingID = content_.linked ? *content_.linked : services_.drafts.prepareNotes(*shown);
    services_.opener.openMeeting(meetingID);
    done();
}

void MeetingPreparation::setFollowUpDone(const UUID& meetingID, const std::string& key, bool done) {
    if (!services_.store.meeting(meetingID)) return;
    services_.store.modify(
        meetingID,
        [&](Meeting& meeting) {
            // Erasing before adding keeps the key in the list at most once, however often it is
            // ticked; unticking is the erase alone.
            std::erase(meeting.completedFollowUpKeys, key);
            if (done) meeting.completedFollowUpKeys.push_back(key);
        },
        MeetingStore::SaveTiming::immediate);
}

// Plays only what a card currently shows: a passage that a rebuild has dropped from the pinned
// ones matches nothing, and the call does nothing.
void MeetingPreparation::play(const UUID& meetingID, const UUID& passageID) {
    for (const Card& card : content_.cards) {
        if (card.meetingID != meetingID) continue;
        for (const TranscriptSegment& passage : card.pinned) {
            if (passage.id == passageID) services_.audio.play(passage, meetingID);
        }
    }
}

void MeetingPreparation::copyBrief() {
    const std::optional<std::string> markdown = content_.brief.markdown();
    // Without Markdown the clipboard keeps what it had and "Copied" is not shown.
    if (!markdown) return;
    services_.clipboard.copyText(*markdown);
    copied_ = true;
    changed();
}

void MeetingPreparation::writeSummary() {
    // One write at a time for an event; a second request while one runs is ignored.
    if (writing_ || !canWrite()) return;
    writing_ = true;
    summaryError_.reset();
    changed();
    tasks_.spawn(write(content_.brief, shown_));
}

// The brief is taken by value because rebuild may replace content_ while the writer is working.
Task<void> MeetingPreparation::write(MeetingBrief brief, std::uint64_t shown) {
    std::expected<std::string, AIError> written = co_await services_.briefs.writeSummary(std::move(brief));
    // If a write began at 4 and another event has raised shown_ to 5, it leaves here without
    // touching anything. Even writing_ must stay as it is, as it may now belong to a newer write.
    if (shown != shown_) co_return;
    if (written) {
        summary_ = std::move(*written);
    } else {
        summaryError_ = std::string(writeFailed) + written.error().message();
    }
    writing_ = false;
    changed();
}

}  // namespace nolt
