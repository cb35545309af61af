/*
 * Shares a chapter in two steps that meet in the SHA-256 values stored in it: prepare() hashes the
 * library's recordings and photos into the chapter, and exportChapter() later accepts only bytes
 * that give the same values. File work runs in lambdas on the pool that refer to locals of the
 * suspended coroutine, which stay in place until the awaited job is done. An export goes through
 * copying, cutting, writing and renaming, and one `outcome` carries the first failure past the
 * stages that remain to the removal of the staging folder. Failures travel as finished sentences,
 * so callers need no error codes.
 */
#include "app/playback/StoryChapterPackage.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "app/store/SavedAudioVersion.h"
#include "app/playback/StoryChapterDocuments.h"
#include "core/async/Awaitables.h"
#include "core/async/Completion.h"
#include "core/async/TaskScope.h"
#include "core/base/SHA256.h"
#include "core/notes/StoryChapterSelection.h"
#include "core/storage/MeetingAttachmentFile.h"
#include "core/text/CountText.h"
#include "core/text/NumberWords.h"

namespace nolt {

namespace fs = std::filesystem;

namespace {

// exportChapter() names its staging folder with this prefix and a random UUID, and
// removeLeftovers() recognises exactly that shape, so the two must change together. The leading
// dot hides the folder, which is why the sweep lists hidden entries too.
constexpr std::string_view kStagingPrefix = ".nolt-chapter-";

using Error = StoryChapterPackage::ChapterError;

// The result converts to an expected of whatever value type the caller returns, so the same helper
// serves photo bytes, chapters and void results.
std::unexpected<std::string> refused(Error error) {
    return std::unexpected(std::string(StoryChapterPackage::sentence(error)));
}

// The pointer leads into `meeting.audio` and lasts only as long as that meeting stays unchanged;
// the tasks below hold their own copy of the meeting for this reason. Null when the id is not
// there.
const AudioArtifact* recordingOf(const Meeting& meeting, const UUID& id) {
    const auto found = std::ranges::find(meeting.audio, id, &AudioArtifact::id);
    return found == meeting.audio.end() ? nullptr : &*found;
}

const MeetingAttachment* attachmentOf(const Meeting& meeting, const UUID& id) {
    const auto found = std::ranges::find(meeting.attachments, id, &MeetingAttachment::id);
    return found == meeting.attachments.end() ? nullptr : &*found;
}

// The decoded length of a recording, none when it does not open as audio.
std::optional<double> durationOf(AudioFileOpener& audio, const fs::path& file) {
    // Length divided by sample rate: 480,000 at 48,000 per second gives 10 seconds. A rate of zero
    // or less is turned away before the division, and an empty recording, 0 seconds long, counts
    // as having no duration.
    auto reader = audio.open(file);
    if (!reader || (*reader)->sampleRate() <= 0) return std::nullopt;
    const double seconds = static_cast<double>((*reader)->length()) / (*reader)->sampleRate();
    return std::isfinite(seconds) && seconds > 0 ? std::optional(seconds) : std::nullopt;
}

// A failed status counts as 0 bytes. The export refuses a size below 1, while hashRecordings()
// merely adds nothing to its total and leaves the failure to the hashing that follows.
std::uint64_t sizeOf(FileSystem& files, const fs::path& file) {
    const std::expected<FileStatus, FileError> status = files.linkStatus(file);
    return status ? status->size : 0;
}

// A chosen photo's bytes, checked as an attachment and read whole.
std::expected<std::string, std::string> photoBytes(const StoryChapterPhoto& photo, const Meeting& meeting,
                                                   const fs::path& directory, FileSystem& files) {
    const MeetingAttachment* attachment = attachmentOf(meeting, photo.attachmentID);
    if (!attachment) return refused(Error::unavailableSource);
    const std::expected<fs::path, Error> file =
        StoryChapterPackage::safeFile(attachment->relativePath, directory, files);
    if (!file) return refused(file.error());
    // The attachment's own check reports in its own words; the sharing limit after it is separate
    // and answers with the unreadable photo sentence.
    const std::expected<std::int64_t, MeetingAttachmentFile::AttachmentError> size =
        MeetingAttachmentFile::validatedSize(*file, files);
    if (!size) return std::unexpected(size.error().message());
    if (static_cast<std::uint64_t>(*size) > StoryChapterPackage::maximumPhotoBytes)
        return refused(Error::unreadablePhoto);
    // The limit is given to the read as well, because the file can grow after its size was taken.
    // Both ways of being too large end in the same sentence.
    std::expected<std::string, FileError> bytes = files.readFile(*file, StoryChapterPackage::maximumPhotoBytes);
    if (!bytes) {
        if (bytes.error().reason == FileErrorReason::tooLarge) return refused(Error::unreadablePhoto);
        return std::unexpected(bytes.error().message());
    }
    return std::move(*bytes);
}

// What one reading of a recording's file yields, kept so that further passages from the same
// recording are neither hashed nor decoded again.
struct Recording {
    std::string sha256;
    std::optional<double> duration;
};

// The chapter with the current hashes of its recordings, or why it cannot be shared.
std::expected<StoryChapter, std::string> hashRecordings(StoryChapter chapter, const Meeting& meeting,
                                                        const fs::path& directory, FileSystem& files,
                                                        AudioFileOpener& audio) {
    // Keyed by recording, not by passage: three passages from one recording cost one hash, and its
    // size enters `total` once.
    std::map<UUID, Recording> measured;
    std::uint64_t total = 0;
    for (const StoryChapterSource& source : chapter.sources) {
        const AudioArtifact* recording = recordingOf(meeting, source.audioArtifactID);
        if (!recording) return refused(Error::unavailableSource);
        // An entry is added only after its duration was found and the hash accepted, so for a
        // later passage the remaining question is whether the recording reaches its end.
        if (const auto known = measured.find(recording->id); known != measured.end()) {
            // A later passage of a recording already measured.
            if (!known->second.duration || *known->second.duration < source.endSeconds) {
                return refused(Error::unavailableSource);
            }
            continue;
        }
        const std::expected<fs::path, Error> file =
            StoryChapterPackage::safeFile(recording->relativePath, directory, files);
        if (!file) return refused(file.error());
        total += sizeOf(files, *file);
        // Tested after each addition and before the hash, so an oversized selection stops before
        // the next long read. Recordings of 1,500,000,000 and 800,000,000 bytes make
        // 2,300,000,000, above the limit of 2,147,483,648, and are refused at the second.
        if (total > StoryChapterPackage::maximumRecordingBytes) return refused(Error::unavailableSource);
        const std::expected<SHA256::Digest, FileError> digest = files.sha256OfFile(*file);
        if (!digest) return std::unexpected(digest.error().message());
        const std::string hash = SHA256::hex(*digest);
        const std::optional<double> duration = durationOf(audio, *file);
        // A passage ending at 75.0 seconds needs a recording at least that long; one of 74.2 is
        // refused. The stored hash is optional: where the meeting has none, the length alone
        // decides and the hash just computed becomes the reference.
        if (!duration || *duration < source.endSeconds || (recording->sha256 && *recording->sha256 != hash)) {
            return refused(Error::changedFile);
        }
        measured.emplace(recording->id, Recording{hash, duration});
    }
    // Runs once every source has passed, so a refused chapter never leaves with some hashes
    // replaced. at() finds each key, because the loop above either returned or measured that
    // recording.
    for (StoryChapterSource& source : chapter.sources) source.audioSHA256 = measured.at(source.audioArtifactID).sha256;
    return chapter;
}

}  // namespace

// The switch has no default, so a compiler that checks enumerations can point out a new error
// without a sentence. The empty text after it is reached only by a value outside the enumeration.
std::string StoryChapterPackage::sentence(ChapterError error) {
    switch (error) {
        case ChapterError::needsReview:
            return "Review the chapter again. Its text, selected passages, or photos have changed.";
        case ChapterError::unavailableSource:
            return "A selected recording or photo is unavailable. Keep the chapter draft and choose available sources.";
        case ChapterError::changedFile:
            return "A selected file has changed since review. Review the chapter again before sharing.";
        case ChapterError::folderExists:
            return "That folder already exists. Choose a new name; the existing folder was left alone.";
        case ChapterError::unreadablePhoto:
            return "A selected photo could not be prepared for sharing. Its original is kept.";
        // The numbers come from the constants of StoryChapterSelection, so the sentence follows
        // when a limit is changed there.
        case ChapterError::invalidDraft: {
            namespace Limits = StoryChapterSelection;
            return "Use a title up to " + CountText::grouped(Limits::maximumTitleCharacters) +
                   " characters, text up to " + CountText::grouped(Limits::maximumBodyCharacters) +
                   " characters, at most " + CountText::grouped(Limits::maximumSources) + " audio passages / " +
                   CountText::grouped(Limits::maximumPhotos) + " photos, and at most " +
                   NumberWords::words(Limits::maximumHeardHours) + " " +
                   CountText::noun(Limits::maximumHeardHours, "hour") + " of selected audio.";
        }
    }
    return {};
}

// Checks the text of the path first and the disk second. Photos pass through here too, so the size
// limit at the end is the one for recordings; photoBytes() applies the smaller one for photos
// afterwards.
std::expected<fs::path, StoryChapterPackage::ChapterError> StoryChapterPackage::safeFile(std::string_view relative,
                                                                                         const fs::path& directory,
                                                                                         FileSystem& files) {
    const auto unavailable = std::unexpected(ChapterError::unavailableSource);
    // Splits at each slash and judges every piece. A leading slash gives an empty first piece,
    // "a//b" an empty middle one, "a/" an empty last one and an empty path a single empty piece,
    // so the one test for emptiness covers all four.
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = relative.find('/', start);
        const std::string_view piece = relative.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (piece.empty() || piece == "." || piece == ".." || piece.find('\\') != std::string_view::npos)
            return unavailable;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    // The directory is resolved first, so a link above the meeting's folder does no harm to the
    // comparison. From there down, resolving must change nothing: a link inside the relative path
    // makes `resolved` differ from `candidate`.
    const std::expected<fs::path, FileError> base = files.resolve(directory);
    if (!base) return unavailable;
    const fs::path candidate = (*base / fs::path(relative)).lexically_normal();
    const std::expected<fs::path, FileError> resolved = files.resolve(candidate);
    if (!resolved || *resolved != candidate) return unavailable;
    // The added slash matters: without it "/library/m1-old/a.m4a" would count as lying inside
    // "/library/m1".
    if (!candidate.string().starts_with(base->string() + "/")) return unavailable;
    const std::optional<SavedAudioVersion> version = SavedAudioVersion::of(files, candidate);
    if (!version || version->size > maximumRecordingBytes) return unavailable;
    return candidate;
}

// The arguments are taken by value because the task goes on after the caller's statement has
// ended. The first recording or photo that fails ends the whole preparation; no partial copy is
// returned.
Task<std::expected<StoryChapterPackage::Prepared, std::string>> StoryChapterPackage::prepare(StoryChapter chapter,
                                                                                             Meeting meeting,
                                                                                             fs::path directory) {
    // Done on the loop before any file is touched, so a selection that no longer fits the meeting
    // costs no hashing.
    if (!StoryChapterSelection::hasCurrentSelection(chapter, meeting)) co_return refused(ChapterError::needsReview);
    // An earlier review spoke for the hashes that are about to be replaced. Both marks are set
    // again by the sheet's save() once the new copy has been accepted.
    chapter.reviewedAt.reset();
    chapter.reviewSHA256.reset();
    std::expected<Prepared, std::string> prepared =
        co_await runOn(services_.pool, [&]() -> std::expected<Prepared, std::string> {
            std::expected<StoryChapter, std::string> hashed =
                hashRecordings(std::move(chapter), meeting, directory, services_.files, services_.audio);
            if (!hashed) return std::unexpected(std::move(hashed.error()));
            Prepared result{.chapter = std::move(*hashed)};
            for (StoryChapterPhoto& photo : result.chapter.photos) {
                std::expected<std::string, std::string> bytes = photoBytes(photo, meeting, directory, services_.files);
                if (!bytes) return std::unexpected(std::move(bytes.error()));
                std::optional<std::string> shared = services_.sharePhoto(*bytes);
                if (!shared) return refused(ChapterError::unreadablePhoto);
                // The digest is taken of the original bytes, not of the re-encoded JPEG in
                // `shared`, because the export reads the original again and compares that.
                photo.imageSHA256 = StoryChapter::digest(*bytes);
                result.photoData.insert_or_assign(photo.attachmentID, std::move(*shared));
            }
            return result;
        });
    co_return prepared;
}

StoryChapterPackage::StoryChapterPackage(Services services) : services_(std::move(services)) {
    if (services_.lastFolder.empty()) return;
    // The job captures the flag's shared pointer and a copy of the folder instead of `this`, so it
    // can still run after the package is gone. The file system is held by reference and has to
    // outlive the job.
    services_.pool.submit([swept = swept_, folder = services_.lastFolder, &files = services_.files] {
        std::call_once(*swept, [&] { removeLeftovers(files, folder); });
    });
}

// call_once makes a second caller wait while the first is still sweeping. When this returns, the
// launch's job can therefore no longer be removing folders, and a staging folder made afterwards
// is not taken for a leftover.
void StoryChapterPackage::sweepOnce() const {
    if (services_.lastFolder.empty()) return;
    std::call_once(*swept_, [&] { removeLeftovers(services_.files, services_.lastFolder); });
}

int StoryChapterPackage::removeLeftovers(FileSystem& files, const fs::path& folder) {
    const std::expected<std::vector<std::string>, FileError> names = files.listFolder(folder, HiddenEntries::include);
    if (!names) return 0;
    int removed = 0;
    for (const std::string& name : *names) {
        // Both the prefix and a valid UUID after it are required, so a folder that a user named
        // ".nolt-chapter-notes" is left alone.
        if (!name.starts_with(kStagingPrefix) || !UUID::parse(name.substr(kStagingPrefix.size()))) continue;
        // The status is that of the entry itself, so a link with a matching name is not a
        // directory and stays. Only a removal that succeeded is counted.
        const std::expected<FileStatus, FileError> status = files.linkStatus(folder / name);
        if (status && status->isDirectory() && files.removeTree(folder / name)) ++removed;
    }
    return removed;
}

Task<std::expected<void, std::string>> StoryChapterPackage::exportChapter(StoryChapter chapter, Meeting meeting,
                                                                          fs::path directory, fs::path destination) {
    if (!StoryChapterSelection::isReviewed(chapter, meeting)) co_return refused(ChapterError::needsReview);
    FileSystem& files = services_.files;
    // An early answer that spares the user a long export in vain. It does not settle the matter,
    // since the folder can appear meanwhile; the rename at the end decides.
    if (files.linkStatus(destination)) co_return refused(ChapterError::folderExists);
    // Has to finish before the staging folder is created: the sweep removes every folder of that
    // shape in the last export's folder, and this export may be going to the same place.
    co_await runOn(services_.pool, [this] { sweepOnce(); });
    // Placed beside the destination so that the final step is a rename within one parent folder
    // instead of a copy. The random UUID keeps exports into the same parent apart.
    const fs::path staging = destination.parent_path() / (std::string(kStagingPrefix) + UUID::random().text());
    // Lies inside the staging folder, so removing that folder after a failure takes the copied
    // recordings with it.
    const fs::path inputs = staging / ".inputs";
    // Mode 0700 keeps other users of the computer out while whole recordings lie here. Returning
    // directly is right at this point, as there is no folder to clean up yet; later failures go
    // through `outcome`.
    if (std::expected<void, FileError> made = files.createFolder(staging, 0700); !made) {
        co_return std::unexpected(made.error().message());
    }
    // Each copy's decoded length, read once on the pool rather than on the loop for every clip.
    std::map<UUID, std::optional<double>> durations;
    std::expected<void, std::string> outcome =
        co_await runOn(services_.pool, [&]() -> std::expected<void, std::string> {
            if (std::expected<void, FileError> made = files.createFolder(inputs, 0700); !made) {
                return std::unexpected(made.error().message());
            }
            std::uint64_t total = 0;
            for (const StoryChapterSource& source : chapter.sources) {
                // The map doubles as the list of recordings already copied. An entry without a
                // duration counts as well, so a file that does not decode is not copied twice.
                if (durations.contains(source.audioArtifactID)) continue;
                const AudioArtifact* recording = recordingOf(meeting, source.audioArtifactID);
                if (!recording) return refused(ChapterError::unavailableSource);
                const std::expected<fs::path, ChapterError> file = safeFile(recording->relativePath, directory, files);
                if (!file) return refused(file.error());
                const std::uint64_t size = sizeOf(files, *file);
                total += size;
                if (size < 1 || total > maximumRecordingBytes) return refused(ChapterError::unavailableSource);
                // The cutting stage builds this name again from the recording's id and the
                // extension of its stored path, so the two expressions must stay in step. The
                // extension is kept from the source.
                const fs::path copy = inputs / (recording->id.text() + file->extension().string());
                std::error_code failed;
                if (!fs::copy_file(*file, copy, failed)) return std::unexpected(failed.message());
                // The copy is hashed, not the source, so the bytes that were compared are the very
                // bytes the clips are cut from, even if the library's file changes in between.
                const std::expected<SHA256::Digest, FileError> digest = files.sha256OfFile(copy);
                if (!digest) return std::unexpected(digest.error().message());
                if (SHA256::hex(*digest) != source.audioSHA256) return refused(ChapterError::changedFile);
                // A copy that does not open is stored without a duration and refused when a lane
                // comes to its first passage.
                durations.emplace(source.audioArtifactID, durationOf(services_.audio, copy));
            }
            return {};
        });
    // Chapters with photos or text alone must skip this block: with no passages there would be no
    // lanes, nobody would complete `allCut`, and the wait for it would never end.
    if (outcome && !chapter.sources.empty()) {
        // Encoding is most of an export, so the clips are cut side by side, one lane per worker,
        // each taking the next clip until none is left, the export is stopped or a clip failed.
        // A lane asks for its next cut only once its last one is done, so other background work
        // waits for at most one clip before a worker takes it.
        const std::stop_token stop = co_await stopToken();
        MainLoop* const loop = co_await currentLoop();
        // With 4 threads, 10 passages get 4 lanes and 3 passages get 3, so no lane starts without
        // a clip to take.
        const std::size_t lanes = std::min(services_.pool.threadCount(), chapter.sources.size());
        std::size_t next = 0;
        // Set to the full number before the first lane is spawned, so a lane that ends at once
        // cannot bring it to zero while others are still to come. The lanes share `next`,
        // `running` and `outcome` without a lock because they take turns on the loop.
        std::size_t running = lanes;
        const Completion<> allCut;
        TaskScope cutting(*loop);
        for (std::size_t lane = 0; lane < lanes; ++lane) {
            cutting.spawn([&]() -> Task<void> {
                while (outcome && next < chapter.sources.size()) {
                    // The position is claimed before the lane suspends, so no two lanes cut the
                    // same passage. It also names the clip: position 2 becomes clip-03.m4a
                    // whichever clip is finished first, as the documents expect.
                    const std::size_t i = next++;
                    const StoryChapterSource& source = chapter.sources[i];
                    // Not null here: the copying stage has refused every chapter with a recording
                    // missing from this same meeting.
                    const AudioArtifact* recording = recordingOf(meeting, source.audioArtifactID);
                    const fs::path copy =
                        inputs / (recording->id.text() + fs::path(recording->relativePath).extension().string());
                    const std::optional<double>& duration = durations.at(source.audioArtifactID);
                    if (!duration || source.endSeconds > *duration) {
                        outcome = refused(ChapterError::unavailableSource);
                        break;
                    }
                    if (stop.stop_requested()) {
                        outcome = std::unexpected(std::string("The export was cancelled."));
                        break;
                    }
                    std::expected<void, std::string> cut = co_await services_.clips.cutClip(
                        copy, source.startSeconds, source.endSeconds, staging / StoryChapterDocuments::clipName(i));
                    // Keeps the first failure when several lanes fail. The loop condition then
                    // stops the other lanes after the clip they are on.
                    if (!cut && outcome) outcome = std::move(cut);
                }
                // The breaks above leave only the loop, so a lane that stops early is still
                // counted off here. Leaving the coroutine instead would keep the export waiting
                // for good.
                if (--running == 0) allCut.complete();
            });
        }
        // Waits for every lane even after a failure, so no clip is still being written when the
        // staging folder is removed.
        co_await allCut;
    }
    if (outcome) {
        outcome = co_await runOn(services_.pool, [&]() -> std::expected<void, std::string> {
            for (std::size_t i = 0; i < chapter.photos.size(); ++i) {
                const StoryChapterPhoto& photo = chapter.photos[i];
                std::expected<std::string, std::string> bytes = photoBytes(photo, meeting, directory, files);
                if (!bytes) return std::unexpected(std::move(bytes.error()));
                // The original is read and compared anew, then re-encoded here; the JPEG shown in
                // the preview is not handed over. A photo edited since the review ends the export.
                if (StoryChapter::digest(*bytes) != photo.imageSHA256) return refused(ChapterError::changedFile);
                const std::optional<std::string> shared = services_.sharePhoto(*bytes);
                if (!shared) return refused(ChapterError::unreadablePhoto);
                if (auto written = files.replaceAtomically(staging / StoryChapterDocuments::photoName(i), *shared,
                                                           FileModes::documentFile);
                    !written) {
                    return std::unexpected(written.error().message());
                }
            }
            for (const auto& [name, text] :
                 {std::pair<const char*, std::string>{"chapter.md", StoryChapterDocuments::markdown(chapter, meeting)},
                  std::pair<const char*, std::string>{"index.html", StoryChapterDocuments::html(chapter, meeting)}}) {
                if (auto written = files.replaceAtomically(staging / name, text, FileModes::documentFile); !written) {
                    return std::unexpected(written.error().message());
                }
            }
            // Must come before the rename, or the complete recordings would arrive at the
            // destination beside the short clips. For the same reason a failed removal fails the
            // export.
            if (auto removed = files.removeTree(inputs); !removed) return std::unexpected(removed.error().message());
            return {};
        });
    }
    if (outcome) {
        // The last point at which a stop is honoured. No suspension lies between here and the
        // rename, so an export ends either cancelled without a destination or moved as a whole.
        const bool stopped = co_await cancelled();
        if (stopped) outcome = std::unexpected(std::string("The export was cancelled."));
    }
    if (outcome) {
        // Refuses to replace anything, which covers a folder that appeared after the check at the
        // start and leaves it as it is.
        if (auto moved = files.renameNoReplace(staging, destination); !moved) {
            outcome = moved.error().alreadyExists() ? refused(ChapterError::folderExists)
                                                    : std::unexpected(moved.error().message());
        }
    }
    // Nothing is left of a failed export; after the move there is nothing here.
    (void)files.removeTree(staging);
    co_return outcome;
}

}  // namespace nolt
