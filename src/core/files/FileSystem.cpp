/*
 * Builds the larger file operations out of the primitive ones that a concrete file system
 * overrides. Replacements write a temporary sibling, make its bytes durable, rename it over the
 * target and then sync the folder; a failure before the rename leaves the old file in place and
 * tries to remove the temporary. Reads go through an opened handle, and a read shorter than the
 * room offered is taken as the end of the file.
 */
#include "core/files/FileSystem.h"

#include "core/base/TextSpareRoom.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

#include "core/files/TemporarySibling.h"

namespace nolt {

namespace {

constexpr std::size_t kReadBlock = 64 * 1024;

// A bare name such as "notes.txt" has an empty parent, which names no folder to sync, so it
// becomes ".".
FileSystem::Path folderOf(const FileSystem::Path& path) {
    FileSystem::Path parent = path.parent_path();
    return parent.empty() ? FileSystem::Path(".") : parent;
}

}  // namespace

// The size in the status is only a first estimate, because the file may change while it is read.
// With size 10 and a bound of 100, the first read asks for 11 bytes; 10 back means the end. If 11
// come, the next room is min(65536, 101 - 11) = 90, and a total of 101 is refused as too large.
std::expected<std::string, FileError> FileSystem::readWhole(ReadableFile& source, std::uint64_t maxBytes) {
    const FileSystem::Path& path = source.path();
    if (source.status().size > maxBytes) {
        return std::unexpected(FileError::refused(FileOperation::read, FileErrorReason::tooLarge, path));
    }
    const auto size = static_cast<std::size_t>(source.status().size);
    std::string content;
    content.reserve(size + 1 + kTextSpareRoom);
    std::size_t filled = 0;
    while (true) {
        // One byte past the size tells a file that grew from one that did not without growing
        // (and so moving) the whole content when it did not; past that, one byte past the bound
        // tells a file that grew beyond it.
        const std::size_t room =
            filled <= size ? size + 1 - filled
                           : static_cast<std::size_t>(std::min<std::uint64_t>(kReadBlock, maxBytes + 1 - filled));
        std::expected<std::size_t, FileError> got = 0;
        // Grown without zeroing first: the read overwrites the new room at once.
        content.resize_and_overwrite(filled + room, [&](char* data, std::size_t) {
            got = source.read(std::span(data + filled, room));
            return filled + (got ? *got : 0);
        });
        if (!got) return std::unexpected(got.error());
        filled += *got;
        if (filled > maxBytes) {
            return std::unexpected(FileError::refused(FileOperation::read, FileErrorReason::tooLarge, path));
        }
        if (*got < room) break;  // the end of the file
    }
    return content;
}

std::expected<std::string, FileError> FileSystem::readFile(const Path& path, std::uint64_t maxBytes) {
    auto file = openForReading(path, SymbolicLinks::follow);
    if (!file) return std::unexpected(file.error());
    return readWhole(**file, maxBytes);
}

std::expected<std::string, FileError> FileSystem::readFileIn(const OpenFolder& folder, const std::string& name,
                                                             std::uint64_t maxBytes) {
    auto file = openForReadingIn(folder, name);
    if (!file) return std::unexpected(file.error());
    return readWhole(**file, maxBytes);
}

// An empty optional asks that the name not exist: a missing file is then the match, and a file
// that opens, even an empty one, is not.
std::expected<bool, FileError> FileSystem::holdsExactlyIn(const OpenFolder& folder, const std::string& name,
                                                          std::optional<std::string_view> expected) {
    auto file = openForReadingIn(folder, name);
    if (!file) {
        if (file.error().notFound()) return !expected.has_value();
        return std::unexpected(file.error());
    }
    if (!expected || (*file)->status().size != expected->size()) return false;
    const auto block = std::make_unique_for_overwrite<char[]>(kReadBlock);
    std::size_t compared = 0;
    while (true) {
        auto got = (*file)->read(std::span(block.get(), kReadBlock));
        if (!got) return std::unexpected(got.error());
        // The length test comes first so that memcmp never reads past the end of `expected`;
        // `compared` never exceeds its size, so the subtraction cannot wrap.
        if (*got > expected->size() - compared || std::memcmp(block.get(), expected->data() + compared, *got) != 0) {
            return false;
        }
        compared += *got;
        // A file of exactly 65536 bytes fills the first block, so a second read returning 0 is
        // what ends the loop.
        if (*got < kReadBlock) return compared == expected->size();
    }
}

std::expected<void, FileError> FileSystem::replaceAtomicallyIn(const OpenFolder& folder, const std::string& name,
                                                               std::string_view bytes, mode_t mode) {
    const std::string temporary = TemporarySibling::of(name).string();
    auto file = createExclusiveIn(folder, temporary, mode);
    if (!file) return std::unexpected(file.error());
    WritableFile& out = **file;
    // Sync comes before the rename, or a power loss could leave the name on a file whose bytes
    // never reached the disk. Close comes before it too, so that an error reported at close still
    // spares the old file.
    std::expected<void, FileError> written = out.append(bytes);
    if (written) written = out.sync();
    if (written) written = out.close();
    if (written) written = renameIn(folder, temporary, name);
    if (!written) {
        file->reset();
        (void)removeFileIn(folder, temporary);
        return written;
    }
    // An error here is reported although the new content already stands under the name: only its
    // durability is uncertain.
    return syncOpenFolder(folder);
}

// Results match replacements by index, and one failing file does not stop the others. The work
// runs in passes: write and close the temporaries, sync them together, then rename each. The
// renames must wait for that sync, because no file was synced on its own.
std::vector<std::expected<void, FileError>> FileSystem::replaceEachAtomicallyIn(
    const OpenFolder& folder, std::span<const Replacement> replacements, mode_t mode) {
    std::vector<std::expected<void, FileError>> results(replacements.size());
    if (replacements.empty()) return results;
    std::vector<std::string> temporaries(replacements.size());
    for (std::size_t index = 0; index < replacements.size(); ++index) {
        temporaries[index] = TemporarySibling::of(replacements[index].name).string();
        auto file = createExclusiveIn(folder, temporaries[index], mode);
        if (!file) {
            results[index] = std::unexpected(file.error());
            continue;
        }
        results[index] = (*file)->append(replacements[index].bytes);
        if (results[index]) results[index] = (*file)->close();
        if (!results[index]) {
            file->reset();
            (void)removeFileIn(folder, temporaries[index]);
        }
    }
    // One commit for every file written above, where a sync of each would wait for one each.
    const std::expected<void, FileError> synced = syncFileSystem(folder.path());
    for (std::size_t index = 0; index < replacements.size(); ++index) {
        if (!results[index]) continue;
        if (synced)
            results[index] = renameIn(folder, temporaries[index], replacements[index].name);
        else
            results[index] = std::unexpected(synced.error());
        if (!results[index]) (void)removeFileIn(folder, temporaries[index]);
    }
    // The renames share one folder sync. If it fails, entries that seemed done take its error,
    // while earlier failures keep their own.
    if (const std::expected<void, FileError> named = syncOpenFolder(folder); !named) {
        for (std::expected<void, FileError>& result : results) {
            if (result) result = std::unexpected(named.error());
        }
    }
    return results;
}

std::expected<void, FileError> FileSystem::replaceAtomically(const Path& path, std::string_view bytes, mode_t mode) {
    if (path.filename().empty()) return std::unexpected(FileError::system(FileOperation::open, EISDIR, path));
    Path temporary = TemporarySibling::of(path);
    auto file = createExclusive(temporary, mode);
    if (!file) return std::unexpected(file.error());
    WritableFile& out = **file;
    std::expected<void, FileError> written = out.append(bytes);
    if (written) written = out.sync();
    if (written) written = out.close();
    if (written) written = rename(temporary, path);
    if (!written) {
        file->reset();
        (void)removeFile(temporary);
        return written;
    }
    return syncFolder(folderOf(path));
}

std::expected<void, FileError> FileSystem::createFolderDurably(const Path& path, mode_t mode, const Path& within) {
    Path target = path.lexically_normal();
    // Normalizing "a/b/" keeps the slash, and parent_path() then gives "a/b"; the second test
    // leaves "/" alone.
    if (!target.has_filename() && target.has_relative_path()) target = target.parent_path();
    const Path base = within.lexically_normal();
    const bool checked = !within.empty();
    // Walks up to the first folder that exists (or to `within`), noting the ones to make.
    std::vector<Path> missing;
    for (Path folder = target; !(checked && folder == base);) {
        std::expected<FileStatus, FileError> found = linkStatus(folder);
        if (!found && !found.error().notFound()) return std::unexpected(found.error());
        if (found) {
            if (found->isSymbolicLink() && checked) {
                return std::unexpected(
                    FileError::refused(FileOperation::createFolder, FileErrorReason::symbolicLink, folder));
            }
            if (found->isSymbolicLink()) found = status(folder);
            if (!found || !found->isDirectory()) {
                return std::unexpected(FileError::system(FileOperation::createFolder, EEXIST, folder));
            }
            // With `within` given, the walk goes on past folders that exist, so that the levels
            // above them are checked for links too.
            if (!checked) break;
        } else {
            missing.push_back(folder);
        }
        Path parent = folder.parent_path();
        if (parent.empty() || parent == folder) break;
        folder = std::move(parent);
    }
    // The walk noted the deepest folder first, so this goes backwards: for "a/b/c" with only "a"
    // present, "a/b" is made and synced into "a" before "a/b/c" is made.
    for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
        if (std::expected<void, FileError> made = createFolder(*folder, mode); !made) return made;
        // Another program may have put a link in its place between the look and the mkdir.
        if (checked) {
            std::expected<FileStatus, FileError> made = linkStatus(*folder);
            if (!made) return std::unexpected(made.error());
            if (!made->isDirectory()) {
                return std::unexpected(
                    FileError::refused(FileOperation::createFolder, FileErrorReason::symbolicLink, *folder));
            }
        }
        if (std::expected<void, FileError> synced = syncFolder(folderOf(*folder)); !synced) return synced;
    }
    // The target was already there, perhaps made by a run that ended before its sync, so its entry
    // is made durable now.
    if (missing.empty() || missing.front() != target) return syncFolder(folderOf(target));
    return {};
}

std::expected<void, FileError> FileSystem::renameWithoutReplacing(const Path& from, const Path& to) {
    std::expected<void, FileError> renamed = renameNoReplace(from, to);
    if (renamed || renamed.error().reason != FileErrorReason::system ||
        (renamed.error().errorNumber != EINVAL && renamed.error().errorNumber != ENOSYS)) {
        return renamed;
    }
    // Some network and FUSE file systems refuse the flag; a second name never replaces either.
    if (std::expected<void, FileError> linked = link(from, to); !linked) {
        // A taken `to` is the answer the caller needs; any other link failure, such as for a
        // folder, which cannot be hard-linked, gives back the first rename error.
        return linked.error().alreadyExists() ? linked : renamed;
    }
    // If this fails, the file stays under both names and the error is returned.
    return removeFile(from);
}

std::expected<SHA256::Digest, FileError> FileSystem::sha256OfFile(const Path& path) {
    auto file = openForReading(path, SymbolicLinks::follow);
    if (!file) return std::unexpected(file.error());
    SHA256 hasher;
    std::array<char, kReadBlock> block;
    while (true) {
        auto got = (*file)->read(block);
        if (!got) return std::unexpected(got.error());
        // Hashing precedes the length test so that the last, partial block counts; an empty file
        // hashes zero bytes.
        hasher.update(std::string_view(block.data(), *got));
        if (*got < block.size()) break;
    }
    return hasher.finish();
}

// Looks at the name itself, so a dangling link exists; any error, not only a missing file, gives
// false.
bool FileSystem::exists(const Path& path) { return linkStatus(path).has_value(); }

// The kind is tested because execute permission on a folder only means it may be entered. status()
// follows links, so a link to a program qualifies.
bool FileSystem::isExecutableFile(const Path& path) {
    const std::expected<FileStatus, FileError> found = status(path);
    return found && found->isRegular() && checkAccess(path, FileAccess::execute).has_value();
}

}  // namespace nolt
