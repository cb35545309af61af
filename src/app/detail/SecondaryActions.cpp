/*
 * Builds the row in one pass, pushing entries in the order they are to appear. Add and Ask are
 * pushed on every call, Update notes and Brief only under their conditions, so a position in the
 * list identifies nothing and the id does. Unavailability takes two forms: an entry whose
 * condition fails is left out, while one that has to wait for the gate stays in place with
 * `enabled` false.
 */
#include "app/detail/SecondaryActions.h"

#include "app/detail/WorkflowStatus.h"
#include "core/notes/MeetingStatus.h"

namespace nolt {

SecondaryActions SecondaryActions::of(const Meeting& meeting, const MeetingActivity& activity, bool compact,
                                      MeetingPrimaryAction nextAction, bool hasBriefHistory, bool canAsk) {
    // Read once, so Update notes, Add and Ask agree about the gate within one row.
    const bool blocked = activity.actionBlocked();
    SecondaryActions row;
    // The raw text counts here: notes of only white space still offer an update.
    if (!meeting.enhancedNotes.empty() && MeetingStatus::hasSourceMaterial(meeting) &&
        !MeetingStatus::hasUntranscribedAudio(meeting)) {
        row.controls.push_back({.id = std::string(updateNotes),
                                .title = "Update notes",
                                .systemImage = std::string(WorkflowStatus::threeStars),
                                .help = "Rewrite the note from your draft and transcript. Changed lines lose their "
                                        "confirmations.",
                                .enabled = !blocked,
                                .compact = compact});
    }
    row.controls.push_back({.id = std::string(add),
                            .title = "Add",
                            .systemImage = "plus",
                            .help = "Record more, import audio, or attach meeting materials",
                            .enabled = !blocked});
    if (hasBriefHistory) {
        // `enabled` is not set here, so the entry keeps the default of ActionItem and the gate has
        // no say in it.
        row.controls.push_back({.id = std::string(brief),
                                .title = "Brief",
                                .systemImage = "list.bullet.rectangle",
                                .help = "What was decided, left open or worth knowing from earlier meetings with "
                                        "these people",
                                .compact = compact});
    }
    // Either a shut gate or a false `canAsk` disables the button, but it keeps its place in the
    // row.
    row.controls.push_back({.id = std::string(ask),
                            .title = "Ask",
                            .systemImage = "bubble.left.and.text.bubble.right",
                            .help = "Ask a question about this meeting",
                            .enabled = !blocked && canAsk,
                            .compact = compact});

    // The primary button already offers a first recording.
    if (!activity.recordingBusy(meeting.id) && nextAction != MeetingPrimaryAction::startRecording) {
        // Both tests must pass, so a busy recording removes the entry whatever the next action is.
        // The three entries below have no condition, which means the menu is never empty.
        row.addItems.push_back({.id = std::string(recordMore), .title = "Record more", .systemImage = "record.circle"});
    }
    row.addItems.push_back(
        {.id = std::string(importAudio), .title = "Import audio…", .systemImage = "square.and.arrow.down"});
    row.addItems.push_back({.id = std::string(storyChapters), .title = "Story chapters…", .systemImage = "book.pages"});
    row.addItems.push_back({.id = std::string(attachFile), .title = "Attach file…", .systemImage = "paperclip"});
    return row;
}

}  // namespace nolt
