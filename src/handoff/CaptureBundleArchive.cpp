// The archive form of a bundle: packing on the recording side, the screened unpacking on the
// receiving side.
#include "handoff/CaptureBundle.h"

#include "handoff/CaptureArchiveScreen.h"
#include "handoff/ZipArchiveReader.h"

#include <zip.h>

#include <algorithm>
#include <set>

namespace nolt {

namespace {

// Removes the staging folder however unzip ends (a failure to remove is ignored).
struct StagingFolder {
    FileSystem& files;
    std::filesystem::path path;
    // Runs on each return from unzip(), success included: by then the finished bundle has been
    // renamed out, so only the leftover staging folder goes. A staging folder that was not created
    // is skipped by the exists check.
    ~StagingFolder() {
        if (files.exists(path)) (void)files.removeTree(path);
    }
};

// Writes the screened entries below `staging`, one file at a time, and stops at the first failure.
// It cleans up nothing itself: files written so far stay until the caller's StagingFolder removes
// the tree.
[[nodiscard]] std::expected<void, HandoffError> extractInto(const ZipArchiveReader& archive,
                                                            const CaptureArchiveScreen& screen,
                                                            const std::filesystem::path& staging, FileSystem& files) {
    // "segments" always exists in a bundle, even one without audio yet.
    if (auto made = files.createFolder(staging / CaptureBundle::segmentsDirectoryName); !made) {
        return handoffFailure(made.error());
    }
    // A capture without photos gets no photos folder; syncFolders() later skips the missing one.
    if (!screen.photoNames.empty()) {
        if (auto made = files.createFolder(staging / CaptureBundle::photosDirectoryName); !made) {
            return handoffFailure(made.error());
        }
    }
    for (const CaptureArchiveScreen::Accepted& entry : screen.files) {
        auto file = files.createExclusive(staging / entry.path);
        if (!file) return handoffFailure(file.error());
        if (auto extracted = archive.extract(entry.index, entry.declaredSize, **file); !extracted) return extracted;
        // Synced before closing, since closing alone does not put the bytes on the disk, and they
        // must be there before the bundle is moved to its final name.
        if (auto synced = (*file)->sync(); !synced) return handoffFailure(synced.error());
        if (auto closed = (*file)->close(); !closed) return handoffFailure(closed.error());
    }
    return {};
}

// The bundle's folders, innermost first, so that every extracted name survives a power loss.
[[nodiscard]] std::expected<void, HandoffError> syncFolders(const CaptureBundle& bundle, FileSystem& files) {
    for (const std::filesystem::path& folder :
         {bundle.segmentsDirectory(), bundle.photosDirectory(), bundle.directory()}) {
        if (!files.exists(folder)) continue;
        if (auto synced = files.syncFolder(folder); !synced) return handoffFailure(synced.error());
    }
    return {};
}

// Frees the handle without writing. libzip writes the archive only in zip_close, so a return
// before that, such as a failed segmentURLs(), leaves no partial file behind.
struct ArchiveDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

}  // namespace

// Packs the bundle in three stages: collect the entry names, register each with libzip, then let
// zip_close write the archive to a partial file that is synced and renamed. Entry names double as
// paths relative to the bundle folder.
std::expected<void, HandoffError> CaptureBundle::zip(const Path& destination) const {
    if (auto valid = validate(); !valid) return valid;
    auto sidecar = readSidecar();
    if (!sidecar) return std::unexpected(sidecar.error());
    // Written aside and renamed over the destination, so that a failed or interrupted pack
    // leaves what was there; a folder there is refused by the rename, never removed.
    const Path partial =
        destination.parent_path() / ("." + destination.filename().string() + ".partial-" + UUID::random().text());
    int code = 0;
    // ZIP_EXCL makes an existing file of this name an error instead of an archive to be extended.
    std::unique_ptr<zip_t, ArchiveDiscard> archive(zip_open(partial.c_str(), ZIP_CREATE | ZIP_EXCL, &code));
    if (!archive) {
        // With no archive handle to ask, the message comes from a temporary zip_error_t built from
        // the code. zip_error_fini releases that message, so `result` is built first.
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        ZipError result{code, zip_error_strerror(&error)};
        zip_error_fini(&error);
        return handoffFailure(std::move(result));
    }
    // The sidecar is packed unconditionally, markers and consent only if their files exist.
    std::vector<std::string> entries{std::string(sidecarFileName)};
    if (files_->exists(markersURL())) entries.emplace_back(markersFileName);
    if (files_->exists(consentURL())) entries.emplace_back(consentFileName);
    auto segments = segmentURLs();
    if (!segments) return std::unexpected(segments.error());
    for (const Path& segment : *segments) {
        entries.push_back(std::string(segmentsDirectoryName) + "/" + segment.filename().string());
    }
    // Photos come from the sidecar's list, not from the folder, so a photo that preparePhoto()
    // wrote but commitPhoto() has not listed yet stays out of the archive.
    for (const CapturePhoto& photo : sidecar->photos.value_or(std::vector<CapturePhoto>())) {
        entries.push_back(std::string(photosDirectoryName) + "/" + photo.fileName());
    }
    // Ends the pack on a libzip failure. The code and message belong to the archive, so they are
    // taken before reset() discards it; the partial file is removed after that.
    auto abandon = [&]() {
        ZipError result{zip_error_code_zip(zip_get_error(archive.get())), zip_strerror(archive.get())};
        archive.reset();
        (void)files_->removeFile(partial);
        return handoffFailure(std::move(result));
    };
    for (const std::string& entry : entries) {
        // Start 0 and length -1 mean the whole file. The source only refers to the file, which
        // therefore has to stay in place until zip_close.
        zip_source_t* source = zip_source_file(archive.get(), (directory_ / entry).c_str(), 0, -1);
        if (!source) return abandon();
        const zip_int64_t index = zip_file_add(archive.get(), entry.c_str(), source, ZIP_FL_ENC_UTF_8);
        // zip_file_add takes ownership of the source only when it succeeds. Here it failed, so the
        // source is still ours to free; freeing it after a success would be a double free.
        if (index < 0) {
            zip_source_free(source);
            return abandon();
        }
        // Level 0 selects the method's default level, not "no compression".
        if (zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) != 0) {
            return abandon();
        }
    }
    // The entries' bytes are read and written here.
    if (zip_close(archive.get()) != 0) return abandon();
    (void)archive.release();
    // Used once zip_close has succeeded: that call freed the archive, so abandon(), which reads
    // from the handle, can no longer be used.
    auto fail = [&](const FileError& error) {
        (void)files_->removeFile(partial);
        return handoffFailure(error);
    };
    // The bytes reach the disk before the rename, so that after a power loss the destination name
    // does not refer to a half-written archive. The folder sync after the rename is best effort:
    // its result is ignored.
    if (auto synced = files_->syncFile(partial); !synced) return fail(synced.error());
    if (auto moved = files_->rename(partial, destination); !moved) return fail(moved.error());
    (void)files_->syncFolder(destination.parent_path());
    return {};
}

// Unpacks into a staging folder, screens, names and validates the bundle there, and moves it into
// `destination` as the last change. Staging lies below `destination` so that both moves are plain
// renames within one folder tree.
std::expected<CaptureBundle, HandoffError> CaptureBundle::unzip(const Path& archivePath, const Path& destination,
                                                                FileSystem& files) {
    if (auto made = files.createFolder(destination); !made) return handoffFailure(made.error());
    StagingFolder staging{files, destination / (".unpacking-" + UUID::random().text())};
    if (auto made = files.createFolder(staging.path); !made) return handoffFailure(made.error());
    // A provisional name: the final one is derived from the capture id, which is known only after
    // the sidecar has been extracted and read.
    const Path contents = staging.path / "contents";
    if (auto made = files.createFolder(contents); !made) return handoffFailure(made.error());
    auto archive = ZipArchiveReader::open(archivePath);
    if (!archive) return std::unexpected(archive.error());
    auto entries = archive->entries();
    if (!entries) return std::unexpected(entries.error());
    // Looked for before the screening, so that an archive without a sidecar is reported as
    // missingSidecar and not as the general invalidMessage.
    if (std::none_of(entries->begin(), entries->end(),
                     [](const CaptureArchiveEntry& entry) { return entry.path == sidecarFileName; })) {
        return handoffFailure(CaptureBundleError{.kind = CaptureBundleError::Case::missingSidecar});
    }
    const std::optional<CaptureArchiveScreen> screen = CaptureArchiveScreen::screen(*entries);
    if (!screen) return handoffFailure(LocalHandoffError::invalidMessage);
    if (auto extracted = extractInto(*archive, *screen, contents, files); !extracted) {
        return std::unexpected(extracted.error());
    }
    auto sidecar = CaptureBundle(contents, files).readSidecar();
    if (!sidecar) return std::unexpected(sidecar.error());
    std::set<std::string> listed;
    for (const CapturePhoto& photo : sidecar->photos.value_or(std::vector<CapturePhoto>())) {
        listed.insert(photo.fileName());
    }
    // The two sets must be equal, which refuses both directions: with A.jpg and B.jpg listed, an
    // archive holding only A.jpg fails, and so does one that adds C.jpg.
    if (listed != screen->photoNames) return handoffFailure(LocalHandoffError::invalidMessage);
    // Named and checked inside the hidden staging folder: only a valid, synced bundle is moved
    // to where others look for bundles.
    const std::string name = directoryName(sidecar->captureId);
    const CaptureBundle staged(staging.path / name, files);
    // Renamed before validate(), because a bundle's folder name has to carry the sidecar's capture
    // id and "contents" does not.
    if (auto named = files.renameNoReplace(contents, staged.directory()); !named) return handoffFailure(named.error());
    if (auto valid = staged.validate(); !valid) return std::unexpected(valid.error());
    if (auto synced = syncFolders(staged, files); !synced) return std::unexpected(synced.error());
    // The rename above changed the staging folder's own entries, which syncFolders() does not
    // cover.
    if (auto synced = files.syncFolder(staging.path); !synced) return handoffFailure(synced.error());
    CaptureBundle target(destination / name, files);
    const CaptureBundleError exists{.kind = CaptureBundleError::Case::alreadyExists, .captureId = sidecar->captureId};
    // An early answer for the common case; the rename below is what holds if the folder appears
    // after this check.
    if (files.exists(target.directory())) return handoffFailure(exists);
    // Never replaces: a bundle that appeared meanwhile is refused the same way.
    if (auto moved = files.renameNoReplace(staged.directory(), target.directory()); !moved) {
        if (moved.error().alreadyExists()) return handoffFailure(exists);
        return handoffFailure(moved.error());
    }
    // Makes the new name durable. Unlike in zip(), a failure of this last folder sync is returned
    // to the caller.
    if (auto synced = files.syncFolder(destination); !synced) return handoffFailure(synced.error());
    return target;
}

}  // namespace nolt
