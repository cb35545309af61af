/*
 * Builds the consent control of one meeting: its title, symbol, help text, note draft and menu.
 * The result is a snapshot of the meeting and its activity at the time of the call, so it has to
 * be built again when either changes. Menu entries are told apart by their ids, some of which are
 * a prefix followed by a status value or a marker's id.
 */
#include "app/detail/ConsentHeaderControl.h"

#include "core/text/OutsideText.h"

#include <algorithm>

#include "app/guards/ConsentActions.h"
#include "core/retention/MeetingConsent.h"
#include "core/text/AudioTimeText.h"

namespace nolt {

namespace {

// Without a record only the first sentence remains. The other pieces are added just when their
// value is present, and a single space joins them.
std::string helpText(const ConsentRecord* record, const DateFormatter& dateTimes) {
    std::vector<std::string> pieces{"Recording consent for this meeting."};
    if (record && record->statusChangedAt)
        pieces.push_back("Updated " + dateTimes.format(*record->statusChangedAt) + ".");
    if (record && record->note) pieces.push_back(*record->note);
    if (record && record->otherParticipantsRemovedAt) {
        pieces.push_back("Other participants' audio removed " + dateTimes.format(*record->otherParticipantsRemovedAt) +
                         ".");
    }
    std::string text;
    for (const std::string& piece : pieces) text += (text.empty() ? "" : " ") + piece;
    return text;
}

}  // namespace

// Works on a copy, so the control's own items keep their usual title. The id stays the same, and
// the entry still triggers the same action.
std::vector<ActionItem> ConsentHeaderControl::copiedItems() const {
    std::vector<ActionItem> copied = items;
    for (ActionItem& item : copied) {
        if (item.id == copyDisclosure) item.title = std::string(copiedTitle);
    }
    return copied;
}

ConsentHeaderControl ConsentHeaderControl::of(const Meeting& meeting, const MeetingActivity& activity,
                                              const DateFormatter& dateTimes, const DateFormatter& timesOfDay) {
    // The record may be null from here on, so each use tests it first. The status is asked of the
    // meeting and not of the record, so there is one to show even without a record.
    const ConsentRecord* record = meeting.consent ? &*meeting.consent : nullptr;
    const ConsentRecord::Status status = MeetingConsent::consentStatus(meeting);
    const bool recording = activity.isRecording(meeting.id);
    const bool busy = activity.meetingWorkBusy(meeting.id);

    ConsentHeaderControl control;
    control.title = status.title();
    control.systemImage = std::string(status.symbol());
    control.objected = status == ConsentRecord::Status::participantObjected;
    control.help = helpText(record, dateTimes);
    control.noteDraft = record && record->note ? *record->note : "";

    std::vector<ActionItem>& items = control.items;
    items.push_back({.id = std::string(copyDisclosure), .title = "Copy disclosure", .systemImage = "doc.on.doc"});
    // A heading is an entry without an id, disabled so that it cannot be chosen.
    items.push_back({.title = "Consent", .enabled = false, .separatorBefore = true});
    // The check mark is set to true or false for each status, never left unset, so the menu treats
    // them all as entries that can be checked.
    for (const ConsentRecord::Status& known : ConsentRecord::Status::known()) {
        items.push_back({.id = std::string(statusPrefix) + known.rawValue,
                         .title = known.title(),
                         .systemImage = std::string(known.symbol()),
                         .checked = known == status});
    }
    items.push_back({.id = std::string(editNote),
                     .title = record && record->note ? "Edit note…" : "Add note…",
                     .systemImage = "note.text"});
    // The entry is left out, not disabled, unless this very meeting is being recorded.
    if (recording)
        items.push_back({.id = std::string(markMoment), .title = "Mark consent moment", .systemImage = "flag"});
    // The heading is added together with its markers, so a meeting without markers shows no empty
    // section.
    if (record && !record->markers.empty()) {
        items.push_back({.title = "Consent moments", .enabled = false, .separatorBefore = true});
        for (const ConsentMarker& marker : record->markers) {
            // A marker placed in the meeting's time shows that position; one without a position
            // shows the time of day it was created.
            const std::string time = marker.meetingSeconds ? AudioTimeText::clock(*marker.meetingSeconds)
                                                           : timesOfDay.format(marker.createdAt);
            // A missing label and an empty one both read "Marker", so the entry never ends in a
            // bare separator.
            const std::string label =
                marker.label && !marker.label->empty() ? OutsideText::isolated(*marker.label) : std::string("Marker");
            // The entry stays in the menu but is disabled while this meeting is being recorded, or
            // when no playback can be worked out for the marker.
            items.push_back(
                {.id = std::string(replayPrefix) + marker.id.text(),
                 .title = "Replay " + time + " · " + label,
                 .systemImage = "play.circle",
                 .enabled = !recording && MeetingConsent::consentMarkerPlayback(meeting, marker).has_value()});
        }
    }
    // This entry is also disabled and not hidden: it needs the meeting to be free of other work
    // and to have something that can be removed.
    items.push_back({.id = std::string(removeOthers),
                     .title = "Remove other participants' audio…",
                     .systemImage = "person.2.slash",
                     .enabled = !busy && ConsentActions::canRemoveOtherParticipants(meeting),
                     .destructive = true,
                     .separatorBefore = true});
    items.push_back(
        {.id = std::string(aboutConsent), .title = "About recording consent", .systemImage = "info.circle"});
    return control;
}

}  // namespace nolt
