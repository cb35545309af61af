// The "Folders" section of the sidebar: its rows (all meetings, from devices, each live folder
// in name order, unfiled once there are folders) with their counts, selection and accessible
// names, what choosing a row or dropping meetings on it does, the new-folder help, and the tag
// filter menu (its label, items and toggling a tag by its spelling-insensitive key). Counts
// follow each row's folder filter only, never the tags or the search.
//
// Pure functions over the store and the window state; the main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/library/MainWindowState.h"
#include "app/store/MeetingStore.h"

namespace nolt {

struct FolderRowItem {
    SidebarFolderFilter filter;
    std::string title;
    std::string icon;
    std::int64_t count = 0;
    bool selected = false;
    // Meetings can be dropped on it (folders and "Unfiled").
    bool dropTarget = false;
    std::string help;
    // "Design, 1 meeting", "Design, 2 meetings"; "Design, loading" while the library is read
    // (the view shows no count then).
    std::string accessibleName;
    bool operator==(const FolderRowItem&) const = default;
};

struct TagMenuItem {
    std::string tag;
    std::int64_t count = 0;
    bool chosen = false;
    // "design (3)".
    std::string title;
    bool operator==(const TagMenuItem&) const = default;
};

namespace FoldersSection {

inline constexpr std::string_view fromDevicesHelp =
    "Recordings received from your phone and watch. Select one to listen, process or review.";

std::vector<FolderRowItem> rows(const MeetingStore& store, const MainWindowState& state);
// Choosing a row: its filter, the meeting destination; "From devices" also empties the tags
// and the search.
void select(MainWindowState& state, const SidebarFolderFilter& filter);
// Files the dropped meetings into the row's folder ("Unfiled": none), in order.
void drop(MeetingStore& store, const SidebarFolderFilter& filter, const std::vector<UUID>& meetingIDs);

std::string newFolderHelp(const MeetingStore& store);

// The tag menu shows while there are tags in the folder scope (its `items`) or tags are chosen.
bool tagMenuShown(const std::vector<TagMenuItem>& items, const MainWindowState& state);
// "Filter by tag", else the chosen tags sorted and joined by ", ".
std::string tagMenuLabel(const MainWindowState& state);
// "Filter by tag", else "Tag filter: " and the joined list.
std::string tagMenuAccessibleName(const MainWindowState& state);
std::vector<TagMenuItem> tagMenuItems(const MeetingStore& store, const MainWindowState& state);
// Removes the chosen tag with the same key, else adds `tag` as written.
void toggleTag(MainWindowState& state, const std::string& tag);

}  // namespace FoldersSection

}  // namespace nolt
