// What the notes column of a meeting's detail pane shows: the "My notes" and "Enhanced" tabs;
// for the AI notes, "Rewrite…" (not while the action gate is shut or a backup or restore runs),
// how many statements are confirmed against a played passage, and Edit or Done; for the rough
// notes, "Insert outline" (only into blank notes), "Add term note", the hint and one row per
// term note; then the formatted AI notes, or the plain-text editor of the chosen note with its
// placeholder; the materials box and the pinned moments strip follow (their own rules).
//
// A plain value; of() is pure. Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/detail/AvailableAudio.h"
#include "app/detail/MeetingActivity.h"
#include "app/library/MainWindowState.h"
#include "core/model/EvidenceClaim.h"
#include "core/model/Meeting.h"

namespace nolt {

struct NotesWorkspace {
    struct EvidenceSummary {
        std::string text;
        // Every statement is confirmed (also when there is none): the filled symbol in green.
        bool complete = false;
        bool operator==(const EvidenceSummary&) const = default;
    };
    struct TermRow {
        UUID id;
        std::string text;
        bool operator==(const TermRow&) const = default;
    };

    static constexpr std::string_view rewriteHelp =
        "Preview a rewrite of the note or selected text before accepting it";
    static constexpr std::string_view summaryHelp =
        "Statements confirmed against a played passage. Click a line in the note to check it.";
    static constexpr std::string_view draftHint =
        "Jot the details you want Nolt to prioritize. Your words stay editable.";
    static constexpr std::string_view removeTermHelp = "Remove this spelling hint from future suggestions";

    MainWindowState::NotesPane pane = MainWindowState::NotesPane::draft;
    // The AI notes' toolbar (Enhanced tab with notes).
    bool showsEnhancedToolbar = false;
    bool rewriteEnabled = false;
    EvidenceSummary summary;
    std::string editTitle;
    std::string editHelp;
    // The rough notes' toolbar (My notes tab).
    bool showsDraftToolbar = false;
    bool insertOutlineEnabled = false;
    std::vector<TermRow> termRows;
    // The formatted AI notes show; otherwise the editor of `pane`'s text with `placeholder`.
    bool showsFormattedNotes = false;
    std::string placeholder;
    // "Meeting materials" and their count; none hides the box.
    std::optional<std::string> materialsCount;

    // `libraryBusy`: a backup or restore runs; `claims`, `available`: of the AI notes and recordings.
    static NotesWorkspace of(const Meeting& meeting, const MeetingActivity& activity, MainWindowState::NotesPane pane,
                             bool editingEnhanced, bool libraryBusy, const std::vector<EvidenceClaim>& claims,
                             AvailableAudio available);

    static EvidenceSummary evidenceSummary(const Meeting& meeting, const std::vector<EvidenceClaim>& claims,
                                           AvailableAudio available);

    bool operator==(const NotesWorkspace&) const = default;
};

}  // namespace nolt
