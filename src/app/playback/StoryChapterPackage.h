// Turns a story chapter of a meeting into a copy to share outside the library. prepare() checks
// the chapter against the meeting and the files on disk, records the SHA-256 of every chosen
// recording and photo, clears any earlier review and gives the chapter with each chosen photo
// re-encoded as it will be shared. exportChapter() writes a reviewed chapter as a new folder:
// one clip per passage, one re-encoded photo per photo, "chapter.md" and "index.html". It
// proves, before anything exists at the destination, that every recording and photo is byte for
// byte the one reviewed (the recordings are copied, hashed and cut from the copies), builds the
// folder in a hidden staging folder beside the destination and renames it into place only when
// it is complete; every failure removes the staging folder. The library's files are only read.
// What a killed export left there, a staging folder holding copies of recordings, is removed
// from the folder of the last export on the pool when the package is made, at launch, once: an
// export that comes first removes them itself before its staging folder exists.
//
// Threads: the operations are tasks on the caller's loop; the file work runs on the pool, and
// the clips are cut side by side, as many at once as the pool has threads, so the clip cutter
// must allow calls that overlap. The services must outlive every task.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/playback/ClipCutter.h"
#include "core/async/Task.h"
#include "core/async/ThreadPool.h"
#include "core/capture/AudioFileOpener.h"
#include "core/files/FileSystem.h"
#include "core/model/Meeting.h"
#include "core/model/StoryChapter.h"

namespace nolt {

class StoryChapterPackage {
public:
    enum class ChapterError {
        needsReview,
        unavailableSource,
        changedFile,
        folderExists,
        unreadablePhoto,
        invalidDraft
    };
    // The sentence every caller shows unchanged.
    static std::string sentence(ChapterError error);

    static constexpr std::uint64_t maximumRecordingBytes = 2'147'483'648ULL;
    static constexpr std::uint64_t maximumPhotoBytes = 40'000'000ULL;

    struct Prepared {
        StoryChapter chapter;
        // The shared JPEG of each chosen photo, by attachment.
        std::map<UUID, std::string> photoData;

        bool operator==(const Prepared&) const = default;
    };

    // A photo file's bytes as the JPEG that is shared (upright, at most 2,048 pixels on its
    // longest side, no metadata); none when it cannot be. Called on a worker.
    using SharePhoto = std::function<std::optional<std::string>(std::string_view bytes)>;

    struct Services {
        FileSystem& files;
        AudioFileOpener& audio;
        ThreadPool& pool;
        SharePhoto sharePhoto;
        ClipCutter& clips;
        // Where the last chapter was exported; none when no chapter was.
        std::filesystem::path lastFolder;
    };

    explicit StoryChapterPackage(Services services);

    // Failures are the sentence to show.
    Task<std::expected<Prepared, std::string>> prepare(StoryChapter chapter, Meeting meeting,
                                                       std::filesystem::path directory);
    Task<std::expected<void, std::string>> exportChapter(StoryChapter chapter, Meeting meeting,
                                                         std::filesystem::path directory,
                                                         std::filesystem::path destination);

    // The file a stored relative path names inside the meeting's folder: no empty, "." or ".."
    // piece, no backslash, no leading "/", no symbolic link on the way, a regular file of 1 byte
    // to 2 GiB.
    static std::expected<std::filesystem::path, ChapterError> safeFile(std::string_view relative,
                                                                       const std::filesystem::path& directory,
                                                                       FileSystem& files);

    // Removes the staging folders that killed exports left in `folder`; links are never
    // followed. The number removed.
    static int removeLeftovers(FileSystem& files, const std::filesystem::path& folder);

private:
    Services services_;
    // Removes the leftovers of the last export's folder, once, on the pool.
    void sweepOnce() const;

    // Whether the leftovers of the last export's folder were removed; shared with the launch's job.
    std::shared_ptr<std::once_flag> swept_ = std::make_shared<std::once_flag>();
};

}  // namespace nolt
