/*
 * Sizes up the library by walking its folders recursively into a flat list of relative paths and
 * byte counts, then sorting each file into a bucket by its path. measure() walks each meeting's
 * folder first and remembers which ones it covered, then walks the whole library once more to add
 * up what lies outside them. The background variant runs the same code on a pool thread with
 * values it owns.
 */
#include "app/store/LibraryStorage.h"

#include "core/async/Awaitables.h"
#include "core/retention/RetentionPlanner.h"
#include "core/storage/MeetingFolderLookup.h"

#include <algorithm>
#include <set>

namespace nolt::LibraryStorage {
namespace {

// Looks at the last path component only, so a dot in a folder name does not count.
// "attachments/Talk.MP3" gives "mp3" and is audio; ".mp3" is a hidden name without an extension
// and is not. Lowering touches A to Z alone, so the result does not depend on the locale.
bool isAudioFile(std::string_view relativePath) {
    const std::size_t slash = relativePath.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? relativePath : relativePath.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    std::string extension(name.substr(dot + 1));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return std::find(audioExtensions.begin(), audioExtensions.end(), extension) != audioExtensions.end();
}

// `prefix` is empty or ends in "/", so a file a.wav in subfolder audio is recorded as
// "audio/a.wav". linkStatus reports on the link itself, which is neither directory nor regular
// file and so falls through both branches.
void collect(FileSystem& files, const Path& folder, const std::string& prefix, std::vector<FileSize>& found) {
    std::expected<std::vector<std::string>, FileError> names = files.listFolder(folder, HiddenEntries::include);
    if (!names) return;
    for (const std::string& name : *names) {
        const Path item = folder / name;
        std::expected<FileStatus, FileError> status = files.linkStatus(item);
        if (!status) continue;
        const std::string relative = prefix + name;
        if (status->isDirectory()) {
            collect(files, item, relative + "/", found);
        } else if (status->isRegular()) {
            found.push_back({relative, static_cast<std::int64_t>(status->size)});
        }
    }
}

// Each file goes into exactly one bucket, so the three sums add up to the folder's size. Audio is
// tested first: an mp3 under attachments/ counts as audio, and a recording the meeting lists
// counts as audio whatever its extension.
LibraryUsage::MeetingUsage measureMeeting(FileSystem& files, const Path& folder, const Meeting& meeting) {
    std::set<std::string, std::less<>> recordings;
    for (const AudioArtifact& recording : meeting.audio) recordings.insert(recording.relativePath);
    std::set<std::string, std::less<>> attachments;
    for (const MeetingAttachment& attachment : meeting.attachments) attachments.insert(attachment.relativePath);
    LibraryUsage::MeetingUsage usage{meeting.id, meeting.title, meeting.createdAt};
    usage.keepsAudioForever = RetentionPlanner::keepsAudioForever(meeting);
    for (const FileSize& file : LibraryStorage::files(files, folder)) {
        if (recordings.contains(file.relativePath) || isAudioFile(file.relativePath)) {
            usage.audioBytes += file.bytes;
            usage.audioFiles += 1;
        } else if (attachments.contains(file.relativePath) || file.relativePath.starts_with("attachments/")) {
            usage.attachmentBytes += file.bytes;
        } else {
            usage.otherBytes += file.bytes;
        }
    }
    return usage;
}

}  // namespace

std::vector<FileSize> files(FileSystem& files, const Path& folder) {
    std::vector<FileSize> found;
    collect(files, folder.lexically_normal(), "", found);
    return found;
}

std::optional<std::int64_t> freeBytes(FileSystem& files, const Path& location) {
    Path existing = location.lexically_normal();
    // Climbs until something exists: for /data/lib/meetings with only /data present, it asks about
    // /data. The two path tests end the climb at the root, or at the last component of a relative
    // path.
    while (!files.exists(existing) && existing.has_relative_path() && existing.has_parent_path()) {
        existing = existing.parent_path();
    }
    std::expected<std::uint64_t, FileError> available = files.availableSpace(existing);
    if (!available) return std::nullopt;
    return static_cast<std::int64_t>(*available);
}

LibraryUsage measure(FileSystem& files, const Path& root, const MeetingList& meetings) {
    const Path library = root.lexically_normal();
    const Path meetingsFolder = library / "meetings";
    LibraryUsage usage;
    std::set<std::string, std::less<>> measuredFolders;
    for (const Meeting& meeting : meetings) {
        const Path folder = MeetingFolderLookup::folder(files, meetingsFolder, meeting.id);
        // The closing "/" makes the entry comparable with the prefix cut from each file's path
        // below.
        measuredFolders.insert(Path(folder).lexically_relative(library).string() + "/");
        usage.meetings.push_back(measureMeeting(files, folder, meeting));
    }
    for (const FileSize& file : LibraryStorage::files(files, library)) {
        // Models are left out of the figures altogether, not moved to another bucket.
        if (file.relativePath.starts_with("models/")) continue;
        // The search starts at 9, just past "meetings/". For "meetings/ab/x.wav" it finds the
        // slash at 11, and the first 12 characters, "meetings/ab/", are looked up. A file lying
        // directly in meetings/ has no such slash and counts as other, as do folders there that
        // belong to no given meeting.
        const std::size_t meetingEnd = file.relativePath.find('/', std::string_view("meetings/").size());
        const bool inMeasured = file.relativePath.starts_with("meetings/") && meetingEnd != std::string::npos &&
                                measuredFolders.contains(std::string_view(file.relativePath).substr(0, meetingEnd + 1));
        if (!inMeasured) usage.libraryOtherBytes += file.bytes;
    }
    usage.freeBytes = freeBytes(files, library);
    return usage;
}

// `root` and `meetings` are taken by value and moved into the job, so the caller's own may change
// or go while the walk runs. `pool` and `files` are only referenced and must last until it ends.
Task<LibraryUsage> measureInBackground(ThreadPool& pool, FileSystem& files, Path root, MeetingList meetings) {
    auto job = [&files, root = std::move(root), meetings = std::move(meetings)] {
        return measure(files, root, meetings);
    };
    co_return co_await runOn(pool, std::move(job));
}

}  // namespace nolt::LibraryStorage
