/*
 * Reads calendars and events from one folder whose path is kept in the defaults. The path is
 * looked up on the main loop, the folder is listed and parsed in a job on the worker pool, and the
 * result comes back to the awaiting coroutine. Connecting stores the path, the later reads depend
 * on it, and disconnecting forgets it. Read failures of different sorts all reach the caller as
 * accessNotGranted.
 */
#include "app/calendar/LocalCalendarProvider.h"

#include <algorithm>

#include "core/async/Awaitables.h"
#include "core/calendar/LocalCalendarMapping.h"
#include "core/files/HomeFolder.h"
#include "platform/calendar/KhalConfiguration.h"
#include "platform/calendar/VdirCalendarFolder.h"

namespace nolt {

namespace {

constexpr std::string_view panelMessage =
    "Choose the folder that holds your calendars, such as the one khal or vdirsyncer keeps.";
constexpr std::string_view panelButton = "Use Folder";

using FolderCalendars = std::expected<std::vector<VdirCalendarFolder::Calendar>, VdirCalendarFolder::ReadError>;

// A folder has no calendar that stands out, so none is primary and each starts out selected.
std::vector<CalendarInfo> infos(const std::vector<VdirCalendarFolder::Calendar>& calendars) {
    std::vector<CalendarInfo> list;
    for (const VdirCalendarFolder::Calendar& calendar : calendars) {
        list.push_back({.id = calendar.id, .name = calendar.name, .isPrimary = false, .selectedByDefault = true});
    }
    return list;
}

}  // namespace

std::optional<std::filesystem::path> LocalCalendarProvider::folder() const {
    std::optional<std::string> stored = services_.defaults.get<std::string>(folderKey);
    // An empty stored path counts as no folder, the same as a missing key.
    if (!stored || stored->empty()) return std::nullopt;
    return std::filesystem::path(*stored);
}

Task<CalendarResult<std::vector<CalendarInfo>>> LocalCalendarProvider::calendarsIn(std::filesystem::path folder) {
    // The job holds its own copy of the path because it runs on another thread; the file system is
    // only referenced and must outlive the job.
    auto job = [&files = services_.files, folder] { return VdirCalendarFolder::calendars(files, folder); };
    FolderCalendars found = co_await runOn(services_.workers, std::move(job));
    if (!found) co_return std::unexpected(CalendarError::of(CalendarError::Kind::accessNotGranted));
    co_return infos(*found);
}

Task<CalendarResult<CalendarConnection>> LocalCalendarProvider::connect() {
    // The panel opens at the folder khal is set up with, when there is one.
    auto configured = [&files = services_.files] {
        // An empty path stands for no configured folder, so the request then carries no starting
        // place.
        return KhalConfiguration::calendarFolder(files, configFolder(), homeFolder()).value_or(std::filesystem::path());
    };
    std::filesystem::path offered = co_await runOn(services_.workers, std::move(configured));
    FilePanelRequest request{.kind = FilePanelRequest::Kind::chooseFolder,
                             .message = std::string(panelMessage),
                             .acceptLabel = std::string(panelButton),
                             .directory = std::move(offered),
                             .purpose = "calendarFolder"};
    const std::optional<std::filesystem::path> chosen = co_await services_.panels.choose(std::move(request));
    if (!chosen) co_return std::unexpected(CalendarError::of(CalendarError::Kind::cancelled));
    // The choice is tried before it is stored. A cancelled panel or a folder that can't be read
    // returns early and leaves an earlier choice in force.
    CalendarResult<std::vector<CalendarInfo>> calendars = co_await calendarsIn(*chosen);
    if (!calendars) co_return std::unexpected(calendars.error());
    services_.defaults.set(folderKey, chosen->string());
    co_return CalendarConnection{.id = std::string(LocalCalendarMapping::accountID),
                                 .label = std::string(LocalCalendarMapping::accountLabel),
                                 .calendars = std::move(*calendars)};
}

// The account isn't looked at: there is one folder for this provider, whichever record is passed.
Task<CalendarResult<std::vector<CalendarInfo>>> LocalCalendarProvider::calendars(CalendarAccountRecord) {
    const std::optional<std::filesystem::path> chosen = folder();
    if (!chosen) co_return std::unexpected(CalendarError::of(CalendarError::Kind::accessNotGranted));
    CalendarResult<std::vector<CalendarInfo>> calendars = co_await calendarsIn(*chosen);
    co_return calendars;
}

Task<CalendarResult<std::vector<CalendarEvent>>> LocalCalendarProvider::events(CalendarAccountRecord account,
                                                                               Timestamp start, Timestamp end) {
    const std::optional<std::filesystem::path> chosen = folder();
    if (!chosen) co_return std::unexpected(CalendarError::of(CalendarError::Kind::accessNotGranted));
    // With nothing selected the folder isn't read at all. This comes after the folder check, so a
    // forgotten folder is still reported as accessNotGranted.
    if (account.selectedCalendarIDs.empty()) co_return std::vector<CalendarEvent>{};
    const std::filesystem::path root = *chosen;
    const std::vector<std::string> selected = account.selectedCalendarIDs;
    // Mapped on the worker too: the join links and vocabulary of many events take a while.
    auto job = [&files = services_.files, cache = cache_, root, selected, start, end,
                zone = services_.zone()]() -> std::expected<std::vector<CalendarEvent>, VdirCalendarFolder::ReadError> {
        // The folder is listed anew on each read, so a selected calendar that has since gone drops
        // out without an error.
        FolderCalendars calendars = VdirCalendarFolder::calendars(files, root);
        if (!calendars) return std::unexpected(calendars.error());
        // Filtering comes before the events are read, so unselected calendars cost no event
        // parsing. With "work" and "home" in the folder and "work" selected, only "work" is passed
        // on.
        std::erase_if(*calendars, [&](const VdirCalendarFolder::Calendar& calendar) {
            return std::ranges::find(selected, calendar.id) == selected.end();
        });
        auto snapshots = VdirCalendarFolder::events(files, *calendars, start, end, zone, cache.get());
        if (!snapshots) return std::unexpected(snapshots.error());
        std::vector<CalendarEvent> events;
        events.reserve(snapshots->size());
        for (const LocalCalendarEventSnapshot& snapshot : *snapshots)
            events.push_back(LocalCalendarMapping::event(snapshot));
        return events;
    };
    std::expected<std::vector<CalendarEvent>, VdirCalendarFolder::ReadError> events =
        co_await runOn(services_.workers, std::move(job));
    if (!events) co_return std::unexpected(CalendarError::of(CalendarError::Kind::accessNotGranted));
    co_return std::move(*events);
}

Task<void> LocalCalendarProvider::disconnect(CalendarAccountRecord) {
    // Only the stored path goes; the folder and its files stay untouched. Until the next connect,
    // calendars() and events() answer accessNotGranted.
    services_.defaults.remove(folderKey);
    co_return;
}

}  // namespace nolt
