/*
 * Turns one meeting, the pane's activity and the caller's inputs into a finished header value,
 * filled from the title row down to the tags. The template menu is split over three results that
 * have to agree: the built-in rows, the person's rows and a separate title for an active template
 * that is not listed.
 */
#include "app/detail/MeetingHeader.h"

#include <algorithm>

#include "app/importcenter/ImportProcessingPolicy.h"
#include "core/model/MeetingCalendarLink.h"
#include "core/text/OutsideText.h"

namespace nolt {

namespace {

bool present(const std::optional<std::string>& text) { return text && !text->empty(); }

// A preset is checked only when the meeting has neither an active note template nor an unknown
// one, so in either of those cases no built-in row is checked.
std::vector<MeetingHeader::TemplateRow> builtInRows(const Meeting& meeting) {
    const bool presetChecked = !meeting.activeNoteTemplate() && !meeting.unknownTemplate();
    std::vector<MeetingHeader::TemplateRow> rows;
    for (MeetingTemplate preset : MeetingTemplate::all()) {
        rows.push_back({std::string(preset.rawValue()), std::string(preset.title()),
                        presetChecked && meeting.meetingTemplate() == preset});
    }
    return rows;
}

}  // namespace

// The separator hangs on `first`, not on whether `lines` is empty, so an invitee with neither name
// nor email still takes a line. The user, then A with a name only, then B with both, give "A" and
// "B · " plus the email.
std::string MeetingHeader::inviteeLines(const std::vector<MeetingAttendee>& attendees) {
    std::string lines;
    bool first = true;
    for (const MeetingAttendee& attendee : attendees) {
        if (attendee.isSelf) continue;
        if (!first) lines += '\n';
        first = false;
        if (present(attendee.name)) lines += *attendee.name;
        if (present(attendee.name) && present(attendee.email)) lines += " · ";
        if (present(attendee.email)) lines += *attendee.email;
    }
    return lines;
}

MeetingHeader MeetingHeader::of(const Meeting& meeting, const MeetingActivity& activity, const Inputs& inputs) {
    MeetingHeader header;
    header.title = inputs.displayTitle;
    header.suggestion = meeting.titleSuggestion;
    // A stored suggestion rules the button out, so the row never shows both forms. The action gate
    // is left to subjectEnabled: a blocked action greys the button instead of hiding it.
    header.offersSubject = !meeting.titleSuggestion && inputs.hasDefaultTitle && !meeting.enhancedNotes.empty() &&
                           ImportProcessingPolicy::allowsWriting(inputs.writing);
    header.subjectEnabled = header.offersSubject && !activity.actionBlocked();

    header.dateText = inputs.dates.format(meeting.createdAt);
    header.otherDevice = meeting.captureMode == MeetingCaptureMode::otherDevice;
    if (std::optional<std::string> summary = MeetingCalendarLink::inviteeSummary(meeting.attendees)) {
        header.invitees = "Invited: " + *summary;
        header.inviteesHelp = inviteeLines(meeting.attendees);
    }

    const std::string chosen = meeting.chosenTemplateTitle();
    header.templateLabel = chosen + " template";
    header.templateAccessibleName = "Template: " + chosen;
    header.builtIn = builtInRows(meeting);

    const NoteTemplate* active = meeting.activeNoteTemplate();
    // Templates past maximumCount get no row. An active one among them is therefore found missing
    // below and shown through activeUnlisted.
    const std::size_t listed = std::min(inputs.noteTemplates.size(), NoteTemplate::maximumCount);
    const auto firstListed = inputs.noteTemplates.begin();
    const auto endListed = firstListed + static_cast<std::ptrdiff_t>(listed);
    header.showsYours = listed > 0 || active;
    // Matching by identifier alone keeps an older copy of a listed template out of activeUnlisted;
    // its listed row offers the newer copy instead.
    if (active && std::none_of(firstListed, endListed, [&](const NoteTemplate& t) { return t.id == active->id; })) {
        header.activeUnlisted = active->displayTitle();
    }
    for (auto it = firstListed; it != endListed; ++it) {
        // If the meeting holds a copy of a template that was edited since, `same` is true and
        // `current` false: the row reads "Use latest …" and stays unchecked.
        const bool same = active && active->id == it->id;
        const bool current = same && *active == *it;
        header.yours.push_back(
            {it->id.text(),
             same && !current ? "Use latest " + OutsideText::isolated(it->displayTitle()) : it->displayTitle(),
             current});
    }

    header.transcriptToggle = inputs.showTranscript ? "Hide transcript" : "Show transcript";
    header.folderLabel = inputs.folder ? inputs.folder->name : std::string("Unfiled");
    header.folderSymbol = inputs.folder ? "folder" : "tray";
    header.folderAccessibleName =
        "Folder: " + (inputs.folder ? OutsideText::isolated(inputs.folder->name) : header.folderLabel);
    header.folderItems = inputs.folderItems;
    // The chip keeps the tag as stored; only the help and the accessible name, which set it inside
    // a sentence, use its isolated or cleaned form.
    for (const std::string& tag : meeting.tags()) {
        header.tags.push_back({tag, "Remove tag \u201C" + OutsideText::isolated(tag) + "\u201D",
                               "Remove tag " + OutsideText::cleaned(tag)});
    }
    header.tagPlaceholder = header.tags.empty() ? "Add tag" : "Add";
    header.tagFieldWidth = header.tags.empty() ? 64 : 44;
    return header;
}

}  // namespace nolt
