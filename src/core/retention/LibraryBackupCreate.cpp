// Making a backup and checking one.
#include "core/retention/LibraryBackup.h"

#include "core/base/UUID.h"
#include "core/retention/LibraryBackupRecovery.h"

namespace nolt::LibraryBackup {

namespace {

using Kind = LibraryBackupError::Kind;

// The path with every link resolved; for a path that does not exist yet, its nearest existing
// ancestor resolved and the rest appended.
Path resolvedAsFarAsExists(FileSystem& files, const Path& path) {
    Path existing = path;
    Path rest;
    while (!files.exists(existing) && existing.has_parent_path() && existing.parent_path() != existing) {
        rest = rest.empty() ? existing.filename() : existing.filename() / rest;
        existing = existing.parent_path();
    }
    auto resolved = files.resolve(existing);
    Path base = resolved ? *resolved : existing;
    return rest.empty() ? base : (base / rest).lexically_normal();
}

// Whether `inner` is `outer` or lies inside it, comparing whole components.
bool within(const Path& inner, const Path& outer) {
    std::string a = inner.string() + "/";
    std::string b = outer.string() + "/";
    return a.starts_with(b == "//" ? "/" : b);
}

// What may stand at the destination: nothing, an earlier backup (also one of a newer
// version), or an empty folder. Anything else is the person's and is never replaced.
Result<bool> replaceableDestination(FileSystem& files, const Path& destination) {
    auto status = files.linkStatus(destination);
    if (!status) {
        if (status.error().notFound()) return false;
        return std::unexpected(classify(status.error(), destination));
    }
    if (status->isDirectory()) {
        auto manifest = readManifest(files, destination);
        if (manifest || manifest.error().kind != Kind::notABackup) return true;
        auto names = files.listFolder(destination, HiddenEntries::include);
        if (names && names->empty()) return true;
    }
    return std::unexpected(LibraryBackupError::withPath(Kind::destinationNotABackup, destination.filename().string()));
}

Result<LibraryBackupManifest> fillWorkingFolder(FileSystem& files, const CreateRequest& request, const Path& root,
                                                const Path& working, const std::vector<Item>& listed,
                                                std::int64_t total) {
    const Path content = working / contentFolder;
    if (auto made = files.createFolder(content); !made) return std::unexpected(classify(made.error(), content));
    LibraryBackupManifest manifest;
    manifest.createdAt = request.now;
    manifest.appVersion = request.appVersion;
    manifest.appBuild = request.appBuild;
    manifest.files.reserve(listed.size());
    const auto totalFiles = static_cast<std::int64_t>(listed.size());
    std::int64_t finished = 0;
    for (const Item& item : listed) {
        if (request.isCancelled()) return std::unexpected(LibraryBackupError::of(Kind::cancelled));
        const std::int64_t filesDone = static_cast<std::int64_t>(manifest.files.size());
        auto copied =
            copyHashing(files, root / item.path, content / item.path, request.isCancelled, [&](std::int64_t bytes) {
                request.progress(
                    {LibraryBackupProgress::Phase::copying, finished + bytes, total, filesDone, totalFiles});
            });
        if (!copied) return std::unexpected(copied.error());
        manifest.files.push_back({item.path, copied->bytes, std::move(copied->sha256)});
        finished += copied->bytes;
        request.progress({LibraryBackupProgress::Phase::copying, finished, total, filesDone + 1, totalFiles});
    }
    std::vector<std::string> copied;
    copied.reserve(manifest.files.size());
    for (const auto& file : manifest.files) copied.push_back(file.path);
    if (auto synced = syncFiles(files, content, copied); !synced) return std::unexpected(synced.error());
    manifest.countFiles();
    if (auto verified = verify(files, manifest, content, request.isCancelled, request.progress); !verified) {
        return std::unexpected(verified.error());
    }
    const Path manifestFile = working / manifestName;
    if (auto written = files.replaceAtomically(manifestFile, manifest.encoded()); !written) {
        return std::unexpected(classify(written.error(), manifestFile));
    }
    auto readBack = readManifest(files, working);
    if (!readBack) return std::unexpected(readBack.error());
    if (*readBack != manifest)
        return std::unexpected(LibraryBackupError::io("The backup manifest could not be read back."));
    if (request.isCancelled()) return std::unexpected(LibraryBackupError::of(Kind::cancelled));
    return manifest;
}

}  // namespace

Result<LibraryBackupManifest> create(FileSystem& files, Trash& trash, const CreateRequest& request) {
    const Path root = std::filesystem::absolute(request.libraryRoot).lexically_normal();
    Path destination = std::filesystem::absolute(request.destination).lexically_normal();
    if (destination.filename().empty()) destination = destination.parent_path();
    const Path parent = destination.parent_path();

    const Path realRoot = resolvedAsFarAsExists(files, root);
    const Path realParent = resolvedAsFarAsExists(files, parent);
    const Path realDestination = resolvedAsFarAsExists(files, destination);
    // Inside the library, the library itself, or a folder that holds it.
    if (within(realParent, realRoot) || within(realRoot, realDestination)) {
        return std::unexpected(LibraryBackupError::of(Kind::destinationInsideLibrary));
    }
    if (auto replaceable = replaceableDestination(files, destination); !replaceable) {
        return std::unexpected(replaceable.error());
    }

    auto found = libraryFiles(files, root);
    if (!found) return std::unexpected(found.error());
    const std::vector<Item>& listed = *found;
    std::int64_t total = 0;
    for (const Item& item : listed) total += item.size;
    if (auto space = ensureSpace(files, total, parent); !space) return std::unexpected(space.error());

    // Built with append: g++ 12 warns falsely (-Wrestrict) on chained operator+ at -O3.
    std::string workingName = ".";
    workingName.append(destination.filename().string()).append(".partial-").append(UUID::random().text());
    const Path working = parent / workingName;
    // What a backup cut off before this one left, then the record that finds this one's
    // working folder should this one be cut off too. Without the record the backup still
    // runs; only its leftovers would not be found.
    (void)removeBackupLeftovers(files, root);
    (void)recordBackupWorkingFolder(files, root, working);
    auto finish = [&]() -> Result<LibraryBackupManifest> {
        auto manifest = fillWorkingFolder(files, request, root, working, listed, total);
        if (!manifest) return manifest;
        // Checked again: the folder may have been put there while the copy ran.
        auto replaceable = replaceableDestination(files, destination);
        if (!replaceable) return std::unexpected(replaceable.error());
        if (*replaceable) {
            if (auto trashed = trash.moveToTrash(destination); !trashed) {
                return std::unexpected(classify(trashed.error(), destination));
            }
        }
        if (auto moved = files.renameNoReplace(working, destination); !moved) {
            return std::unexpected(classify(moved.error(), destination));
        }
        // Until its folder is synced, the backup's name may not survive a power loss: never
        // report it as made before that.
        if (auto synced = files.syncFolder(parent); !synced) {
            return std::unexpected(classify(synced.error(), destination));
        }
        return manifest;
    };
    auto result = finish();
    // A working folder that could not be removed stays named, for the next launch.
    if (result || files.removeTree(working) || !files.exists(working)) clearBackupWorkingFolder(files, root);
    return result;
}

Result<LibraryBackupManifest> validate(FileSystem& files, const Path& backup, const IsCancelled& isCancelled,
                                       const Progress& progress) {
    auto manifest = readManifest(files, backup);
    if (!manifest) return manifest;
    if (auto verified = verify(files, *manifest, backup / contentFolder, isCancelled, progress); !verified) {
        return std::unexpected(verified.error());
    }
    return manifest;
}

}  // namespace nolt::LibraryBackup
