/*
 * Builds the menu as a flat list whose order is the order of the entries. No condition drops an
 * entry: the meeting's state sets only `enabled`, `checked` or a title, so the number of entries
 * depends on the export formats alone. Each entry's id is one of the header's constants or a
 * format's key.
 */
#include "app/detail/MoreMenu.h"

#include "app/exports/MeetingExportFormat.h"
#include "core/retention/RetentionPlanner.h"

namespace nolt {

MoreMenu MoreMenu::of(const Meeting& meeting, const MeetingActivity& activity, bool hasQuoteText) {
    // Read once, so the entries it gates agree within one menu.
    const bool blocked = activity.actionBlocked();
    // Any character counts as notes here, white space too.
    const bool hasNotes = !meeting.enhancedNotes.empty();
    const MeetingTemplate preset = meeting.meetingTemplate();
    const bool interview = preset == MeetingTemplate::interview || preset == MeetingTemplate::customerInterview;
    MoreMenu menu;
    menu.items = {
        {.id = std::string(followUp),
         .title = "Draft follow-up…",
         .systemImage = "envelope",
         .enabled = !blocked && hasNotes},
        {.id = std::string(compareModels),
         .title = "Compare models",
         .systemImage = "square.split.2x1",
         .enabled = !blocked && hasNotes},
        {.id = std::string(exportMarkdown), .title = "Export as Markdown…", .systemImage = "square.and.arrow.up"},
    };
    // Goes by the list of formats, so a format added there gets its entry here too. `enabled` is
    // not set, which keeps these exports independent of `blocked`.
    for (const MeetingExportFormat format : MeetingExportFormats::all) {
        menu.items.push_back({.id = std::string(MeetingExportFormats::key(format)),
                              .title = std::string(MeetingExportFormats::menuTitle(format)),
                              .systemImage = "square.and.arrow.up"});
    }
    menu.items.push_back({.id = std::string(exportConfirmedNotes),
                          .title = "Confirmed Notes Package…",
                          .systemImage = "checkmark.shield"});
    // Kept apart from the first list because the format entries, whose number may vary, go in
    // between. The two delete entries and the audio switch do not read `blocked`: deletion asks
    // about this meeting's own work or recording instead, so a shut gate alone disables neither.
    const std::vector<ActionItem> rest{
        {.id = std::string(exportBundle),
         .title = "Export meeting bundle",
         .systemImage = "archivebox",
         .enabled = !blocked},
        {.id = std::string(copyQuotes),
         .title = interview ? "Copy quote candidates" : "Copy pinned passages",
         .systemImage = "quote.bubble",
         .help = "Pin transcript passages first. The copied wording must be checked against saved audio before "
                 "sharing.",
         .enabled = !blocked && hasQuoteText},
        {.id = std::string(keepAudioForever),
         .title = "Keep this meeting's audio forever",
         .systemImage = "pin",
         .separatorBefore = true,
         .checked = RetentionPlanner::keepsAudioForever(meeting)},
        {.id = std::string(deleteAudio),
         .title = "Delete audio now…",
         .systemImage = "waveform.slash",
         .enabled = !meeting.availableAudio().empty() && !activity.meetingWorkHolds(meeting.id)},
        {.id = std::string(deleteMeeting),
         .title = "Delete meeting",
         .systemImage = "trash",
         .enabled = !activity.isRecording(meeting.id),
         .destructive = true,
         .separatorBefore = true},
    };
    menu.items.insert(menu.items.end(), rest.begin(), rest.end());
    return menu;
}

}  // namespace nolt
