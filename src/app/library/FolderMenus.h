// The small filing and tagging rules of the library: the items of a meeting's folder menus
// (the header's menu, which checks the current folder, and the list's "Move to folder"
// submenu, which disables it), the meeting identifiers read from dropped texts, and the tag
// editor's commit of what was typed. A meeting filed in a deleted folder counts as unfiled.
//
// Pure functions; the main thread (as the store's).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/store/MeetingStore.h"

namespace nolt {

struct FolderMenuItem {
    enum class Kind { unfiled, folder, newFolder };
    Kind kind = Kind::unfiled;
    std::optional<UUID> folderID;
    std::string title;
    bool checked = false;
    bool enabled = true;
    // A divider goes before this item.
    bool dividerBefore = false;
    bool operator==(const FolderMenuItem&) const = default;
};

namespace FolderMenus {

inline constexpr std::string_view headerHelp = "The folder this meeting is filed in";

// The live folder the meeting is filed in; none for unfiled, a deleted folder or no meeting.
std::optional<MeetingFolder> currentFolder(const MeetingStore& store, const UUID& meetingID);
// The header menu: the current folder checked, every item enabled.
std::vector<FolderMenuItem> headerItems(const MeetingStore& store, const UUID& meetingID);
// "Move to folder": the current place disabled, nothing checked.
std::vector<FolderMenuItem> moveItems(const MeetingStore& store, const UUID& meetingID);
// The header menu's label ("Unfiled" or the folder's name) and accessible name ("Folder: …").
std::string headerLabel(const MeetingStore& store, const UUID& meetingID);

}  // namespace FolderMenus

namespace MeetingDrag {

// The texts that parse as meeting identifiers, in order, repeats kept.
std::vector<UUID> ids(const std::vector<std::string>& texts);

}  // namespace MeetingDrag

namespace MeetingTagsEditor {

inline constexpr std::string_view help = "Type a tag and press Return. Tags are searchable and filter the sidebar.";

// The tags after committing `draft`: its comma-separated pieces appended to `tags`, the whole
// list normalised with the first spelling of each tag kept; none when `draft` is blank (then
// nothing is written).
std::optional<std::vector<std::string>> commit(const std::vector<std::string>& tags, std::string_view draft);
// `tags` without every element exactly equal to `tag`.
std::vector<std::string> removing(const std::vector<std::string>& tags, const std::string& tag);

}  // namespace MeetingTagsEditor

}  // namespace nolt
