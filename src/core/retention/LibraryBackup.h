// Library backup, verification and restore, and the file operations they share.
//
// A backup is a folder with "manifest.json" and a "library" folder holding a byte-for-byte
// copy of the library's content. `create` copies into a hidden working folder beside the
// destination, hashing while it copies, verifies the copy by reading it again, writes and
// re-reads the manifest and only then moves the finished folder under the destination's
// name; an earlier backup there goes to the Trash first. `restore` copies a backup inside the
// kernel into a hidden staging folder beside the library, checking each copy against the
// manifest on a thread of its own while the next file copies, then moves the library's content
// into a visible safety copy and the restored files in, rolling everything back on failure.
// That swap is journaled (RestoreSwap), so a launch after a kill finishes it or takes it back,
// and the hidden folders of interrupted work are removed (LibraryBackupRecovery.h).
// Paths that belong to this machine (`staysInPlace`) are never copied, moved or replaced.
//
// Every file operation goes through the given FileSystem; nothing is ever deleted
// recursively except the operation's own working, staging or placed files. Synchronous:
// run on a background thread. `isCancelled` is polled between files and chunks; `progress`
// is called on the caller's thread. No state is shared between calls; keeping other writers
// away from the library is the caller's job (LibraryOperationRunner).
#pragma once

#include "core/base/Timestamp.h"
#include "core/files/FileSystem.h"
#include "core/files/Trash.h"
#include "core/retention/LibraryBackupError.h"
#include "core/retention/LibraryBackupManifest.h"
#include "core/retention/LibraryBackupProgress.h"
#include "core/text/TimeZone.h"

#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt::LibraryBackup {

using Path = std::filesystem::path;
template <class T>
using Result = std::expected<T, LibraryBackupError>;
using IsCancelled = std::function<bool()>;
using Progress = std::function<void(const LibraryBackupProgress&)>;
// Moves one file or folder from the first location to the second.
using Mover = std::function<std::expected<void, FileError>(const Path& from, const Path& to)>;

inline constexpr std::string_view manifestName = "manifest.json";
inline constexpr std::string_view contentFolder = "library";
// The search index and its companion files: every path that begins with these characters.
inline constexpr std::string_view searchIndexPrefix = "local/index.sqlite";
// Paths of this machine, each with everything below it. Beyond the downloaded models, import
// staging, device identity and backup status, the records that tie the library to this
// machine's accounts, keyring and devices stay too: restored onto another machine they would
// point at reminders, calendar accounts, paired recorders and assistant grants that are not
// there, and the write lock belongs to the running app.
inline constexpr std::array<std::string_view, 10> staysOnThisComputer{
    "models",
    "local/import-staging",
    "local/device.json",
    "local/backup-status.json",
    "local/reminders-receipts.json",
    "local/calendar-settings.json",
    "local/recorder-devices.json",
    "local/recorder-cloud.json",
    "local/assistant-access.json",
    "local/library.lock",
};

struct Item {
    std::string path;
    std::int64_t size = 0;
    bool operator==(const Item&) const = default;
};

struct CopyResult {
    std::string sha256;
    std::int64_t bytes = 0;
};

struct RestoreResult {
    LibraryBackupManifest manifest;
    // Holds the library's previous content; never removed after success.
    Path safetyCopy;

    // Tells the person where the previous library went, by its full path: the library lives in
    // a hidden folder, so its siblings are not found by browsing.
    std::string safetyCopyNote() const;
    bool operator==(const RestoreResult&) const = default;
};

// --- Shared operations ------------------------------------------------------------------------

bool staysInPlace(std::string_view relativePath);
// Not staying in place and no component beginning with a dot.
bool isLibraryContent(std::string_view relativePath);
// The regular files of the library that belong in a backup, sorted by path. Links are not
// followed; hidden and staying folders are not entered. An entry that vanishes while listing
// is passed over; a folder that cannot be listed fails, since a backup without it would look
// complete.
[[nodiscard]] Result<std::vector<Item>> libraryFiles(FileSystem& files, const Path& root);
// diskFull when the volume that holds (or will hold) `location` has less than `needed` plus
// 16 MiB available; no check when the volume cannot be asked.
[[nodiscard]] Result<void> ensureSpace(FileSystem& files, std::int64_t needed, const Path& location);
// Copies `source` (links refused) to a new `target`, hashing on the way, starts writing it
// back to the device and gives it the source's modification time. The caller makes the copies
// durable (syncFiles, or a sync of the whole file system) before it publishes them, so that
// the device writes one file while the next is copied. A partly written target is left for the caller to remove.
[[nodiscard]] Result<CopyResult> copyHashing(FileSystem& files, const Path& source, const Path& target,
                                             const IsCancelled& isCancelled,
                                             const std::function<void(std::int64_t)>& progress);
// fsync of every file `folder / path`, and of the folders that hold them.
[[nodiscard]] Result<void> syncFiles(FileSystem& files, const Path& folder, const std::vector<std::string>& paths);
[[nodiscard]] Result<std::string> sha256(FileSystem& files, const Path& file, const IsCancelled& isCancelled);
// The manifest's files, or unsafePath naming the first that could leave the folder or
// collide with another on a case-insensitive volume.
[[nodiscard]] Result<std::vector<LibraryBackupManifest::File>> checkedFiles(const LibraryBackupManifest& manifest);
// A regular file itself, not a link to one.
bool isRegularFile(FileSystem& files, const Path& location);
// Every listed file is a regular file of the recorded size and checksum under `content`.
[[nodiscard]] Result<void> verify(FileSystem& files, const LibraryBackupManifest& manifest, const Path& content,
                                  const IsCancelled& isCancelled, const Progress& progress);
// ENOSPC and EDQUOT: diskFull; EACCES, EPERM and EROFS: permission (the error's path, else
// `fallback`); anything else: io with the error's sentence.
LibraryBackupError classify(const FileError& error, const Path& fallback);
// The default mover: a rename that never replaces.
Mover moveItem(FileSystem& files);

// --- Manifest and names -----------------------------------------------------------------------

// notABackup, newerFormat or newerSchema, in that order of tests.
[[nodiscard]] Result<LibraryBackupManifest> readManifest(FileSystem& files, const Path& backup);
// `time` in `zone` with a pattern of yyyy, MM, dd, HH, mm and ss (other characters copied).
std::string stamp(Timestamp time, std::string_view format, const TimeZone& zone);
// "Nolt Backup 2025-03-05 1407".
std::string defaultName(Timestamp time, const TimeZone& zone);

// --- The operations ---------------------------------------------------------------------------

struct CreateRequest {
    Path libraryRoot;
    Path destination;
    std::optional<std::string> appVersion;
    std::optional<std::string> appBuild;
    Timestamp now;
    IsCancelled isCancelled = [] { return false; };
    Progress progress = [](const LibraryBackupProgress&) {};
};

// Refuses, before writing anything, a destination inside the library, the library itself or
// a folder holding it, and an existing destination that is not an earlier backup (an empty
// folder may be replaced). Only an earlier backup ever goes to the Trash.
[[nodiscard]] Result<LibraryBackupManifest> create(FileSystem& files, Trash& trash, const CreateRequest& request);

// Reads the manifest and verifies the "library" folder against it; changes nothing.
[[nodiscard]] Result<LibraryBackupManifest> validate(FileSystem& files, const Path& backup,
                                                     const IsCancelled& isCancelled, const Progress& progress);

struct RestoreRequest {
    Path backup;
    Path into;
    Timestamp now;
    // The zone of the safety copy's name.
    TimeZone zone = TimeZone::current();
    IsCancelled isCancelled = [] { return false; };
    Progress progress = [](const LibraryBackupProgress&) {};
    // Empty: moveItem.
    Mover mover;
    // Leaves the restore's record saying that it completed, for a caller that tells the person
    // and then calls forgetCompletedRestore: a launch that finds the record says so.
    bool keepsRecordUntilTold = false;
};

// Never follows a symbolic link out of the library or the staging folder: links are moved as
// links, never entered.
[[nodiscard]] Result<RestoreResult> restore(FileSystem& files, const RestoreRequest& request);
// Removes the record of a completed restore into `library` once the person has been told.
void forgetCompletedRestore(FileSystem& files, const Path& library);

}  // namespace nolt::LibraryBackup
