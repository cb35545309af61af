/*
 * Writes each report as its own scrubbed file and then trims the folder, using file modification
 * times as the only record of age. save() sets that time to the moment of receipt, files() sorts
 * by it, and save() removes from the front of that list. No index is kept in memory, so reports
 * from earlier runs count towards the limit, and all kinds share it.
 */
#include "app/feedback/CrashReportStore.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <system_error>

#include "core/base/UUID.h"
#include "core/diagnostics/DiagnosticRedaction.h"

namespace nolt {

std::string CrashReportStore::stamp(Timestamp time) {
    // floor rather than a plain cast, which would round times before 1970 up: -0.5 becomes -1, the
    // last second of 1969.
    const auto seconds = static_cast<std::time_t>(std::floor(time.unixSeconds()));
    std::tm parts{};
    ::gmtime_r(&seconds, &parts);
    // The stamp takes 16 characters and the terminating zero, so 20 is enough; a longer format
    // needs a larger buffer, or strftime returns 0 and the stamp is empty.
    char text[20];
    const std::size_t length = std::strftime(text, sizeof(text), "%Y%m%dT%H%M%SZ", &parts);
    return std::string(text, length);
}

std::optional<std::filesystem::path> CrashReportStore::save(FileSystem& files, std::string_view json,
                                                            std::string_view kind, Timestamp receivedAt) const {
    if (!files.createFolder(folder)) return std::nullopt;
    // The stamp only tells seconds apart; the random tag keeps two reports of the same kind and
    // second from sharing a name.
    const std::string name =
        std::string(kind) + "-" + stamp(receivedAt) + "-" + UUID::random().text().substr(0, 4) + ".json";
    const std::filesystem::path file = folder / name;
    if (!files.replaceAtomically(file, DiagnosticRedaction::scrubJSON(json, homeDirectory))) return std::nullopt;
    std::error_code ignored;
    const auto since = std::chrono::duration<double>(receivedAt.unixSeconds());
    // files() orders by this time, so it follows `receivedAt` rather than the moment of writing.
    // If setting it fails, the report still stands with the time the write gave it.
    std::filesystem::last_write_time(
        file,
        std::filesystem::file_time_type::clock::from_sys(std::chrono::sys_time<std::chrono::nanoseconds>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(since))),
        ignored);
    // `this->` is needed because the parameter `files` hides the method. The list already includes
    // the report just written.
    const std::vector<std::filesystem::path> stored = this->files();
    // With 23 files and `keep` at 20, indexes 0, 1 and 2 go, the oldest three. Adding `keep` to
    // the index avoids `stored.size() - keep`, which would wrap round to a huge number while there
    // are fewer files than that.
    for (std::size_t index = 0; index + keep < stored.size(); ++index) (void)files.removeFile(stored[index]);
    return file;
}

std::vector<std::filesystem::path> CrashReportStore::files() const {
    struct Entry {
        std::filesystem::path path;
        std::filesystem::file_time_type time;
    };
    std::vector<Entry> entries;
    std::error_code error;
    // A folder that does not exist or can't be opened sets `error` and gives an empty range, so
    // the result is simply an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".json") continue;
        std::error_code timeError;
        std::filesystem::file_time_type time = entry.last_write_time(timeError);
        // A file whose time can't be read counts as the oldest, so it is the first to go when the
        // folder is trimmed.
        if (timeError) time = std::filesystem::file_time_type::min();
        entries.push_back({entry.path(), time});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
    std::vector<std::filesystem::path> paths;
    for (Entry& entry : entries) paths.push_back(std::move(entry.path));
    return paths;
}

}  // namespace nolt
