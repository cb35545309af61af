// Writes meetings as Markdown notes into a folder the person chose (an Obsidian vault, say):
// "<day> <title>.md" with front matter carrying the meeting's `nolt_id` and a content hash, and
// beside it "<stem>/audio/" and "<stem>/attachments/" with copies the note links to. A later
// export recognises its own note by the identifier and rewrites it only while the hash still
// matches; a note the person edited is left alone and a new one is written beside it. Nothing
// else in the folder is changed or removed: the notes and copies are written as
// ".nolt-partial-<UUID>" files, made durable all together and only then renamed (StagedFiles),
// and a copy already there is kept when its content hash matches the source's. A meeting is
// reported exported only once its files are durable under their names.
//
// Stateless functions; any thread. `files` must be safe to use from the calling thread.
#pragma once

#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/exports/MarkdownExportOptions.h"
#include "app/exports/MarkdownExportResult.h"
#include "core/files/FileSystem.h"
#include "core/model/Meeting.h"
#include "core/text/TimeZone.h"

namespace nolt {
class StagedFiles;
}

namespace nolt::MarkdownVaultExport {

// Where one note's copies went: its stem and the copied file names by recording or attachment.
struct Layout {
    std::string stem;
    std::map<UUID, std::string> audioFiles;
    std::map<UUID, std::string> attachmentFiles;
};

struct Ownership {
    // foreign: not a note of this program (no front matter, no readable `nolt_id`).
    bool isNolt = false;
    UUID id;
    // The hash line matches the rest of the text: nobody edited it since it was written.
    bool intact = false;

    bool operator==(const Ownership&) const = default;
};

struct Environment {
    FileSystem& files;
    std::string appVersion;
    TimeZone timeZone;
};

using Pair = std::pair<Meeting, std::filesystem::path>;

// `from` is the meeting's folder in the library; `to` the export folder.
[[nodiscard]] std::expected<MarkdownExportResult, MarkdownExportError> exportMeeting(
    const Meeting& meeting, const std::filesystem::path& from, const std::filesystem::path& to,
    const MarkdownExportOptions& options, const Environment& environment);
// Sorted by start (else creation) time, then identifier; meetings still recording skipped.
MarkdownExportSummary exportAll(std::vector<Pair> meetings, const std::filesystem::path& to,
                                const MarkdownExportOptions& options, const Environment& environment);

// Removes the temporary files that a killed export left in the export folder `folder`: beside
// the notes and in each note's "audio/" and "attachments/". Links are never followed. The
// number removed.
int removeLeftovers(FileSystem& files, const std::filesystem::path& folder);

Ownership ownership(std::string_view text);
std::string baseName(const Meeting& meeting, const TimeZone& timeZone);
std::string day(Timestamp time, const TimeZone& timeZone);
std::string sanitizedTitle(std::string_view text);
std::string sanitizedFileName(std::string_view name);
// `used` holds lower-cased names; the chosen one is added.
std::string uniqueName(std::string_view name, std::set<std::string>& used);
std::optional<std::filesystem::path> safeSource(std::string_view relativePath, const std::filesystem::path& folder,
                                                FileSystem& files);
// Copies `source` to a temporary file staged in `staged` (in `group`) to become `destination`,
// unless a copy of the same content is there; true when it staged a new copy.
[[nodiscard]] std::expected<bool, FileError> place(const std::filesystem::path& source,
                                                   const std::filesystem::path& destination, FileSystem& files,
                                                   StagedFiles& staged, std::size_t group);
std::string sha256(std::string_view text);

}  // namespace nolt::MarkdownVaultExport
