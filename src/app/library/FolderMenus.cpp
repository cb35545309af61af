#include "app/library/FolderMenus.h"

#include "core/model/MeetingTags.h"
#include "core/text/OutsideText.h"

#include <algorithm>

namespace nolt {

namespace FolderMenus {

std::optional<MeetingFolder> currentFolder(const MeetingStore& store, const UUID& meetingID) {
    const Meeting* meeting = store.meeting(meetingID);
    if (!meeting || !meeting->folderID.optional()) return std::nullopt;
    return store.folders().get().folder(*meeting->folderID.optional());
}

namespace {

std::vector<FolderMenuItem> items(const MeetingStore& store, const UUID& meetingID, bool checks) {
    const std::optional<MeetingFolder> current = currentFolder(store, meetingID);
    std::vector<FolderMenuItem> items;
    items.push_back({.kind = FolderMenuItem::Kind::unfiled,
                     .title = "Unfiled",
                     .checked = checks && !current,
                     .enabled = checks || current.has_value()});
    for (const MeetingFolder& folder : store.folders().get().live()) {
        const bool isCurrent = current && current->id == folder.id;
        items.push_back({.kind = FolderMenuItem::Kind::folder,
                         .folderID = folder.id,
                         .title = OutsideText::isolated(folder.name),
                         .checked = checks && isCurrent,
                         .enabled = checks || !isCurrent});
    }
    items.push_back({.kind = FolderMenuItem::Kind::newFolder, .title = "New folder…", .dividerBefore = true});
    return items;
}

}  // namespace

std::vector<FolderMenuItem> headerItems(const MeetingStore& store, const UUID& meetingID) {
    return items(store, meetingID, true);
}

std::vector<FolderMenuItem> moveItems(const MeetingStore& store, const UUID& meetingID) {
    return items(store, meetingID, false);
}

std::string headerLabel(const MeetingStore& store, const UUID& meetingID) {
    const std::optional<MeetingFolder> current = currentFolder(store, meetingID);
    return current ? current->name : std::string("Unfiled");
}

}  // namespace FolderMenus

namespace MeetingDrag {

std::vector<UUID> ids(const std::vector<std::string>& texts) {
    std::vector<UUID> ids;
    for (const std::string& text : texts) {
        if (std::optional<UUID> id = UUID::parse(text)) ids.push_back(*id);
    }
    return ids;
}

}  // namespace MeetingDrag

namespace MeetingTagsEditor {

std::optional<std::vector<std::string>> commit(const std::vector<std::string>& tags, std::string_view draft) {
    if (!MeetingTags::normalize(draft)) return std::nullopt;
    std::vector<std::string> next = tags;
    std::size_t start = 0;
    while (start <= draft.size()) {
        const std::size_t comma = draft.find(',', start);
        const std::string_view piece =
            draft.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (!piece.empty()) next.emplace_back(piece);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return MeetingTags::normalize(next);
}

std::vector<std::string> removing(const std::vector<std::string>& tags, const std::string& tag) {
    std::vector<std::string> kept = tags;
    std::erase(kept, tag);
    return kept;
}

}  // namespace MeetingTagsEditor

}  // namespace nolt
