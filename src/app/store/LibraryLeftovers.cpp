#include "app/store/LibraryLeftovers.h"

#include "core/files/TemporarySibling.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace nolt::LibraryLeftovers {

namespace {

constexpr std::string_view kPartialRequestSuffix = ".partial";
constexpr std::string_view kPendingAttachmentPrefix = ".pending-";

// A real folder at `path`, not a link to one.
bool isFolder(FileSystem& files, const std::filesystem::path& path) {
    const std::expected<FileStatus, FileError> status = files.linkStatus(path);
    return status && status->isDirectory();
}

// Unix seconds of `time`.
double unixSeconds(Timestamp time) { return time.secondsSinceReferenceDate() + Timestamp::kUnixEpochOffset; }

}  // namespace

int sweepInterruptedSaves(FileSystem& files, const MeetingRepository& repository, const std::filesystem::path& folder,
                          const std::vector<std::string>& listed, Timestamp launched) {
    // While this process holds the library's write lock no other program saves here, and every
    // save of this process began after the launch: a temporary file last written before it was
    // left by a save that was killed. Without the lock another Nolt may be saving right now.
    // Nearly every folder lists no temporary file: the listing answers that without a look at
    // the folder itself, which a library's load would pay once a meeting.
    if (!repository.isOpenForWriting() ||
        std::ranges::none_of(listed,
                             [](const std::string& name) { return TemporarySibling::targetOf(name).has_value(); }) ||
        !isFolder(files, folder)) {
        return 0;
    }
    const double before = unixSeconds(launched) - saveTemporaryMargin;
    int count = 0;
    for (const std::string& name : listed) {
        if (!TemporarySibling::targetOf(name)) continue;
        const std::expected<FileStatus, FileError> status = files.linkStatus(folder / name);
        if (status && status->isRegular() && status->modified < before && files.removeFile(folder / name)) ++count;
    }
    return count;
}

int sweepPendingAttachments(FileSystem& files, const std::filesystem::path& folder,
                            const std::vector<std::string>& listed) {
    // Most meetings have no "attachments/": the listing answers that without a look of its own.
    if (std::ranges::find(listed, "attachments") == listed.end()) return 0;
    const std::filesystem::path attachments = folder / "attachments";
    if (!isFolder(files, attachments) || !isFolder(files, folder)) return 0;
    const auto copies = files.listFolder(attachments, HiddenEntries::include);
    if (!copies) return 0;
    int count = 0;
    for (const std::string& copy : *copies) {
        if (!copy.starts_with(kPendingAttachmentPrefix)) continue;
        const std::expected<FileStatus, FileError> status = files.linkStatus(attachments / copy);
        if (status && status->isRegular() && files.removeFile(attachments / copy)) ++count;
    }
    return count;
}

int sweep(FileSystem& files, const MeetingRepository& repository, Timestamp now) {
    int count = 0;
    if (auto names = files.listFolder(repository.meetingsRoot(), HiddenEntries::include)) {
        for (const std::string& name : *names) {
            if (!name.starts_with(MeetingRepository::importStagingPrefix)) continue;
            const std::filesystem::path item = repository.meetingsRoot() / name;
            // Only the staging folders the import makes; a link is never followed.
            const std::expected<FileStatus, FileError> status = files.linkStatus(item);
            if (status && status->isDirectory() && files.removeTree(item)) ++count;
        }
    }
    // The library's own documents, the device's and the meetings' device-local states.
    for (const std::filesystem::path& folder :
         {repository.root(), repository.localDirectory(), repository.localStateFolder()}) {
        if (auto names = files.listFolder(folder, HiddenEntries::include)) {
            count += sweepInterruptedSaves(files, repository, folder, *names, now);
        }
    }
    const std::filesystem::path requests = repository.localDirectory() / "requests";
    if (auto names = files.listFolder(requests, HiddenEntries::include)) {
        const double oldest = unixSeconds(now) - partialRequestAge;
        for (const std::string& name : *names) {
            if (!name.starts_with(".") || !name.ends_with(kPartialRequestSuffix)) continue;
            const std::filesystem::path item = requests / name;
            const std::expected<FileStatus, FileError> status = files.linkStatus(item);
            if (status && status->isRegular() && status->modified < oldest && files.removeFile(item)) ++count;
        }
    }
    return count;
}

}  // namespace nolt::LibraryLeftovers
