// The main window's own state: what its detail column shows, the sidebar's search and filters,
// the folder prompts, the open sheets and confirmations, and the meeting detail pane's choices
// (notes tab, transcript find and filter, highlighted passage, chosen statement). The window's
// views read and write it through their facades; the rules that change it live with the views'
// presenters. It survives the views being rebuilt and is the single source of truth for each of
// these values. The store's selection stays in the store.
//
// Threads: the main thread only.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "app/base/Published.h"
#include "app/store/MeetingRenderCache.h"
#include "app/store/SidebarFolderFilter.h"
#include "core/notes/ProjectHistory.h"
#include "core/base/UUID.h"
#include "core/model/MeetingAttachment.h"
#include "core/storage/MeetingFolder.h"

namespace nolt {

struct MainWindowState {
    // What the detail column shows; `meeting` stays set while no meeting is selected.
    enum class LibraryDestination { home, people, meeting };
    // The notes tab of the meeting detail pane.
    enum class NotesPane { draft, enhanced };

    // The folder name prompt: create a folder (then file `thenFile` into it, when set), or
    // rename `folder`.
    struct FolderPrompt {
        enum class Kind { create, rename };
        Kind kind = Kind::create;
        std::optional<UUID> thenFile;
        std::optional<MeetingFolder> folder;
        bool operator==(const FolderPrompt&) const = default;
    };

    // The material waiting for the move-to-Trash confirmation.
    struct AttachmentRemoval {
        UUID meetingID;
        UUID attachmentID;
        std::string name;
        bool operator==(const AttachmentRemoval&) const = default;
    };

    Published<LibraryDestination> destination{LibraryDestination::home};
    Published<std::optional<UUID>> selectedPersonID;

    // Sheets, confirmations and the file importer.
    Published<bool> showingImporter{false};
    Published<std::optional<UUID>> importTargetID;
    Published<bool> showDelete{false};
    Published<bool> showComparison{false};
    Published<bool> showQuestions{false};
    Published<bool> showFollowUp{false};
    Published<std::optional<UUID>> chapterMeetingID;
    Published<std::optional<UUID>> repairSegmentID;
    Published<bool> showTermNote{false};
    Published<std::optional<MeetingAttachment>> editingAttachment;
    Published<std::optional<AttachmentRemoval>> attachmentRemoval;
    Published<std::optional<UUID>> rewriteMeetingID;
    // The meeting the delete confirmation was opened for: the one it deletes, whatever is
    // selected when its button is pressed.
    Published<std::optional<UUID>> deleteTargetID;

    // Requests of other windows and views, each presenting its sheet while set; closing the
    // sheet resets it. The project history opens on `projectHistoryScope` when one is set.
    Published<bool> showingLibraryAsk{false};
    Published<bool> showingProjectHistory{false};
    Published<bool> showingReviewedFollowUps{false};
    Published<bool> showingRecordingRecovery{false};
    Published<bool> showingClaimReview{false};
    Published<bool> showingGranolaImport{false};
    Published<std::optional<ProjectHistory::Scope>> projectHistoryScope;
    // The question the ask window opens with.
    Published<std::string> libraryAskQuestion;

    // The sidebar.
    Published<std::string> search;
    Published<SidebarFolderFilter> folderFilter;
    Published<std::set<std::string>> tagFilter;
    Published<std::optional<FolderPrompt>> folderPrompt;
    Published<std::string> folderName;
    Published<std::optional<MeetingFolder>> folderToDelete;

    // The meeting detail pane.
    Published<NotesPane> notesPane{NotesPane::draft};
    Published<std::string> transcriptQuery;
    Published<bool> showTranscript{true};
    Published<bool> showRawTranscript{false};
    Published<bool> showRecordingDetails{false};
    Published<bool> editingEnhanced{false};
    Published<std::optional<UUID>> recapCopiedID;
    Published<std::optional<std::string>> selectedNoteClaimKey;
    Published<std::optional<UUID>> highlightedSegmentID;
    Published<std::optional<std::string>> selectedEvidenceClaimKey;
    Published<std::optional<std::string>> speakerFilter;

    // Derived display data of the selected meeting, kept for the window's views.
    MeetingRenderCache renderCache;
};

}  // namespace nolt
