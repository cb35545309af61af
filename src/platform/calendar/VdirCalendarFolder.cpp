/*
 * Finds the calendar folders and turns their .ics files into event snapshots for one interval.
 * events() lists the folders, takes a file's snapshots from the cache when its status, interval
 * and zone are unchanged, and otherwise has libical parse the file and passes the tree to
 * addEventsOfFile. That works out the starts of a VEVENT, drops the changed and excluded ones and
 * describes those that overlap the interval. Reader turns libical times into instants, so starts
 * written in different zones can be compared. Pointers taken from a tree hold only until Component
 * frees it, and libical is used only under its lock.
 */
#include "platform/calendar/VdirCalendarFolder.h"

#include <libical/ical.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "core/base/MutexLock.h"
#include "core/files/ReadableFile.h"
#include "platform/calendar/LibicalLock.h"

namespace nolt::VdirCalendarFolder {

namespace {

namespace fs = std::filesystem;

// Far above any real event file; a larger one is skipped, not read.
constexpr std::uintmax_t maximumFileBytes = 16 * 1024 * 1024;
// A rule with no end is followed this far at most, so a broken rule cannot spin.
constexpr int maximumRepeats = 200'000;

// Owns a parsed tree, which may be null, and frees it at the end of the scope. It must not be
// copied, as both copies would free the same tree.
struct Component {
    icalcomponent* value;
    ~Component() {
        if (value) icalcomponent_free(value);
    }
};

// The bytes of a regular file, a link refused; none for anything else or anything too large.
std::optional<std::string> fileText(FileSystem& files, const fs::path& file) {
    std::expected<std::unique_ptr<ReadableFile>, FileError> opened = files.openForReading(file, SymbolicLinks::refuse);
    // The status comes from the opened file, not from a second look at the path, so the type and
    // size checked are those of the file that is read.
    if (!opened || !(*opened)->status().isRegular() || (*opened)->status().size > maximumFileBytes) return std::nullopt;
    std::string bytes((*opened)->status().size, '\0');
    const std::expected<std::size_t, FileError> read = (*opened)->read(bytes);
    if (!read) return std::nullopt;
    // A file that shrank after its status was taken gives fewer bytes than the buffer holds; the
    // zero bytes left at the end are cut off.
    bytes.resize(*read);
    return bytes;
}

// The length test refuses a file named just ".ics"; "a.ics", five characters, passes. Case counts,
// so "a.ICS" is not an event file.
bool isEventFileName(std::string_view name) { return name.size() > 4 && name.ends_with(".ics"); }

// The visible entries of a folder that are `type` themselves, not links to one.
std::expected<std::vector<std::string>, ReadError> entriesOf(FileSystem& files, const fs::path& folder, FileType type) {
    std::expected<std::vector<std::string>, FileError> names = files.listFolder(folder, HiddenEntries::skip);
    if (!names) return std::unexpected(ReadError{names.error().message()});
    // An entry whose status cannot be had, such as one deleted since the listing, is dropped and
    // does not fail the whole folder.
    std::erase_if(*names, [&](const std::string& name) {
        const std::expected<FileStatus, FileError> status = files.linkStatus(folder / name);
        return !status || status->type != type;
    });
    return std::move(*names);
}

// A folder that cannot be listed counts as holding no events. calendars() has already listed the
// same folder by then and reports that failure itself.
bool holdsEvents(FileSystem& files, const fs::path& folder) {
    const auto names = entriesOf(files, folder, FileType::regular);
    return names && std::ranges::any_of(*names, isEventFileName);
}

// Trims the "displayname" text at both ends: for "  Work \n" first is 2 and last is 5, so four
// characters from 2 give "Work". A file that is missing, unreadable or all whitespace leaves the
// folder's own name.
std::string displayName(FileSystem& files, const fs::path& folder) {
    if (std::optional<std::string> text = fileText(files, folder / "displayname")) {
        const auto first = text->find_first_not_of(" \t\r\n");
        const auto last = text->find_last_not_of(" \t\r\n");
        if (first != std::string::npos) return text->substr(first, last - first + 1);
    }
    return folder.filename().string();
}

// The zone of a time property's TZID: the file's own VTIMEZONE, else the system's zone.
icaltimezone* zoneOf(icalproperty* property, icalcomponent* calendar) {
    // Null means no TZID or one that nothing knows; Reader::instant then reads the time as local.
    // The zone belongs to the tree or to libical and is not freed here.
    icalparameter* parameter = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    if (!parameter) return nullptr;
    const char* tzid = icalparameter_get_tzid(parameter);
    if (!tzid) return nullptr;
    icaltimezone* zone = calendar ? icalcomponent_get_timezone(calendar, tzid) : nullptr;
    // The first lookup takes a plain location name such as Europe/Berlin, the second the prefixed
    // TZID that libical gives its built-in zones.
    if (!zone) zone = icaltimezone_get_builtin_timezone(tzid);
    if (!zone) zone = icaltimezone_get_builtin_timezone_from_tzid(tzid);
    return zone;
}

// Borrows the tree and the local zone, so it must not outlive either. `calendar` is null for a
// file whose root is a bare VEVENT, which has no VTIMEZONE to search.
struct Reader {
    icalcomponent* calendar;
    const TimeZone& local;

    // The instant of a time read in `zone`; floating times and whole days in the local zone.
    std::optional<Timestamp> instant(const icaltimetype& time, icaltimezone* zone) const {
        if (icaltime_is_null_time(time)) return std::nullopt;
        // UTC is tested before `zone`, so a time marked as UTC stays UTC even if its property also
        // has a TZID. Whole days pass by both branches and become midnight in the local zone.
        if (icaltime_is_utc(time) && !time.is_date) {
            return Timestamp::fromUnixSeconds(
                static_cast<double>(icaltime_as_timet_with_zone(time, icaltimezone_get_utc_timezone())));
        }
        if (zone && !time.is_date) {
            return Timestamp::fromUnixSeconds(static_cast<double>(icaltime_as_timet_with_zone(time, zone)));
        }
        return local.instant(CivilTime{.year = time.year,
                                       .month = time.month,
                                       .day = time.day,
                                       .hour = time.is_date ? 0 : time.hour,
                                       .minute = time.is_date ? 0 : time.minute,
                                       .second = time.is_date ? 0 : time.second});
    }

    // For a time that came out of a property, whose own TZID decides the zone. Times made by a
    // rule have no property and go to instant() with the zone of DTSTART.
    std::optional<Timestamp> propertyInstant(icalproperty* property, icaltimetype time) const {
        return instant(time, zoneOf(property, calendar));
    }
};

// An absent PARTSTAT leaves the snapshot's default status, while a value outside the listed ones
// sets 0.
LocalCalendarEventSnapshot::Participant participant(icalproperty* property, const char* address) {
    LocalCalendarEventSnapshot::Participant person;
    if (address) person.url = address;
    if (icalparameter* cn = icalproperty_get_first_parameter(property, ICAL_CN_PARAMETER)) {
        if (const char* name = icalparameter_get_cn(cn)) person.name = name;
    }
    if (icalparameter* status = icalproperty_get_first_parameter(property, ICAL_PARTSTAT_PARAMETER)) {
        switch (icalparameter_get_partstat(status)) {
            case ICAL_PARTSTAT_NEEDSACTION: person.status = 1; break;
            case ICAL_PARTSTAT_ACCEPTED: person.status = 2; break;
            case ICAL_PARTSTAT_DECLINED: person.status = 3; break;
            case ICAL_PARTSTAT_TENTATIVE: person.status = 4; break;
            case ICAL_PARTSTAT_DELEGATED: person.status = 5; break;
            case ICAL_PARTSTAT_COMPLETED: person.status = 6; break;
            case ICAL_PARTSTAT_INPROCESS: person.status = 7; break;
            default: person.status = 0; break;
        }
    }
    // Without CUTYPE a participant is an individual (RFC 5545).
    person.kind = LocalCalendarEventSnapshot::Participant::Kind::person;
    // Absent and unrecognised differ here: no CUTYPE leaves `person`, a value outside the listed
    // ones gives `unknown`.
    if (icalparameter* type = icalproperty_get_first_parameter(property, ICAL_CUTYPE_PARAMETER)) {
        switch (icalparameter_get_cutype(type)) {
            case ICAL_CUTYPE_INDIVIDUAL: person.kind = LocalCalendarEventSnapshot::Participant::Kind::person; break;
            case ICAL_CUTYPE_ROOM: person.kind = LocalCalendarEventSnapshot::Participant::Kind::room; break;
            case ICAL_CUTYPE_RESOURCE: person.kind = LocalCalendarEventSnapshot::Participant::Kind::resource; break;
            case ICAL_CUTYPE_GROUP: person.kind = LocalCalendarEventSnapshot::Participant::Kind::group; break;
            default: person.kind = LocalCalendarEventSnapshot::Participant::Kind::unknown; break;
        }
    }
    return person;
}

// Null means the file lacks the property and stays apart from an empty text. The copy is needed
// because libical's string goes away with the tree.
std::optional<std::string> text(const char* value) {
    if (!value) return std::nullopt;
    return std::string(value);
}

// Everything of the event but its times.
LocalCalendarEventSnapshot describe(icalcomponent* event, const Calendar& calendar, const std::string& uid) {
    LocalCalendarEventSnapshot snapshot;
    // The UID is shared by a series and its changed occurrences, so these two identifiers do not
    // tell one occurrence from another; the start does.
    snapshot.itemID = uid;
    snapshot.externalIdentifier = uid;
    snapshot.calendarID = calendar.id;
    snapshot.calendarName = calendar.name;
    snapshot.title = text(icalcomponent_get_summary(event));
    snapshot.location = text(icalcomponent_get_location(event));
    snapshot.notes = text(icalcomponent_get_description(event));
    if (icalproperty* url = icalcomponent_get_first_property(event, ICAL_URL_PROPERTY))
        snapshot.url = text(icalproperty_get_url(url));
    // A cancelled event is still returned, with this mark; nothing in this code filters it out.
    snapshot.isCancelled = icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED;
    if (icalproperty* organizer = icalcomponent_get_first_property(event, ICAL_ORGANIZER_PROPERTY)) {
        snapshot.organizer = participant(organizer, icalproperty_get_organizer(organizer));
    }
    // libical keeps the position of this walk inside the event itself. participant() reads only
    // the attendee's parameters and so does not disturb it.
    for (icalproperty* attendee = icalcomponent_get_first_property(event, ICAL_ATTENDEE_PROPERTY); attendee;
         attendee = icalcomponent_get_next_property(event, ICAL_ATTENDEE_PROPERTY)) {
        snapshot.attendees.push_back(participant(attendee, icalproperty_get_attendee(attendee)));
    }
    return snapshot;
}

// The times of a VEVENT's first occurrence. `startTime` keeps the written wall clock time, which
// the rules repeat, and `start` is its instant. `startProperty` is borrowed from the tree, and
// `length` is in seconds and not negative.
struct Span {
    icaltimetype startTime;
    icalproperty* startProperty;
    Timestamp start;
    double length;
    bool isDate;
};

// None when DTSTART is missing or cannot be read; the caller then leaves the event out.
std::optional<Span> spanOf(icalcomponent* event, const Reader& reader) {
    icalproperty* dtstart = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (!dtstart) return std::nullopt;
    const icaltimetype startTime = icalproperty_get_dtstart(dtstart);
    const std::optional<Timestamp> start = reader.propertyInstant(dtstart, startTime);
    if (!start) return std::nullopt;
    // The length when the file gives no readable end: one day for a whole day, nothing for a timed
    // event. DTEND wins over DURATION. The end of whole days is exclusive, so 1 July to 3 July is
    // two days, 172800 seconds when no clock change falls between.
    double length = startTime.is_date ? 86400 : 0;
    if (icalproperty* dtend = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
        if (const std::optional<Timestamp> end = reader.propertyInstant(dtend, icalproperty_get_dtend(dtend))) {
            length = *end - *start;
        }
    } else if (icalproperty* duration = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
        length = icaldurationtype_as_int(icalproperty_get_duration(duration));
    }
    // An end before the start gives length 0, so the event is treated as a moment at its start.
    return Span{startTime, dtstart, *start, std::max(0.0, length), startTime.is_date != 0};
}

// Both ranges are half-open. For 09:00 to 17:00, an event from 08:00 to 09:00 is out and one from
// 16:30 to 18:00 is in. Length 0 needs its own test, as the second one would drop an event exactly
// at `from`: 09:00 is not after 09:00.
bool overlaps(Timestamp start, double length, Timestamp from, Timestamp to) {
    if (length <= 0) return start >= from && start < to;
    return start < to && start + length > from;
}

// Each VEVENT's occurrences, the changed ones (RECURRENCE-ID) in place of the series' own.
void addEventsOfFile(icalcomponent* root, const Calendar& calendar, Timestamp from, Timestamp to, const TimeZone& local,
                     std::vector<LocalCalendarEventSnapshot>& out) {
    // A root that is neither a VCALENDAR nor a VEVENT leaves `components` empty, and the file
    // gives no events.
    icalcomponent* vcalendar = icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT ? root : nullptr;
    const Reader reader{vcalendar, local};
    std::vector<icalcomponent*> components;
    if (vcalendar) {
        for (icalcomponent* event = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); event;
             event = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
            components.push_back(event);
        }
    } else if (icalcomponent_isa(root) == ICAL_VEVENT_COMPONENT) {
        components.push_back(root);
    }
    // The instants of the occurrences each series changed, by UID.
    std::map<std::string, std::set<Timestamp>> changed;
    // This needs a pass of its own before the expansion, because a change may stand before or
    // after its series in the file. RECURRENCE-ID is the original start: if 8 July 10:00 moved to
    // 11:00, the set holds 10:00, the series leaves that out, and the change adds itself at 11:00.
    for (icalcomponent* event : components) {
        icalproperty* id = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
        const char* uid = icalcomponent_get_uid(event);
        if (!id || !uid) continue;
        if (const std::optional<Timestamp> at = reader.propertyInstant(id, icalproperty_get_recurrenceid(id))) {
            changed[uid].insert(*at);
        }
    }
    std::vector<LocalCalendarEventSnapshot> found;
    for (icalcomponent* event : components) {
        const char* uidText = icalcomponent_get_uid(event);
        const std::string uid = uidText ? uidText : "";
        const std::optional<Span> span = spanOf(event, reader);
        if (!span) continue;
        const bool isChange = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY) != nullptr;
        icalproperty* rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
        icalproperty* rdate = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY);
        // A changed occurrence is a single event, so it is not expanded even if it has a rule of
        // its own.
        const bool repeats = !isChange && (rule || rdate);
        // Starts may be passed in from outside the interval; they are dropped here. `length` is
        // that of the first occurrence, used for all the others.
        auto add = [&](Timestamp start) {
            if (!overlaps(start, span->length, from, to)) return;
            LocalCalendarEventSnapshot snapshot = describe(event, calendar, uid);
            snapshot.start = start;
            snapshot.end = start + span->length;
            snapshot.isAllDay = span->isDate;
            snapshot.isRecurring = repeats || isChange;
            found.push_back(std::move(snapshot));
        };
        if (!repeats) {
            add(span->start);
            continue;
        }
        // A copy, so this event's EXDATEs do not get into the set shared by UID. Starts are
        // compared as instants: an EXDATE of 08:00 UTC removes a 10:00 start in Berlin in summer.
        std::set<Timestamp> skipped = changed[uid];
        for (icalproperty* exdate = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); exdate;
             exdate = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
            if (const std::optional<Timestamp> at = reader.propertyInstant(exdate, icalproperty_get_exdate(exdate))) {
                skipped.insert(*at);
            }
        }
        // A set, so a start given by both a rule and an RDATE, or by DTSTART and its rule, appears
        // once.
        std::set<Timestamp> starts;
        icaltimezone* zone = zoneOf(span->startProperty, vcalendar);
        for (; rule; rule = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
            const icalrecurrencetype recurrence = icalproperty_get_rrule(rule);
            icalrecur_iterator* repeat = icalrecur_iterator_new(recurrence, span->startTime);
            // A rule that libical refuses adds nothing; DTSTART itself is still added below.
            if (!repeat) continue;
            // A rule without a count can start at the interval instead of walking from the first
            // occurrence, years back for an old series.
            if (recurrence.count == 0 && zone && !span->isDate) {
                // Goes back by the event's length, so that an occurrence begun before `from` and
                // still running is found, plus one day of margin. For a two-hour event and `from`
                // at 10 June 00:00 UTC, the walk starts at 8 June 22:00. A rule with a count
                // cannot skip, as the skipped occurrences use up the count.
                const auto skip = static_cast<time_t>((from - span->length - 86400).unixSeconds());
                if (skip > icaltime_as_timet_with_zone(span->startTime, zone)) {
                    (void)icalrecur_iterator_set_start(repeat, icaltime_from_timet_with_zone(skip, 0, zone));
                }
            }
            for (int count = 0; count < maximumRepeats; ++count) {
                const icaltimetype next = icalrecur_iterator_next(repeat);
                if (icaltime_is_null_time(next)) break;
                // The rule steps in wall clock time and is turned into an instant only here, so a
                // weekly 10:00 in Berlin stays 10:00 across a clock change: 09:00 UTC in winter,
                // 08:00 in summer.
                const std::optional<Timestamp> at = reader.instant(next, zone);
                // A rule gives its times in ascending order, so nothing after the first start at
                // or past `to` can matter.
                if (!at || *at >= to) break;
                starts.insert(*at);
            }
            icalrecur_iterator_free(repeat);
        }
        for (; rdate; rdate = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
            const icaldatetimeperiodtype value = icalproperty_get_rdate(rdate);
            // An RDATE holds either a time or a period; a null time marks the period, whose start
            // is taken.
            const icaltimetype time = icaltime_is_null_time(value.time) ? value.period.start : value.time;
            if (const std::optional<Timestamp> at = reader.propertyInstant(rdate, time)) starts.insert(*at);
        }
        // DTSTART is an occurrence even if no rule yields it, and the walk may have begun after
        // it. An EXDATE can still remove it.
        starts.insert(span->start);
        for (Timestamp start : starts) {
            if (!skipped.contains(start)) add(start);
        }
    }
    // Sorting `found` apart from `out` leaves alone what `out` already held. Being stable, it
    // keeps events with the same start in file order.
    std::ranges::stable_sort(found, {}, &LocalCalendarEventSnapshot::start);
    for (LocalCalendarEventSnapshot& snapshot : found) out.push_back(std::move(snapshot));
}

}  // namespace

std::expected<std::vector<Calendar>, ReadError> calendars(FileSystem& files, const fs::path& root) {
    std::error_code error;
    const fs::path folder = fs::absolute(root, error);
    const auto subfolders = entriesOf(files, folder, FileType::directory);
    if (!subfolders) return std::unexpected(subfolders.error());
    std::vector<Calendar> found;
    // The root counts as a calendar only if it holds event files, but its subfolders are added
    // even when empty, so both can be in the result.
    if (holdsEvents(files, folder)) found.push_back({folder.string(), displayName(files, folder)});
    for (const std::string& name : *subfolders)
        found.push_back({(folder / name).string(), displayName(files, folder / name)});
    // Names may repeat; the folder path settles ties, so the order does not depend on the listing.
    std::ranges::sort(
        found, [](const Calendar& a, const Calendar& b) { return a.name != b.name ? a.name < b.name : a.id < b.id; });
    return found;
}

std::expected<std::vector<LocalCalendarEventSnapshot>, ReadError> events(FileSystem& files,
                                                                         const std::vector<Calendar>& calendars,
                                                                         Timestamp start, Timestamp end,
                                                                         const TimeZone& zone, EventCache* cache) {
    // Stands in when the caller gives no cache. It is declared before the locks so that it is
    // destroyed after `cached` has released its mutex.
    EventCache unused;
    EventCache& kept = cache ? *cache : unused;
    const MutexLock cached(kept.lock);
    // Taken after the cache's lock; code that needs both must keep this order, or two threads
    // could wait for each other.
    const MutexLock held(libicalLock());
    // libical can be set to abort the process on an error; this makes a malformed file fail only
    // its own parse.
    icalerror_set_errors_are_fatal(0);
    std::vector<LocalCalendarEventSnapshot> out;
    std::map<std::string, EventCache::Entry, std::less<>> read;
    for (const Calendar& calendar : calendars) {
        const fs::path folder(calendar.id);
        std::expected<std::vector<std::string>, FileError> names = files.listFolder(folder, HiddenEntries::skip);
        if (!names) return std::unexpected(ReadError{names.error().message()});
        for (const std::string& name : *names) {
            if (!isEventFileName(name)) continue;
            const fs::path file = folder / name;
            // Taken before the read: a file changed in between is kept under its older status, no
            // longer matches at the next call and is read again.
            const std::expected<FileStatus, FileError> status = files.linkStatus(file);
            if (!status || !status->isRegular()) continue;
            std::string path = file.string();
            auto known = kept.entries.find(path);
            const bool unchanged = known != kept.entries.end() && known->second.status == *status &&
                                   known->second.start == start && known->second.end == end &&
                                   known->second.zone == zone.identifier();
            EventCache::Entry entry;
            if (unchanged) {
                entry = std::move(known->second);
            } else {
                entry = {.status = *status, .start = start, .end = end, .zone = zone.identifier()};
                const std::optional<std::string> text = fileText(files, file);
                // No entry is kept for a file that could not be read, so the next call tries it
                // again.
                if (!text) continue;
                const Component parsed{icalparser_parse_string(text->c_str())};
                // Text that does not parse leaves the entry without events, and the entry is still
                // kept, so the file is not parsed again until it changes or another interval or
                // zone is asked for.
                if (parsed.value) addEventsOfFile(parsed.value, calendar, start, end, zone, entry.events);
            }
            // Copied, not moved, because the entry goes into the cache on the next line with its
            // events.
            out.insert(out.end(), entry.events.begin(), entry.events.end());
            read.insert_or_assign(std::move(path), std::move(entry));
        }
    }
    // Replaces the whole cache, so entries of deleted files go, and so do those of calendars not
    // asked for in this call.
    kept.entries = std::move(read);
    return out;
}

}  // namespace nolt::VdirCalendarFolder
