#include "app/store/LibraryLeftovers.h"

#include <string>
#include <string_view>
#include <vector>

namespace nolt::LibraryLeftovers {

namespace {

constexpr std::string_view kImportStagingPrefix = ".nolt-import-";
constexpr std::string_view kPartialRequestSuffix = ".partial";
constexpr std::string_view kPendingAttachmentPrefix = ".pending-";

// A real folder at `path`, not a link to one.
bool isFolder(FileSystem& files, const std::filesystem::path& path) {
    const std::expected<FileStatus, FileError> status = files.linkStatus(path);
    return status && status->isDirectory();
}

// The hidden copies that interrupted attaches left in each meeting's "attachments/".
int sweepPendingAttachments(FileSystem& files, const std::filesystem::path& meetings,
                            const std::vector<std::string>& names) {
    int count = 0;
    for (const std::string& name : names) {
        if (name.starts_with(".")) continue;
        const std::filesystem::path attachments = meetings / name / "attachments";
        // Most meetings have no "attachments/": asked first, it spares them a second look.
        if (!isFolder(files, attachments) || !isFolder(files, meetings / name)) continue;
        const auto copies = files.listFolder(attachments, HiddenEntries::include);
        if (!copies) continue;
        for (const std::string& copy : *copies) {
            if (!copy.starts_with(kPendingAttachmentPrefix)) continue;
            const std::expected<FileStatus, FileError> status = files.linkStatus(attachments / copy);
            if (status && status->isRegular() && files.removeFile(attachments / copy)) ++count;
        }
    }
    return count;
}

}  // namespace

int sweep(FileSystem& files, const MeetingRepository& repository, Timestamp now) {
    int count = 0;
    if (auto names = files.listFolder(repository.meetingsRoot(), HiddenEntries::include)) {
        for (const std::string& name : *names) {
            if (!name.starts_with(kImportStagingPrefix)) continue;
            const std::filesystem::path item = repository.meetingsRoot() / name;
            // Only the staging folders the import makes; a link is never followed.
            const std::expected<FileStatus, FileError> status = files.linkStatus(item);
            if (status && status->isDirectory() && files.removeTree(item)) ++count;
        }
        count += sweepPendingAttachments(files, repository.meetingsRoot(), *names);
    }
    const std::filesystem::path requests = repository.localDirectory() / "requests";
    if (auto names = files.listFolder(requests, HiddenEntries::include)) {
        const double oldest = now.secondsSinceReferenceDate() + Timestamp::kUnixEpochOffset - partialRequestAge;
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
