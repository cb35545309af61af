/*
 * Brings back imports that stopped partway, working from what lies in the meetings folder.
 * finishStaged handles staging folders: one that already has its document is moved into place, any
 * other is rebuilt from its complete recordings. recoverFolders does the same rebuilding for
 * folders already named by a meeting's id, and takeInUnlisted adds recordings that an existing
 * meeting does not name. An entry that cannot be read or moved is passed over without stopping the
 * rest, and a notice is added only once a meeting is in place.
 */
#include "app/store/InterruptedImports.h"

#include <algorithm>
#include <optional>

#include "core/storage/StorageNotices.h"

namespace nolt::InterruptedImports {

namespace {

using Path = std::filesystem::path;

// The leading dot keeps the two kinds apart: "imported-a.wav" is a complete recording, while
// ".imported-a.partial.wav" is a partial one and does not match the first prefix.
constexpr std::string_view kRecordingPrefix = "imported-";
constexpr std::string_view kPartialRecordingPrefix = ".imported-";
constexpr std::string_view kPartialMark = ".partial.";

bool isRealFolder(FileSystem& files, const Path& path) {
    // The status is that of the entry itself, so a link to a folder does not pass for one. A
    // status that cannot be read counts as no folder.
    const std::expected<FileStatus, FileError> status = files.linkStatus(path);
    return status && status->isDirectory();
}

bool isPartialRecording(std::string_view name) {
    return name.starts_with(kPartialRecordingPrefix) && name.find(kPartialMark) != std::string_view::npos;
}

// The recording of an import that the complete file `name` of `status` is.
AudioArtifact importedRecording(const std::string& name, const FileStatus& status, std::int64_t segment) {
    AudioArtifact artifact;
    artifact.source = AudioArtifact::Source::imported;
    artifact.relativePath = name;
    artifact.segment = segment;
    artifact.byteCount = static_cast<std::int64_t>(status.size);
    return artifact;
}

// A meeting of the complete recordings in `folder` (whose names are `listed`), after removing
// the copies that were cut off; none when no recording is complete.
std::optional<Meeting> meetingOfRecordings(FileSystem& files, const Path& folder, std::vector<std::string> listed,
                                           const UUID& id, Timestamp now) {
    // The removed names are still in `listed`, but the loop below skips them because they begin
    // with a dot.
    removePartialRecordings(files, folder, listed);
    // Segments are numbered in this order, so it must not depend on how the folder was listed. It
    // is text order: "imported-10" comes before "imported-2".
    std::ranges::sort(listed);
    Meeting meeting(now);
    meeting.id = id;
    meeting.title = std::string(recoveredTitle);
    meeting.startedAt = now;
    meeting.state = Meeting::State::ready;
    for (const std::string& name : listed) {
        const std::expected<FileStatus, FileError> status = files.linkStatus(folder / name);
        if (!status || !status->isRegular() || !name.starts_with(kRecordingPrefix)) continue;
        // The number is the count of recordings taken so far, so a skipped entry leaves no gap: if
        // the second of three cannot be read, the others get 0 and 1.
        AudioArtifact artifact = importedRecording(name, *status, static_cast<std::int64_t>(meeting.audio.size()));
        artifact.recordedAt = now;
        meeting.audio.push_back(std::move(artifact));
    }
    if (meeting.audio.empty()) return std::nullopt;
    return meeting;
}

}  // namespace

int removePartialRecordings(FileSystem& files, const Path& folder, const std::vector<std::string>& listed) {
    int count = 0;
    for (const std::string& name : listed) {
        if (!isPartialRecording(name)) continue;
        const std::expected<FileStatus, FileError> status = files.linkStatus(folder / name);
        // Only files that were really removed are counted; one that cannot be removed stays where
        // it is.
        if (status && status->isRegular() && files.removeFile(folder / name)) ++count;
    }
    return count;
}

// Matches by relative path, so a second run over the same folder adds nothing. It changes
// `meeting` in memory only; the count tells the caller whether there is anything to save.
int takeInUnlisted(FileSystem& files, Meeting& meeting, const Path& folder, const std::vector<std::string>& listed) {
    std::vector<std::string> names;
    for (const std::string& name : listed) {
        if (!name.starts_with(kRecordingPrefix)) continue;
        const bool known = std::ranges::any_of(
            meeting.audio, [&](const AudioArtifact& artifact) { return artifact.relativePath == name; });
        if (!known) names.push_back(name);
    }
    std::ranges::sort(names);
    int count = 0;
    for (const std::string& name : names) {
        const std::expected<FileStatus, FileError> status = files.linkStatus(folder / name);
        if (!status || !status->isRegular()) continue;
        meeting.audio.push_back(importedRecording(name, *status, 0));
        ++count;
    }
    return count;
}

std::vector<std::string> finishStaged(FileSystem& files, const MeetingRepository& repository, Timestamp now) {
    std::vector<std::string> notices;
    const std::expected<std::vector<std::string>, FileError> names =
        files.listFolder(repository.meetingsRoot(), HiddenEntries::include);
    if (!names) return notices;
    for (const std::string& name : *names) {
        if (!name.starts_with(MeetingRepository::importStagingPrefix)) continue;
        const Path staged = repository.meetingsRoot() / name;
        if (!isRealFolder(files, staged)) continue;
        const std::expected<std::vector<std::string>, FileError> listed =
            files.listFolder(staged, HiddenEntries::include);
        if (!listed) continue;
        if (std::ranges::find(*listed, "meeting.json") != listed->end()) {
            // Cut off between its document and its move: the meeting is whole.
            const MeetingRepository::Decoded<Meeting> read = repository.decode<Meeting>(staged / "meeting.json");
            // The rename does not replace a folder that already has this id. If it or the reading
            // fails, the staged folder stays as it is, and the `continue` below keeps it from
            // being rebuilt as a new meeting without its document's contents.
            if (read.value && files.renameNoReplace(staged, repository.meetingsRoot() / read.value->id.text())) {
                (void)files.syncFolder(repository.meetingsRoot());
                // The sync makes the move last through a power loss. Its result is ignored because
                // the meeting is already in place.
                notices.push_back(StorageNotices::importFinished(read.value->title));
            }
            continue;
        }
        // What follows the prefix is the meeting's id. When it does not parse, the recordings are
        // still recovered, under a random id.
        const std::optional<UUID> id = UUID::parse(name.substr(MeetingRepository::importStagingPrefix.size()));
        std::optional<Meeting> meeting = meetingOfRecordings(files, staged, *listed, id ? *id : UUID::random(), now);
        if (meeting && repository.installStaged(*meeting, staged)) {
            notices.push_back(StorageNotices::importRecovered(meeting->title));
        }
    }
    return notices;
}

std::vector<std::shared_ptr<Meeting>> recoverFolders(FileSystem& files, const MeetingRepository& repository,
                                                     const std::vector<std::string>& folders, Timestamp now,
                                                     std::vector<std::string>& notices) {
    std::vector<std::shared_ptr<Meeting>> recovered;
    for (const std::string& name : folders) {
        const std::optional<UUID> id = UUID::parse(name);
        const Path folder = repository.meetingsRoot() / name;
        if (!id || !isRealFolder(files, folder)) continue;
        const std::expected<std::vector<std::string>, FileError> listed =
            files.listFolder(folder, HiddenEntries::include);
        if (!listed) continue;
        std::optional<Meeting> meeting = meetingOfRecordings(files, folder, *listed, *id, now);
        if (!meeting) {
            // Nothing, or only copies that were cut off: nothing of the person's is in it.
            const auto left = files.listFolder(folder, HiddenEntries::include);
            // Listed afresh because meetingOfRecordings may have removed partial copies since the
            // first listing. A folder that still holds anything, even a file of another kind, is
            // kept.
            if (left && left->empty()) (void)files.removeTree(folder);
            continue;
        }
        // A name can parse as an id and yet not be the folder the repository uses for that id.
        // Writing then would put the document away from its recordings, so such a folder is left
        // alone.
        if (repository.directory(*id) != folder || !repository.writeMeeting(*meeting)) continue;
        // Has to come before the next line, which moves the meeting and its title away.
        notices.push_back(StorageNotices::importRecovered(meeting->title));
        recovered.push_back(std::make_shared<Meeting>(std::move(*meeting)));
    }
    return recovered;
}

}  // namespace nolt::InterruptedImports
