// What the top block of a meeting's detail pane shows: the title to edit, the title suggestion
// row ("Suggested: …" with "Use title" and dismiss, or the "Suggest a subject" button of a
// recorder meeting still named by its device), the details line (creation date, other-device
// note, invitees with their full list as help), the note template menu (the built-in presets,
// then the person's templates with the meeting's active one checked, "Use latest …" for an
// older copy of one, and a plain checked row for an active template no longer in the list), and
// the folder and tags line (the folder menu with its label, and the tag chips with the add
// field, whose prompt and width shrink once a tag exists).
//
// The store's copy of the meeting, when there is one, is what the header shows; edits live in
// MeetingHeaderEdits. A plain value; of() is pure. Any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/detail/MeetingActivity.h"
#include "app/library/FolderMenus.h"
#include "core/model/Meeting.h"
#include "core/model/ModelChoice.h"
#include "core/model/NoteTemplate.h"
#include "core/text/DateFormatter.h"

namespace nolt {

struct MeetingHeader {
    // One row of the template menu: a preset's raw value or a template's identifier text.
    struct TemplateRow {
        std::string id;
        std::string title;
        bool checked = false;
        bool operator==(const TemplateRow&) const = default;
    };

    // One tag chip and its remove button.
    struct Tag {
        std::string text;
        std::string removeHelp;
        std::string removeAccessibleName;
        bool operator==(const Tag&) const = default;
    };

    struct Inputs {
        // The title as shown: the stored one, or a recorder meeting's default title.
        std::string displayTitle;
        // A recorder meeting whose title is still one its device gave.
        bool hasDefaultTitle = false;
        ModelChoice writing;
        const std::vector<NoteTemplate>& noteTemplates;
        const DateFormatter& dates;
        // The live folder the meeting is filed in, and the folder menu's items.
        std::optional<MeetingFolder> folder;
        std::vector<FolderMenuItem> folderItems;
        // The window shows the transcript column.
        bool showTranscript = true;
    };

    static constexpr std::string_view titlePlaceholder = "Meeting title";
    static constexpr std::string_view useTitle = "Use title";
    static constexpr std::string_view dismissTitle = "Dismiss";
    static constexpr std::string_view dismissHelp = "Keep the current recording name";
    static constexpr std::string_view suggestTitle = "Suggest a subject";
    static constexpr std::string_view suggestHelp =
        "Suggest a recording name using your selected local writer. Review it before applying.";
    static constexpr std::string_view otherDeviceLabel = "Other-device audio";
    static constexpr std::string_view otherDeviceHelp =
        "This computer's microphone may contain every participant; speaker labels need review.";
    static constexpr std::string_view templateHelp =
        "Shapes the next enhanced note. Your draft is never replaced. Edit reusable templates in Settings → "
        "Templates.";
    static constexpr std::string_view tagFieldAccessibleName = "Add tag";
    // The template menu's section heads.
    static constexpr std::string_view builtInHeading = "Built-in";
    static constexpr std::string_view yoursHeading = "Yours";

    std::string title;
    // The stored suggestion ("Suggested: …" shows it); none hides the row's first form.
    std::optional<std::string> suggestion;
    // "Suggest a subject" shows; enabled while the action gate is open.
    bool offersSubject = false;
    bool subjectEnabled = false;
    std::string dateText;
    bool otherDevice = false;
    // "Invited: …" and its help, one invitee a line.
    std::optional<std::string> invitees;
    std::string inviteesHelp;
    std::string templateLabel;
    std::string templateAccessibleName;
    std::vector<TemplateRow> builtIn;
    // The "Yours" section shows when the person has templates or one is active.
    bool showsYours = false;
    // The active template's title when no listed template is it.
    std::optional<std::string> activeUnlisted;
    std::vector<TemplateRow> yours;
    // The transcript button of the action row: "Hide transcript" or "Show transcript", also its help.
    std::string transcriptToggle;
    static constexpr std::string_view transcriptSymbol = "sidebar.right";
    // The folder menu: "Unfiled" or the folder's name, its symbol and "Folder: …".
    std::string folderLabel;
    std::string folderSymbol;
    std::string folderAccessibleName;
    std::vector<FolderMenuItem> folderItems;
    std::vector<Tag> tags;
    // "Add tag" and 64 points wide while there is no tag, else "Add" and 44.
    std::string tagPlaceholder;
    double tagFieldWidth = 64;

    static MeetingHeader of(const Meeting& meeting, const MeetingActivity& activity, const Inputs& inputs);

    // The help text of "Invited": each invitee other than the user as name · address, a line each.
    static std::string inviteeLines(const std::vector<MeetingAttendee>& attendees);

    bool operator==(const MeetingHeader&) const = default;
};

}  // namespace nolt
