/*
 * Answers the sidebar's questions by scanning the meetings afresh for every call, against a set of
 * live folder identifiers gathered once by the constructor. One rule, isUnfiled, decides whether a
 * meeting's folder still exists, and both matches and counts go through it or the same set, so the
 * number beside a choice agrees with the meetings listed under it. Lists and tag counts first
 * narrow the meetings with matches. Results of meetings() point into the caller's list.
 */
#include "app/store/LibrarySidebar.h"

#include "core/model/MeetingTags.h"
#include "core/text/Collator.h"
#include "core/text/Locales.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace nolt {

// Copies out only the identifiers, so the directory may go once this returns, while `meetings` is
// held by reference.
LibrarySidebar::LibrarySidebar(const MeetingList& meetings, const FolderDirectory& folders) : meetings_(meetings) {
    for (const MeetingFolder& folder : folders.folders) {
        if (!folder.isDeleted()) live_.insert(folder.id);
    }
}

bool LibrarySidebar::isUnfiled(const Meeting& meeting) const {
    return !meeting.folderID || !live_.contains(*meeting.folderID);
}

// A folder choice without an identifier matches nothing. The last test keeps a deleted folder
// empty too: its meetings already show as unfiled and would otherwise appear in both places.
bool LibrarySidebar::matches(const Meeting& meeting, const SidebarFolderFilter& filter) const {
    switch (filter.kind) {
        case SidebarFolderFilter::Kind::all: return true;
        case SidebarFolderFilter::Kind::unfiled: return isUnfiled(meeting);
        case SidebarFolderFilter::Kind::fromDevices: return meeting.recorderCapture.has_value();
        case SidebarFolderFilter::Kind::folder:
            return filter.folderID && meeting.folderID && *meeting.folderID == *filter.folderID &&
                   live_.contains(*filter.folderID);
    }
    return false;
}

std::int64_t LibrarySidebar::count(const SidebarFolderFilter& filter) const {
    return std::count_if(meetings_.begin(), meetings_.end(), [&](const Meeting& m) { return matches(m, filter); });
}

// Each meeting lands either in `unfiled` or in one folder, so those add up to `all`; `fromDevices`
// cuts across them. With two meetings in live folder A, one in a deleted folder and two in none,
// `all` is 5, `unfiled` 3 and A holds 2.
LibrarySidebar::Counts LibrarySidebar::counts() const {
    Counts counts;
    for (const Meeting& meeting : meetings_) {
        ++counts.all;
        if (meeting.recorderCapture.has_value()) ++counts.fromDevices;
        if (isUnfiled(meeting)) {
            ++counts.unfiled;
        } else {
            ++counts.folders[*meeting.folderID];
        }
    }
    return counts;
}

std::int64_t LibrarySidebar::Counts::of(const SidebarFolderFilter& filter) const {
    switch (filter.kind) {
        case SidebarFolderFilter::Kind::all: return all;
        case SidebarFolderFilter::Kind::unfiled: return unfiled;
        case SidebarFolderFilter::Kind::fromDevices: return fromDevices;
        // A folder that is deleted, unknown or empty has no entry and reads as 0, the same figure
        // count() gives.
        case SidebarFolderFilter::Kind::folder: {
            const auto found = filter.folderID ? folders.find(*filter.folderID) : folders.end();
            return found == folders.end() ? 0 : found->second;
        }
    }
    return 0;
}

std::vector<const Meeting*> LibrarySidebar::meetings(const SidebarFolderFilter& filter,
                                                     const std::set<std::string>& tags) const {
    std::vector<const Meeting*> shown;
    for (const Meeting& meeting : meetings_) {
        if (!matches(meeting, filter)) continue;
        // With no tags chosen, all_of is true and the folder choice alone decides.
        const bool tagged = std::all_of(tags.begin(), tags.end(), [&](const std::string& tag) {
            return MeetingTags::matches(meeting.tags(), tag);
        });
        if (tagged) shown.push_back(&meeting);
    }
    return shown;
}

std::vector<LibrarySidebar::TagCount> LibrarySidebar::tagCounts(const SidebarFolderFilter& filter) const {
    std::vector<TagCount> counts;
    std::unordered_map<std::string, std::size_t> positions;
    // Most meetings share a few tags written the same way: each text is folded once, the
    // meetings' own strings (held by meetings_) keyed as they are.
    std::unordered_map<std::string_view, std::size_t> byText;
    for (const Meeting& meeting : meetings_) {
        if (!matches(meeting, filter)) continue;
        for (const std::string& tag : meeting.tags()) {
            auto known = byText.find(tag);
            if (known == byText.end()) {
                // `positions` holds indexes into `counts`, which stay good as the vector grows. If
                // "Work" and "work" share a key, the first takes index 0 and the second, a new
                // text, finds 0 again: one entry, shown as "Work".
                const auto [at, added] = positions.try_emplace(MeetingTags::key(tag), counts.size());
                if (added) counts.push_back({tag, 0});
                known = byText.emplace(tag, at->second).first;
            }
            counts[known->second].count += 1;
        }
    }
    const Collator order = Collator::fileBrowserOrder(Locales::current());
    // Tags equal in both count and name order stay in the order they were first met.
    std::stable_sort(counts.begin(), counts.end(), [&](const TagCount& a, const TagCount& b) {
        if (a.count != b.count) return a.count > b.count;
        return order(a.tag, b.tag);
    });
    return counts;
}

SidebarFolderFilter LibrarySidebar::filter(const SidebarFolderFilter& filter, const UUID& removed) {
    if (filter == SidebarFolderFilter::folder(removed)) return SidebarFolderFilter::all();
    return filter;
}

}  // namespace nolt
