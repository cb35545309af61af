// The file operations that backup, verification and restore share.
#include "core/retention/LibraryBackup.h"

#include "core/base/SHA256.h"
#include "core/json/JSONDocument.h"
#include "core/json/RecordCoding.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ranges>
#include <unordered_set>

namespace nolt::LibraryBackup {

namespace {

// Files are read in pieces of 1 MiB, so memory use does not grow with file size.
constexpr std::size_t kChunkBytes = 1'048'576;
constexpr std::int64_t kProgressStepBytes = 8'388'608;
// Kept free beyond the bytes asked for, since folders, the manifest and block rounding take space
// too.
constexpr std::int64_t kSpaceMargin = 16'777'216;
// A manifest of a million files stays below this.
constexpr std::uint64_t kMaximumManifestBytes = 512ull * 1024 * 1024;

// The kind that copying, hashing and checking return when stopped on request.
LibraryBackupError cancelled() { return LibraryBackupError::of(LibraryBackupError::Kind::cancelled); }

// Collects depth first into one shared list. The relative path is built with "/" and has no
// leading slash, which is the form staysInPlace and isLibraryContent compare against. The first
// error ends the whole walk, so a partly read library is never taken for a complete one.
[[nodiscard]] std::expected<void, FileError> walk(FileSystem& files, const Path& folder, const std::string& relative,
                                                  std::vector<Item>& found) {
    auto names = files.listFolder(folder, HiddenEntries::include);
    if (!names) return std::unexpected(names.error());
    for (const std::string& name : *names) {
        std::string path = relative.empty() ? name : relative + "/" + name;
        auto status = files.linkStatus(folder / name);
        if (!status) {
            // An entry may vanish between the listing and this look at it; that is not a failure,
            // while any other error is.
            if (status.error().notFound()) continue;
            return std::unexpected(status.error());
        }
        if (status->isDirectory()) {
            // Skipped folders are not entered at all: isLibraryContent would reject everything
            // below them anyway.
            if (staysInPlace(path) || name.starts_with('.')) continue;
            if (auto inner = walk(files, folder / name, path, found); !inner) return inner;
        } else if (status->isRegular() && isLibraryContent(path)) {
            found.push_back({path, static_cast<std::int64_t>(status->size)});
        }
    }
    return {};
}

// Changes A to Z only, whatever the locale. Bytes of multi-byte UTF-8 characters pass through
// untouched, so "É" and "é" remain different.
std::string lowerASCII(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

bool staysInPlace(std::string_view path) {
    if (path.starts_with(searchIndexPrefix)) return true;
    // Matches whole components: a kept name "a" covers "a" and "a/b" but not "ab". The search
    // index test above is a plain prefix match instead.
    return std::ranges::any_of(staysOnThisComputer, [&](std::string_view kept) {
        return path == kept || (path.starts_with(kept) && path.size() > kept.size() && path[kept.size()] == '/');
    });
}

bool isLibraryContent(std::string_view path) {
    if (staysInPlace(path)) return false;
    // A leading dot in any component excludes the path, so "a/.b/c" is out although its last part
    // is not hidden. The empty check must come first, because an empty part has no first character
    // to read.
    for (auto part : std::views::split(path, '/')) {
        if (!part.empty() && *part.begin() == '.') return false;
    }
    return true;
}

Result<std::vector<Item>> libraryFiles(FileSystem& files, const Path& root) {
    std::vector<Item> found;
    if (auto walked = walk(files, root.lexically_normal(), "", found); !walked) {
        return std::unexpected(classify(walked.error(), root));
    }
    // Listing order is up to the file system; sorting gives the same library the same manifest
    // order each time.
    std::ranges::stable_sort(found, {}, &Item::path);
    return found;
}

Result<void> ensureSpace(FileSystem& files, std::int64_t needed, const Path& location) {
    Path measured = location.lexically_normal();
    // The target folder may not exist yet, so the nearest existing ancestor is measured. The count
    // of components ends the climb: "/a/b" has three, "/a" two, and "/" one, where it stops.
    while (!files.exists(measured) && std::distance(measured.begin(), measured.end()) >= 2) {
        measured = measured.parent_path();
    }
    auto available = files.availableSpace(measured);
    // Unknown free space does not block the work; a disk that is really full then shows up as a
    // write error.
    if (!available) return {};
    // Capped before the cast, so a huge unsigned figure cannot turn negative and look like a full
    // disk.
    auto free = static_cast<std::int64_t>(std::min<std::uint64_t>(*available, INT64_MAX));
    if (free < needed + kSpaceMargin) return std::unexpected(LibraryBackupError::diskFull(needed, free));
    return {};
}

// Hashes the bytes while they pass from source to target, so the source is read once. The digest
// describes what was read, not what reached the disk; verify reads the copy again to compare the
// two. On failure or cancellation a partial target may remain, and removing it is up to the
// caller, as create does with its working folder.
Result<CopyResult> copyHashing(FileSystem& files, const Path& source, const Path& target,
                               const IsCancelled& isCancelled, const std::function<void(std::int64_t)>& progress) {
    if (auto made = files.createFolder(target.parent_path()); !made)
        return std::unexpected(classify(made.error(), target));
    auto input = files.openForReading(source, SymbolicLinks::refuse);
    if (!input) return std::unexpected(classify(input.error(), source));
    // Taken from the open file rather than its path, so permissions and time belong to the same
    // file as the bytes.
    const FileStatus sourceStatus = (*input)->status();
    // The owner's bits only: a backup holds the library, and the library is private.
    auto output = files.createExclusive(target, sourceStatus.permissions & S_IRWXU);
    if (!output) return std::unexpected(classify(output.error(), target));
    SHA256 hasher;
    std::string chunk(kChunkBytes, '\0');
    std::int64_t copied = 0;
    std::int64_t reported = 0;
    while (true) {
        auto got = (*input)->read(std::span(chunk.data(), chunk.size()));
        if (!got) return std::unexpected(classify(got.error(), source));
        if (*got == 0) break;
        // Asked once per piece, so a large file can be stopped midway. An empty file ends above
        // without asking.
        if (isCancelled()) return std::unexpected(cancelled());
        std::string_view piece(chunk.data(), *got);
        hasher.update(piece);
        if (auto written = (*output)->append(piece); !written)
            return std::unexpected(classify(written.error(), target));
        copied += static_cast<std::int64_t>(*got);
        // With full pieces, a 20 MiB file reports at 8 and 16 MiB. The last 4 MiB are not reported
        // here; the caller accounts for the finished file from the returned byte count.
        if (copied - reported >= kProgressStepBytes) {
            progress(copied);
            reported = copied;
        }
    }
    (*output)->startWriteback();
    // A write error may surface only at closing, so the result counts. The modification time is
    // set afterwards because writing would change it again; failing to set it does not fail the
    // copy.
    if (auto closed = (*output)->close(); !closed) return std::unexpected(classify(closed.error(), target));
    (void)files.setModified(target, sourceStatus.modified);
    return CopyResult{SHA256::hex(hasher.finish()), copied};
}

// Syncs the files first and their folders after: a file's own sync does not guarantee that its
// name in the folder survives a power loss.
Result<void> syncFiles(FileSystem& files, const Path& folder, const std::vector<std::string>& paths) {
    std::vector<Path> folders;
    for (const std::string& path : paths) {
        Path file = folder / path;
        if (auto synced = files.syncFile(file); !synced) return std::unexpected(classify(synced.error(), file));
        // Drops repeats between neighbours, which keeps the list short for sorted paths; sorting
        // and unique catch the rest. Parents a, a, b, a are stored as a, b, a and end as a, b.
        if (folders.empty() || folders.back() != file.parent_path()) folders.push_back(file.parent_path());
    }
    std::ranges::sort(folders);
    auto [first, last] = std::ranges::unique(folders);
    folders.erase(first, last);
    for (const Path& parent : folders) {
        if (auto synced = files.syncFolder(parent); !synced) return std::unexpected(classify(synced.error(), parent));
    }
    return {};
}

// Returns the same hex form as copyHashing, so the two can be compared as strings.
Result<std::string> sha256(FileSystem& files, const Path& file, const IsCancelled& isCancelled) {
    auto input = files.openForReading(file, SymbolicLinks::refuse);
    if (!input) return std::unexpected(classify(input.error(), file));
    SHA256 hasher;
    std::string chunk(kChunkBytes, '\0');
    while (true) {
        auto got = (*input)->read(std::span(chunk.data(), chunk.size()));
        if (!got) return std::unexpected(classify(got.error(), file));
        if (*got == 0) break;
        if (isCancelled()) return std::unexpected(cancelled());
        hasher.update(std::string_view(chunk.data(), *got));
    }
    return SHA256::hex(hasher.finish());
}

// The manifest comes from disk, and its paths get joined to real folders, so they are checked
// before use. One bad entry refuses the whole list; an empty list passes.
Result<std::vector<LibraryBackupManifest::File>> checkedFiles(const LibraryBackupManifest& manifest) {
    std::unordered_set<std::string> seen;
    for (const LibraryBackupManifest::File& file : manifest.files) {
        // Joining a folder with an absolute path discards the folder, and a NUL would cut the name
        // short in system calls.
        bool unsafe = file.path.empty() || file.path.starts_with('/') || file.path == manifestName ||
                      file.path.find('\0') != std::string::npos;
        // Both "a//b" and "a/" yield an empty piece and are refused, as is "a/../b", which could
        // climb out of the folder.
        for (auto part : std::views::split(std::string_view(file.path), '/')) {
            std::string_view piece(part.begin(), part.end());
            unsafe = unsafe || piece.empty() || piece == "." || piece == "..";
        }
        // Two paths that differ only in ASCII case, such as "A.txt" and "a.txt", count as
        // duplicates: on a file system that ignores case they would be one file.
        if (unsafe || !seen.insert(lowerASCII(file.path)).second) {
            return std::unexpected(LibraryBackupError::withPath(LibraryBackupError::Kind::unsafePath, file.path));
        }
    }
    return manifest.files;
}

// An error also gives false, so false does not prove that nothing is there.
bool isRegularFile(FileSystem& files, const Path& location) {
    auto status = files.linkStatus(location);
    return status && status->isRegular();
}

// Goes from cheap to costly for each file: presence, size, then the digest, which reads all its
// bytes. It stops at the first mismatch and names that file. It looks only for what the manifest
// lists.
Result<void> verify(FileSystem& files, const LibraryBackupManifest& manifest, const Path& content,
                    const IsCancelled& isCancelled, const Progress& progress) {
    auto listed = checkedFiles(manifest);
    if (!listed) return std::unexpected(listed.error());
    std::int64_t total = 0;
    for (const auto& file : *listed) total += file.size;
    std::int64_t done = 0;
    std::int64_t count = 0;
    for (const auto& file : *listed) {
        if (isCancelled()) return std::unexpected(cancelled());
        Path location = content / file.path;
        auto status = files.linkStatus(location);
        if (!status || !status->isRegular()) {
            return std::unexpected(LibraryBackupError::withPath(LibraryBackupError::Kind::missingFile, file.path));
        }
        if (static_cast<std::int64_t>(status->size) != file.size) {
            return std::unexpected(LibraryBackupError::withPath(LibraryBackupError::Kind::sizeMismatch, file.path));
        }
        auto digest = sha256(files, location, isCancelled);
        if (!digest) return std::unexpected(digest.error());
        if (*digest != file.sha256) {
            return std::unexpected(LibraryBackupError::withPath(LibraryBackupError::Kind::hashMismatch, file.path));
        }
        // The size was just found equal to the recorded one, so the sum reaches exactly the total
        // after the last file.
        done += file.size;
        ++count;
        progress(
            {LibraryBackupProgress::Phase::verifying, done, total, count, static_cast<std::int64_t>(listed->size())});
    }
    return {};
}

// Gives the system errors a person can act on their own kind; everything else keeps its message as
// a general one. The fallback path is used when the error carries none.
LibraryBackupError classify(const FileError& error, const Path& fallback) {
    if (error.reason == FileErrorReason::system) {
        switch (error.errorNumber) {
            case ENOSPC:
            case EDQUOT: return LibraryBackupError::diskFull(std::nullopt, std::nullopt);
            case EACCES:
            case EPERM:
            case EROFS:
                return LibraryBackupError::withPath(LibraryBackupError::Kind::permission,
                                                    (error.path.empty() ? fallback : error.path).string());
            default: break;
        }
    }
    return LibraryBackupError::io(error.message());
}

// The returned function holds a reference to the file system, which must outlive it.
Mover moveItem(FileSystem& files) {
    return [&files](const Path& from, const Path& to) { return files.renameNoReplace(from, to); };
}

// Everything that fails before the version checks means "not a backup". That matters to
// replaceableDestination, which takes any other error as proof that an earlier backup stands
// there.
Result<LibraryBackupManifest> readManifest(FileSystem& files, const Path& backup) {
    const auto notABackup = std::unexpected(LibraryBackupError::of(LibraryBackupError::Kind::notABackup));
    auto bytes = files.readFile(backup / manifestName, kMaximumManifestBytes);
    if (!bytes) return notABackup;
    auto document = JSONDocument::parse(*bytes);
    if (!document) return notABackup;
    auto object = document->root().object();
    if (!object) return notABackup;
    auto kind = RecordCoding::decodeOptional<std::string>(*object, "kind");
    auto format = RecordCoding::decodeOptional<std::int64_t>(*object, "backupFormatVersion");
    auto schema = RecordCoding::decodeOptional<std::int64_t>(*object, "schemaVersion");
    // The first three tests catch values that could not be decoded, the fourth an absent kind.
    // Absent versions pass here and are left to fromJSON.
    if (!kind || !format || !schema || !*kind || **kind != LibraryBackupManifest::kindValue) return notABackup;
    // Compared before the full decoding, so a newer backup whose layout cannot be read here still
    // gets the advice to update.
    if (*format && **format > LibraryBackupManifest::currentFormatVersion) {
        return std::unexpected(LibraryBackupError::newer(LibraryBackupError::Kind::newerFormat, **format));
    }
    if (*schema && **schema > LibraryBackupManifest::currentSchemaVersion) {
        return std::unexpected(LibraryBackupError::newer(LibraryBackupError::Kind::newerSchema, **schema));
    }
    auto manifest = LibraryBackupManifest::fromJSON(document->root());
    if (!manifest) return notABackup;
    return std::move(*manifest);
}

// Replaces the known tokens and copies every other character as it is: "yyyy-MM-dd HHmm" at 9:07
// on 5 March 2024 gives "2024-03-05 0907".
std::string stamp(Timestamp time, std::string_view format, const TimeZone& zone) {
    CivilTime civil = zone.civilTime(time);
    struct Field {
        std::string_view token;
        int value;
        int width;
    };
    const Field fields[] = {{"yyyy", civil.year, 4}, {"MM", civil.month, 2},  {"dd", civil.day, 2},
                            {"HH", civil.hour, 2},   {"mm", civil.minute, 2}, {"ss", civil.second, 2}};
    std::string out;
    for (std::size_t at = 0; at < format.size();) {
        const Field* field = nullptr;
        for (const Field& candidate : fields) {
            // Case matters: "MM" is the month and "mm" the minute. No token begins another, so at
            // most one matches at a position.
            if (format.substr(at).starts_with(candidate.token)) field = &candidate;
        }
        if (field == nullptr) {
            out.push_back(format[at++]);
            continue;
        }
        char digits[16];
        // The width is a minimum filled with zeros, and a longer number is not cut. Sixteen bytes
        // hold any 32-bit value with its sign and terminator.
        std::snprintf(digits, sizeof digits, "%0*d", field->width, field->value);
        out.append(digits);
        at += field->token.size();
    }
    return out;
}

// The time has no colon, which some file systems refuse in names. Two calls within the same minute
// give the same name.
std::string defaultName(Timestamp time, const TimeZone& zone) {
    return "Nolt Backup " + stamp(time, "yyyy-MM-dd HHmm", zone);
}

std::string RestoreResult::safetyCopyNote() const {
    return "Your previous library was kept in \u201C" + safetyCopy.filename().string() + "\u201D at " +
           safetyCopy.string() + ".";
}

}  // namespace nolt::LibraryBackup
