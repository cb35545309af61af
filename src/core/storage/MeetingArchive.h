// The portable meeting bundle: a self-contained folder that carries one meeting out of a library
// and into a library again as a separate copy. Layout: "manifest.json" (the Manifest, format 2;
// versions 1 and 2 are read), "audio/" (one file per recording that is not removed, always made
// by export), "attachments/" (only when the meeting has attachments) and "note.md", the meeting
// as Markdown (markdown()).
//
// Both directions build the result in a hidden staging folder beside the target and move it
// into place only when it is complete, never replacing anything already there; a failed run
// leaves nothing at the target and removes its staging folder. Every file is copied from the
// descriptor that was checked (ContainedFile.h): no symbolic link, FIFO or device is followed
// or copied, and no path from the meeting or the manifest reaches outside its folder. Import
// makes every check before it writes anything.
//
// Stateless functions, synchronous on the caller's thread. The Environment's file system and
// clock must outlive the call.
#pragma once

#include "core/base/Clock.h"
#include "core/files/FileSystem.h"
#include "core/model/Meeting.h"
#include "core/storage/ArchiveError.h"
#include "core/storage/BundleNoteServices.h"
#include "core/storage/MeetingArchiveManifest.h"

#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nolt::MeetingArchive {

// The version written into every new manifest, and the versions import accepts.
inline constexpr std::int64_t formatVersion = 2;
inline constexpr std::int64_t oldestSupportedFormatVersion = 1;

// The recording file extensions a bundle carries, compared in lower case.
inline constexpr std::array<std::string_view, 6> audioExtensions = {"m4a", "mp3", "wav", "mp4", "mpeg", "webm"};

// The text a meeting that was recording or processing when it was exported gets as its error.
inline constexpr std::string_view unfinishedExportError =
    "This meeting was exported before recording or processing finished. Review its saved audio.";

struct Environment {
    FileSystem& files;
    const Clock& clock;
    NoteServices note = NoteServices::standard();
};

// Writes the bundle of `meeting`, whose recordings and attachments lie in `meetingFolder`, as
// the new folder `destination`. The meeting and the library are never changed.
[[nodiscard]] std::expected<void, ArchiveError> exportMeeting(const Meeting& meeting,
                                                              const std::filesystem::path& meetingFolder,
                                                              const std::filesystem::path& destination,
                                                              const std::optional<std::string>& deviceID,
                                                              const Environment& environment);

// Reads the bundle folder `bundle` into the library's meetings folder and gives the imported
// meeting, whose folder is complete on disk. It keeps the bundle's identifier unless a folder of
// the library already has it (in any letter case), and records where it came from in
// `importedFrom`.
[[nodiscard]] std::expected<Meeting, ArchiveError> importMeeting(const std::filesystem::path& bundle,
                                                                 const std::filesystem::path& meetingsFolder,
                                                                 const std::optional<std::string>& deviceID,
                                                                 const Environment& environment);

// The meeting as a Markdown note that a person can read without the app.
std::string markdown(const Meeting& meeting, const NoteServices& services = NoteServices::standard());

// A recording's file name: not empty, not "." or "..", not beginning with ".", without "/" or
// "\", with one of audioExtensions.
bool safeName(std::string_view name);
// A recording's path in a library: a safe name, or "audio/" followed by one.
bool safeSourcePath(std::string_view path);

}  // namespace nolt::MeetingArchive
