// Turns the files and folders a person brings in (a drop, the open panel, the watched folder)
// into what an import makes of them before anything is copied: one plan per meeting (a single
// recording, or the tracks of a recorder take, with a transcript named like it), the items
// left out with the sentence that says why, and the meeting and recorder capture bundles
// among them. A Zoom recording folder, given or met one level down, is one plan, listed first;
// other given folders are opened one level deep; files are taken once, at their first position. Reads folder listings
// only, never a file's contents; never fails.
//
// Pure apart from the listings; any thread, one FileSystem call at a time.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/audioimport/ImportPlan.h"
#include "core/files/FileSystem.h"
#include "core/text/TimeZone.h"

namespace nolt {

// An item that is not imported, by its file or folder name.
struct ImportSkip {
    std::string name;
    std::string reason;

    bool operator==(const ImportSkip&) const = default;
};

struct ImportPlanResult {
    std::vector<ImportPlan> plans;
    std::vector<ImportSkip> skips;
    // Folders ending in ".nolt".
    std::vector<std::filesystem::path> meetingBundles;
    // Folders or files ending in ".noltcapture".
    std::vector<std::filesystem::path> captureBundles;
};

namespace ImportPlanner {

inline constexpr std::string_view emptyFolder = "This folder is empty or Nolt can't read it.";
inline constexpr std::string_view notMedia =
    "Not an audio or video file. To keep documents with a meeting, use Attach file.";
inline constexpr std::string_view transcriptAlone =
    "Transcripts are imported with their audio. Drop the audio file; a transcript with the same name beside it is "
    "added automatically.";

ImportPlanResult plan(const std::vector<std::filesystem::path>& urls, const TimeZone& timeZone, FileSystem& files);

// The transcript files in `file`'s own folder, in listing order; none when it cannot be listed.
std::vector<std::filesystem::path> siblings(const std::filesystem::path& file, FileSystem& files);

// Whether `path` names a folder (false when that cannot be read).
bool isDirectory(const std::filesystem::path& path, FileSystem& files);

}  // namespace ImportPlanner

}  // namespace nolt
