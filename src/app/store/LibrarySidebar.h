// The logic behind the library sidebar over a snapshot of the store's meetings and folder
// directory: which meetings a folder choice and a set of chosen tags show, how many each
// choice holds, and the tags in use with their counts. A meeting filed in a deleted or unknown
// folder counts as unfiled and belongs to no folder choice. Built per question from the
// store's current values and discarded; it refers to them, so they must outlive it.
//
// Pure; any thread that owns the values.
#pragma once

#include "app/store/SidebarFolderFilter.h"
#include "app/store/MeetingList.h"
#include "core/model/Meeting.h"
#include "core/storage/FolderDirectory.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace nolt {

class LibrarySidebar {
public:
    struct TagCount {
        std::string tag;
        std::int64_t count = 0;
        bool operator==(const TagCount&) const = default;
    };

    LibrarySidebar(const MeetingList& meetings, const FolderDirectory& folders)
        : meetings_(meetings), folders_(folders) {}

    bool matches(const Meeting& meeting, const SidebarFolderFilter& filter) const;
    std::int64_t count(const SidebarFolderFilter& filter) const;
    // The meetings of the choice that carry every chosen tag, in store order.
    std::vector<const Meeting*> meetings(const SidebarFolderFilter& filter, const std::set<std::string>& tags) const;
    // The tags of the choice's meetings, one entry per spelling-insensitive tag (as first met),
    // most used first, then in the order of names in the user's locale (numbers by value).
    std::vector<TagCount> tagCounts(const SidebarFolderFilter& filter) const;

    // The choice to keep after folder `removed` is deleted: "all" in place of that folder.
    static SidebarFolderFilter filter(const SidebarFolderFilter& filter, const UUID& removed);

private:
    bool isUnfiled(const Meeting& meeting) const;

    const MeetingList& meetings_;
    const FolderDirectory& folders_;
};

}  // namespace nolt
