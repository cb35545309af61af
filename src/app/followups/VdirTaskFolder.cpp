/*
 * Looks through a folder of calendar files for a link and adds new task files, with libical used
 * only under libicalLock(). find goes from a file name to its bytes and then to its URLs, and
 * returns the file name as the identifier, which a later find can take as `preferred`. create
 * builds the whole text in memory first, then writes, syncs and links it, so the final name
 * appears only with complete content. Failures come back as values, not exceptions of this code's
 * own.
 */
#include "app/followups/VdirTaskFolder.h"

#include <libical/ical.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "core/base/MutexLock.h"
#include "core/base/UUID.h"
#include "core/files/FileSystem.h"
#include "core/model/FollowUpDetails.h"
#include "core/text/Whitespace.h"
#include "platform/calendar/LibicalLock.h"

namespace nolt::VdirTaskFolder {

namespace {

using Found = std::expected<std::optional<FollowUpReminderSnapshot>, FollowUpReminderFailure>;

FollowUpReminderFailure failure(FollowUpReminderError error) { return FollowUpReminderFailure{.error = error}; }

// Freeing a component also frees the properties and components added to it, so one pointer to the
// root owns the whole tree.
struct ComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// The name may come from a remembered identifier and is joined to the folder, so a slash would
// lead to another folder and a NUL would cut the path short. "a.ics" passes; ".ics" has only four
// characters and fails, as do hidden names.
bool isTaskFileName(std::string_view name) {
    return name.size() > 4 && name.ends_with(".ics") && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos && name.front() != '.';
}

// The bytes of a regular file in the folder, a link refused.
std::optional<std::string> readTask(FileSystem& files, const std::filesystem::path& file) {
    std::expected<std::unique_ptr<ReadableFile>, FileError> opened = files.openForReading(file, SymbolicLinks::refuse);
    // The size comes from the opened file and is checked before the buffer is allocated. Exactly
    // maxTaskBytes is still accepted.
    if (!opened || (*opened)->status().size > maxTaskBytes) return std::nullopt;
    std::string bytes((*opened)->status().size, '\0');
    const std::expected<std::size_t, FileError> read = (*opened)->read(bytes);
    if (!read) return std::nullopt;
    // Fewer bytes than the size may arrive, for example when the file was shortened in the
    // meantime; the unused NULs at the end are cut off.
    bytes.resize(*read);
    return bytes;
}

// Adds at most one entry per file, because it returns at the first matching URL. Two entries in
// `found` during a scan therefore mean two files. A file that readTask gives nothing for counts as
// no match and does not end the scan.
void matchesIn(FileSystem& files, const std::filesystem::path& folder, const std::string& name,
               const std::string& sourceURL, std::vector<FollowUpReminderSnapshot>& found, const std::string& list) {
    const std::optional<std::string> bytes = readTask(files, folder / name);
    if (!bytes) return;
    for (std::string& url : taskURLs(*bytes)) {
        if (FollowUpReminderLink::refersToSameAction(url, sourceURL)) {
            found.push_back({.identifier = name, .listName = list, .sourceURL = std::move(url)});
            return;
        }
    }
}

std::string calendarText(const FollowUpReminderPayload& payload, const std::string& uid) {
    // Declared before the component, so it is released after the component has been freed; libical
    // is not touched outside the lock.
    const MutexLock held(libicalLock());
    Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Nolt//Nolt follow-ups//EN"));
    // Nothing owns this raw pointer until it is added to the calendar below; from then on the
    // calendar frees it.
    icalcomponent* task = icalcomponent_new(ICAL_VTODO_COMPONENT);
    icalcomponent_add_property(task, icalproperty_new_uid(uid.c_str()));
    icalcomponent_add_property(
        task, icalproperty_new_dtstamp(icaltime_current_time_with_zone(icaltimezone_get_utc_timezone())));
    icalcomponent_add_property(task, icalproperty_new_summary(payload.title.c_str()));
    icalcomponent_add_property(task, icalproperty_new_description(payload.notes.c_str()));
    icalcomponent_add_property(task, icalproperty_new_url(payload.sourceURL.c_str()));
    icalcomponent_add_property(
        task, icalproperty_new_status(payload.completed ? ICAL_STATUS_COMPLETED : ICAL_STATUS_NEEDSACTION));
    if (payload.dueDay) {
        // Read without a check: create has already refused a payload whose day does not split into
        // components.
        const std::optional<FollowUpDetails::Day> day = FollowUpDetails::components(*payload.dueDay);
        icaltimetype due = icaltime_null_date();
        due.year = day->year;
        due.month = day->month;
        due.day = day->day;
        // Marks the value as a day without a time: year 2031, month 3, day 9 is written as
        // 20310309.
        due.is_date = 1;
        icalcomponent_add_property(task, icalproperty_new_due(due));
    }
    icalcomponent_add_component(calendar.get(), task);
    // The variant ending in _r hands over memory that the caller must free, hence the copy and the
    // free below.
    char* text = icalcomponent_as_ical_string_r(calendar.get());
    std::string out = text ? std::string(text) : std::string();
    std::free(text);
    return out;
}

// These errors mean that the folder is missing or cannot be written, which can still happen after
// create has checked it. Others, such as a full disk, are reported as `failed` with their message.
bool isUnwritable(const FileError& error) {
    return error.errorNumber == EACCES || error.errorNumber == EROFS || error.errorNumber == EPERM ||
           error.errorNumber == ENOENT || error.errorNumber == ENOTDIR;
}

}  // namespace

std::vector<std::string> taskURLs(const std::string& calendar) {
    const MutexLock held(libicalLock());
    std::vector<std::string> urls;
    Component root(icalparser_parse_string(calendar.c_str()));
    if (!root) return urls;
    const auto collect = [&urls](icalcomponent* task) {
        for (icalproperty* url = icalcomponent_get_first_property(task, ICAL_URL_PROPERTY); url != nullptr;
             url = icalcomponent_get_next_property(task, ICAL_URL_PROPERTY)) {
            // The text belongs to the parsed tree, which is freed on return, so it is copied.
            if (const char* value = icalproperty_get_url(url)) urls.emplace_back(value);
        }
    };
    // The search below sees only the root's children, so a text that is a bare VTODO without a
    // calendar around it has to be handled here.
    if (icalcomponent_isa(root.get()) == ICAL_VTODO_COMPONENT) collect(root.get());
    for (icalcomponent* task = icalcomponent_get_first_component(root.get(), ICAL_VTODO_COMPONENT); task != nullptr;
         task = icalcomponent_get_next_component(root.get(), ICAL_VTODO_COMPONENT)) {
        collect(task);
    }
    return urls;
}

std::string listName(FileSystem& files, const std::filesystem::path& folder) {
    if (const std::optional<std::string> bytes = readTask(files, folder / "displayname")) {
        const std::string_view firstLine = std::string_view(*bytes).substr(0, bytes->find('\n'));
        const std::string_view name = Whitespace::trimmed(firstLine);
        if (!name.empty()) return std::string(name);
    }
    // A path that ends in a slash has an empty file name: "/srv/tasks/" takes "tasks" from its
    // parent path. For "/" both are empty and the fixed words are used.
    const std::string name =
        folder.filename().empty() ? folder.parent_path().filename().string() : folder.filename().string();
    return name.empty() ? std::string("your list") : name;
}

Found find(FileSystem& files, const std::filesystem::path& folder, const std::string& sourceURL,
           const std::optional<std::string>& preferred, std::chrono::steady_clock::time_point deadline,
           std::stop_token stop) {
    const std::string list = listName(files, folder);
    std::vector<FollowUpReminderSnapshot> found;
    if (preferred && isTaskFileName(*preferred)) {
        matchesIn(files, folder, *preferred, sourceURL, found, list);
        // A match in the remembered file skips the scan, so copies in other files are not noticed
        // on this path.
        if (!found.empty()) return std::optional(found.front());
    }
    const std::expected<std::vector<std::string>, FileError> names = files.listFolder(folder, HiddenEntries::skip);
    if (!names) return std::unexpected(failure(FollowUpReminderError::lookupFailed));
    for (const std::string& name : *names) {
        // Checked before each entry, not during a read. The stop comes first, so a scan that is
        // both stopped and late reports `cancelled`.
        if (stop.stop_requested()) return std::unexpected(failure(FollowUpReminderError::cancelled));
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::unexpected(failure(FollowUpReminderError::lookupTimedOut));
        }
        if (isTaskFileName(name)) matchesIn(files, folder, name, sourceURL, found, list);
    }
    // Can be decided only after the whole folder has been read; returning at the first match would
    // hide a second copy.
    if (found.size() > 1) return std::unexpected(failure(FollowUpReminderError::duplicateCopies));
    if (found.empty()) return std::optional<FollowUpReminderSnapshot>();
    return std::optional(found.front());
}

std::expected<FollowUpReminderSnapshot, FollowUpReminderFailure> create(FileSystem& files,
                                                                        const std::filesystem::path& folder,
                                                                        const FollowUpReminderPayload& payload) {
    const std::expected<FileStatus, FileError> status = files.status(folder);
    if (!status || !status->isDirectory() || !files.checkAccess(folder, FileAccess::write)) {
        return std::unexpected(failure(FollowUpReminderError::noWritableList));
    }
    // Checked before any file is created, so a bad day leaves nothing in the folder.
    if (payload.dueDay && !FollowUpDetails::components(*payload.dueDay)) {
        return std::unexpected(failure(FollowUpReminderError::invalidDetails));
    }
    const std::string uid = UUID::random().text();
    const std::string name = uid + ".ics";
    const std::string text = calendarText(payload, uid);
    // It lies in the same folder because a hard link cannot cross file systems. The leading dot
    // and the ".tmp" ending keep isTaskFileName from accepting it while it is half written.
    const std::filesystem::path temporary = folder / ("." + name + ".tmp");
    const auto writeFailed = [](const FileError& error) {
        return isUnwritable(error)
                   ? failure(FollowUpReminderError::noWritableList)
                   : FollowUpReminderFailure{.error = FollowUpReminderError::failed,
                                             .detail = "The task could not be saved: " + error.message()};
    };
    std::expected<std::unique_ptr<WritableFile>, FileError> file = files.createExclusive(temporary, 0644);
    if (!file) return std::unexpected(writeFailed(file.error()));
    // Each step runs only if the one before succeeded. The sync comes before the link, so the
    // final name never points to content that has not been flushed. link fails when the name
    // exists, where a rename would replace that file.
    std::expected<void, FileError> written = (*file)->append(text);
    if (written) written = (*file)->sync();
    if (written) written = (*file)->close();
    if (written) written = files.link(temporary, folder / name);
    (void)files.removeFile(temporary);
    // The removal above is tried in both cases; after a successful link the content remains under
    // the final name.
    if (!written) return std::unexpected(writeFailed(written.error()));
    (void)files.syncFolder(folder);
    return FollowUpReminderSnapshot{
        .identifier = name, .listName = listName(files, folder), .sourceURL = payload.sourceURL};
}

}  // namespace nolt::VdirTaskFolder
