/*
 * Turns the store's meetings and folders and the window's filters into sidebar rows and tag menu
 * items, and carries the person's choices back. Nothing is remembered between calls: the rows and
 * the tag items are counted anew each time through a LibrarySidebar. A SidebarFolderFilter is what
 * identifies a row: it is counted, compared for the selection, stored by select and read by drop.
 * Choosing rows and tags changes only the window state, while dropping changes only the store.
 */
#include "app/library/FoldersSection.h"

#include "core/text/OutsideText.h"

#include "app/store/LibrarySidebar.h"
#include "core/model/MeetingTags.h"

#include <algorithm>

namespace nolt::FoldersSection {

namespace {

// The count is left out while loading, as it would be read aloud before it is final. Only 1 takes
// the singular: zero gives "0 meetings".
std::string accessibleName(const std::string& title, std::int64_t count, bool loading) {
    if (loading) return title + ", loading";
    return title + ", " + std::to_string(count) + " meeting" + (count == 1 ? "" : "s");
}

std::string joinedTags(const MainWindowState& state) {
    std::string joined;
    for (const std::string& tag : state.tagFilter.get()) {  // a std::set: plain string order
        if (!joined.empty()) joined += ", ";
        // Each tag is isolated by itself before joining, so the separators stay outside the
        // person's text.
        joined += OutsideText::isolated(tag);
    }
    return joined;
}

}  // namespace

std::vector<FolderRowItem> rows(const MeetingStore& store, const MainWindowState& state) {
    // One pass for every row's count, not one per row.
    const LibrarySidebar::Counts counts = LibrarySidebar(store.meetings().get(), store.folders().get()).counts();
    // On any other destination no row is selected, though the folder filter keeps its value.
    const bool onMeetings = state.destination.get() == MainWindowState::LibraryDestination::meeting;
    std::vector<FolderRowItem> rows;
    auto add = [&](SidebarFolderFilter filter, std::string title, std::string icon, bool dropTarget,
                   std::string help = {}) {
        const std::int64_t count = counts.of(filter);
        FolderRowItem row{.filter = filter,
                          .title = std::move(title),
                          .icon = std::move(icon),
                          .count = count,
                          .selected = onMeetings && state.folderFilter.get() == filter,
                          .dropTarget = dropTarget,
                          .help = std::move(help)};
        // A folder's name is a person's; the other rows are named by Nolt.
        const bool named = filter.kind == SidebarFolderFilter::Kind::folder;
        // Reads row.title because `title` has been moved into the row by now.
        row.accessibleName =
            accessibleName(named ? OutsideText::isolated(row.title) : row.title, count, store.loading().get());
        rows.push_back(std::move(row));
    };
    add(SidebarFolderFilter::all(), "All meetings", "tray.full", false);
    add(SidebarFolderFilter::fromDevices(), "From devices", "iphone", false, std::string(fromDevicesHelp));
    // Two live folders make five rows: the two fixed ones, the folders and "Unfiled". With no live
    // folder only the two fixed rows remain.
    const std::vector<MeetingFolder> live = store.folders().get().live();
    for (const MeetingFolder& folder : live) add(SidebarFolderFilter::folder(folder.id), folder.name, "folder", true);
    if (!live.empty()) add(SidebarFolderFilter::unfiled(), "Unfiled", "tray", true);
    return rows;
}

void select(MainWindowState& state, const SidebarFolderFilter& filter) {
    state.folderFilter.set(filter);
    state.destination.set(MainWindowState::LibraryDestination::meeting);
    // Leftover tags or search text would hide recordings that this row's count includes. The other
    // rows keep both, so a tag filter carries over from folder to folder.
    if (filter.kind == SidebarFolderFilter::Kind::fromDevices) {
        state.tagFilter.set({});
        state.search.set("");
    }
}

void drop(MeetingStore& store, const SidebarFolderFilter& filter, const std::vector<UUID>& meetingIDs) {
    const std::optional<UUID> folder =
        filter.kind == SidebarFolderFilter::Kind::folder ? filter.folderID : std::nullopt;
    // "All meetings" and "From devices" must stop here: their `folder` is empty just like that of
    // "Unfiled", so going on would take the dropped meetings out of their folders.
    if (filter.kind != SidebarFolderFilter::Kind::folder && filter.kind != SidebarFolderFilter::Kind::unfiled) return;
    for (const UUID& id : meetingIDs) store.moveMeeting(id, folder);
}

std::string newFolderHelp(const MeetingStore& store) {
    return store.folders().get().live().empty()
               ? "Group meetings in folders. Drag a meeting onto a folder to file it."
               : "Drag a meeting onto a folder to file it, or use Move to folder in its menu.";
}

bool tagMenuShown(const std::vector<TagMenuItem>& items, const MainWindowState& state) {
    // Chosen tags keep the menu visible even when the current folder has no tags to offer;
    // otherwise a filter could be active with nothing showing it.
    return !state.tagFilter.get().empty() || !items.empty();
}

std::string tagMenuLabel(const MainWindowState& state) {
    return state.tagFilter.get().empty() ? std::string("Filter by tag") : joinedTags(state);
}

std::string tagMenuAccessibleName(const MainWindowState& state) {
    return state.tagFilter.get().empty() ? std::string("Filter by tag") : "Tag filter: " + joinedTags(state);
}

std::vector<TagMenuItem> tagMenuItems(const MeetingStore& store, const MainWindowState& state) {
    // Chosen tags are compared by key, since the spelling listed for the folder can differ from
    // the one that was chosen.
    std::set<std::string> chosenKeys;
    for (const std::string& tag : state.tagFilter.get()) chosenKeys.insert(MeetingTags::key(tag));
    std::vector<TagMenuItem> items;
    // The counts follow the folder filter alone, so choosing one tag does not change the numbers
    // beside the others.
    for (const LibrarySidebar::TagCount& entry :
         LibrarySidebar(store.meetings().get(), store.folders().get()).tagCounts(state.folderFilter.get())) {
        items.push_back({.tag = entry.tag,
                         .count = entry.count,
                         .chosen = chosenKeys.contains(MeetingTags::key(entry.tag)),
                         .title = OutsideText::isolated(entry.tag) + " (" + std::to_string(entry.count) + ")"});
    }
    return items;
}

void toggleTag(MainWindowState& state, const std::string& tag) {
    std::set<std::string> tags = state.tagFilter.get();
    const std::string key = MeetingTags::key(tag);
    // The set is ordered by spelling, not by key, so a plain lookup would miss the same tag
    // written differently; hence the scan. As a tag is inserted only when no key matches, toggling
    // never adds a second spelling of a chosen tag.
    const auto found =
        std::find_if(tags.begin(), tags.end(), [&](const std::string& t) { return MeetingTags::key(t) == key; });
    if (found != tags.end()) {
        tags.erase(found);
    } else {
        tags.insert(tag);
    }
    state.tagFilter.set(std::move(tags));
}

}  // namespace nolt::FoldersSection
