#include "app/store/LibraryLeftovers.h"

#include <string_view>

namespace nolt::LibraryLeftovers {

namespace {

constexpr std::string_view kImportStagingPrefix = ".nolt-import-";
constexpr std::string_view kPartialRequestSuffix = ".partial";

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
