// The folder Zoom saves a local recording in, named after the meeting's start and topic: its
// audio and video files, perhaps a subfolder with one audio file per participant, perhaps a
// subtitle transcript, and while Zoom still converts the recording a ".zoom" file. plan() turns
// such a folder into the one import it makes: which files become the meeting's tracks, the
// transcript that comes along, and the title and date its name gives.
//
// Pure apart from the listings; any thread, one FileSystem call at a time.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/audioimport/ImportPlan.h"
#include "core/files/FileSystem.h"
#include "core/text/TimeZone.h"

namespace nolt::ZoomRecording {

inline constexpr std::string_view stillConverting =
    "Zoom hasn't finished converting this recording. Open it in Zoom to convert, then import again.";
inline constexpr std::string_view noRecording = "This Zoom folder has no audio or video recording.";

// None when the folder's name is no Zoom recording folder's, Zoom still converts it, or it
// holds no audio or video file.
std::optional<ImportPlan> plan(const std::filesystem::path& folder, const TimeZone& timeZone, FileSystem& files);

// Whether any entry of the folder, hidden ones included, ends in ".zoom" (false when it cannot
// be listed).
bool isStillConverting(const std::filesystem::path& folder, FileSystem& files);

// The folder's entries without hidden ones, in the file manager's name order (letter case
// aside, runs of digits by their value, equal names kept in listing order); empty when it
// cannot be listed.
std::vector<std::filesystem::path> sortedContents(const std::filesystem::path& folder, FileSystem& files);

// The participant a per-participant file names ("audioAnn_Lee21.m4a" gives "Ann Lee").
std::optional<std::string> participantName(const std::filesystem::path& file);

}  // namespace nolt::ZoomRecording
