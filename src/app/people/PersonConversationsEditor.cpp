/*
 * Holds a draft of one person's conversation links over its own list of meetings, and turns it
 * into rows to show and, at the end, into a profile to save. selected_ and speakers_ carry the
 * draft and start from the stored links; candidates_ adds suggestions but selects nothing. The
 * setters change the draft in memory, shownIDs() filters and orders the meetings, and rows() cuts
 * that list to visibleLimit_. save() compares the chosen meetings with the current ones before it
 * hands the profile to the store.
 */
#include "app/people/PersonConversationsEditor.h"

#include "core/text/OutsideText.h"

#include <algorithm>

#include "app/people/PeopleBrowser.h"
#include "app/people/PeopleStore.h"
#include "core/text/CountText.h"
#include "core/text/TextFolding.h"
#include "core/text/Whitespace.h"

namespace nolt {

namespace {

bool named(const MeetingSpeaker& speaker) { return speaker.name && !Whitespace::trimmed(*speaker.name).empty(); }

}  // namespace

std::string PersonConversationsEditor::title() const {
    return "Conversations with " + OutsideText::isolated(person_.name);
}

PersonConversationsEditor::PersonConversationsEditor(ContinuityPerson person, MeetingList meetings)
    : person_(std::move(person)), meetings_(std::move(meetings)) {
    for (PeopleContinuity::Candidate& candidate : PeopleContinuity::candidates(person_, meetings_.entries())) {
        // The key is copied before the candidate is moved, because std::pair builds its first
        // member first. An id already in the map keeps its first candidate.
        candidates_.emplace(candidate.meetingID, std::move(candidate));
    }
    // Each stored link starts selected, even when its meeting is not in meetings_;
    // unavailableCount() then counts it.
    for (const ContinuityPerson::Conversation& link : person_.conversations) {
        selected_.insert(link.meetingID);
        speakers_[link.meetingID] = std::set<UUID>(link.speakerIDs.begin(), link.speakerIDs.end());
    }
}

void PersonConversationsEditor::setQuery(std::string query) {
    query_ = std::move(query);
    // A new filter starts at the first page again: after two showMore() calls the limit is 300,
    // and a new query brings it back to 100.
    visibleLimit_ = page;
}

void PersonConversationsEditor::setOnlySuggestions(bool on) {
    onlySuggestions_ = on;
    visibleLimit_ = page;
}

void PersonConversationsEditor::setMeetingSelected(const UUID& meetingID, bool selected) {
    if (!selected) {
        // Only the selection goes. The speakers picked for the meeting stay in speakers_, and
        // try_emplace below leaves an existing entry alone, so selecting the meeting again brings
        // them back.
        selected_.erase(meetingID);
        return;
    }
    selected_.insert(meetingID);
    speakers_.try_emplace(meetingID);
}

// Picking a speaker does not select its meeting: save() reads speakers_ only for ids in selected_,
// so a pick in an unselected meeting is remembered but not stored.
void PersonConversationsEditor::setSpeakerSelected(const UUID& meetingID, const UUID& speakerID, bool selected) {
    if (selected)
        speakers_[meetingID].insert(speakerID);
    else if (auto found = speakers_.find(meetingID); found != speakers_.end())
        found->second.erase(speakerID);
}

const Meeting* PersonConversationsEditor::meeting(const UUID& id) const { return meetings_.find(id); }

std::size_t PersonConversationsEditor::unavailableCount() const {
    return static_cast<std::size_t>(
        std::count_if(selected_.begin(), selected_.end(), [this](const UUID& id) { return !meeting(id); }));
}

void PersonConversationsEditor::removeUnavailableLinks() {
    std::erase_if(selected_, [this](const UUID& id) { return !meeting(id); });
}

std::string PersonConversationsEditor::unavailableText() const {
    const std::size_t count = unavailableCount();
    if (count == 0) return {};
    return CountText::counted(count, "linked conversation") + (count == 1 ? " is" : " are") +
           " unavailable and excluded from preparation.";
}

// Unavailable links count too: with 3 selected and 1 of them missing from meetings_, this counts 3
// while unavailableCount() is 1.
std::string PersonConversationsEditor::footerText() const { return PeopleBrowser::linkedCount(selected_.size()); }

std::vector<UUID> PersonConversationsEditor::shownIDs() const {
    // Taken from the stored profile rather than selected_, so a linked row stays in the list after
    // it is unselected.
    const std::set<UUID> linked = person_.meetingIDs();
    std::vector<const Meeting*> shown;
    for (const Meeting& meeting : meetings_) {
        if (onlySuggestions_ && !linked.contains(meeting.id) && !candidates_.contains(meeting.id)) continue;
        if (!query_.empty() && !TextFolding::contains(meeting.title, query_)) continue;
        shown.push_back(&meeting);
    }
    std::stable_sort(shown.begin(), shown.end(),
                     [](const Meeting* a, const Meeting* b) { return a->createdAt > b->createdAt; });
    std::vector<UUID> ids;
    ids.reserve(shown.size());
    for (const Meeting* meeting : shown) ids.push_back(meeting->id);
    return ids;
}

std::vector<PersonConversationsEditor::Row> PersonConversationsEditor::rows() const {
    std::vector<Row> result;
    for (const UUID& id : shownIDs()) {
        if (result.size() == visibleLimit_) break;
        // Not null, since shownIDs() takes its ids from meetings_.
        const Meeting& shown = *meeting(id);
        const auto candidate = candidates_.find(id);
        Row row{.meetingID = id,
                .title = shown.title,
                .createdAt = shown.createdAt,
                .reason = candidate != candidates_.end() ? candidate->second.reason : std::string(),
                .selected = selected_.contains(id),
                .speakers = {}};
        const auto chosen = speakers_.find(id);
        for (const MeetingSpeaker& speaker : shown.speakers) {
            if (!named(speaker)) continue;
            const bool matching = candidate != candidates_.end() &&
                                  std::find(candidate->second.speakerIDs.begin(), candidate->second.speakerIDs.end(),
                                            speaker.id) != candidate->second.speakerIDs.end();
            row.speakers.push_back(Speaker{
                .id = speaker.id,
                .label = matching ? OutsideText::isolated(*speaker.name) + " \u00B7 matching name" : *speaker.name,
                .selected = chosen != speakers_.end() && chosen->second.contains(speaker.id)});
        }
        result.push_back(std::move(row));
    }
    return result;
}

bool PersonConversationsEditor::save(PeopleStore& store, const CurrentMeeting& current, bool libraryBusy) {
    if (libraryBusy) return false;
    for (const Meeting& chosen : meetings_) {
        if (!selected_.contains(chosen.id)) continue;
        const Meeting* now = current(chosen.id);
        // The whole meeting is compared, so any difference that Meeting's equality sees refuses
        // the save before the store is touched. Selected ids absent from meetings_ are not checked
        // here.
        if (!now || !(*now == chosen)) {
            sourceError_ = std::string(sourceChanged);
            return false;
        }
    }
    std::vector<UUID> ids(selected_.begin(), selected_.end());
    std::sort(ids.begin(), ids.end(), [](const UUID& a, const UUID& b) { return a.text() < b.text(); });
    ContinuityPerson changed = person_;
    changed.conversations.clear();
    for (const UUID& id : ids) {
        if (const Meeting* linked = meeting(id)) {
            std::vector<MeetingSpeaker> chosen;
            const auto picked = speakers_.find(id);
            for (const MeetingSpeaker& speaker : linked->speakers) {
                if (picked != speakers_.end() && picked->second.contains(speaker.id)) chosen.push_back(speaker);
            }
            changed.conversations.emplace_back(id, chosen);
            continue;
        }
        // There is no meeting to read speakers from, so the stored link is carried over unchanged;
        // it goes only when it is unselected or removeUnavailableLinks() runs.
        for (const ContinuityPerson::Conversation& link : person_.conversations) {
            if (link.meetingID == id) changed.conversations.push_back(link);
        }
    }
    return store.save(changed, person_);
}

}  // namespace nolt
