// The logic behind the library sidebar over a snapshot of the store's meetings and folder
// directory: which meetings a folder choice and a set of chosen tags show, how many each
// choice holds, and the tags in use with their counts. A meeting filed in a deleted or unknown
// folder counts as unfiled and belongs to no folder choice. Built per question from the
// store's current values and discarded; it refers to the meetings, so they must outlive it.
//
// Pure; any thread that owns the values.
#pragma once

#include "app/store/SidebarFolderFilter.h"
#include "core/model/MeetingList.h"
#include "core/model/Meeting.h"
#include "core/storage/FolderDirectory.h"

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace nolt {

class LibrarySidebar {
public:
    struct TagCount {
        std::string tag;
        std::int64_t count = 0;
        bool operator==(const TagCount&) const = default;
    };

    // The number of meetings each folder choice holds, counted in one pass.
    struct Counts {
        std::int64_t all = 0;
        std::int64_t fromDevices = 0;
        std::int64_t unfiled = 0;
        std::unordered_map<UUID, std::int64_t> folders;  // live folders holding a meeting
        std::int64_t of(const SidebarFolderFilter& filter) const;
    };

    LibrarySidebar(const MeetingList& meetings, const FolderDirectory& folders);

    bool matches(const Meeting& meeting, const SidebarFolderFilter& filter) const;
    std::int64_t count(const SidebarFolderFilter& filter) const;
    Counts counts() const;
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
    // The identifiers of the live folders: asked for every meeting.
    std::unordered_set<UUID> live_;
};

}  // namespace nolt
