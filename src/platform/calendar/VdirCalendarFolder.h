// The calendars of a vdir folder on this computer (the layout khal, vdirsyncer and other desktop
// calendar programs keep: one folder per calendar, one .ics file per event with its repeats and
// their changed occurrences), read with libical. The folder chosen is either one calendar (it
// holds .ics files itself) or a folder of calendars (each subfolder not starting with "." is
// one); a calendar's name is its "displayname" file, else its folder's name.
//
// Repeating events are expanded over the asked interval (RRULE, RDATE, EXDATE, occurrences
// moved or cancelled by a RECURRENCE-ID), times read in their TZID's zone (the file's own
// VTIMEZONE first, else the system's zone of that name), floating times and whole days in
// the given zone. A file that is no calendar is skipped; a folder that cannot be listed is
// an error. Everything is read through the given FileSystem: names starting with "." are
// skipped, no symbolic link is followed (neither to a calendar folder nor to an .ics file),
// and files over 16 MiB are not read.
//
// Threads: any thread; calls are serialised inside (libical's zone tables are shared).
#pragma once

#include "core/base/Mutex.h"
#include "core/base/Timestamp.h"
#include "core/calendar/LocalCalendarEventSnapshot.h"
#include "core/files/FileSystem.h"
#include "core/text/TimeZone.h"

#include <expected>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace nolt::VdirCalendarFolder {

struct Calendar {
    // The calendar's folder, absolute.
    std::string id;
    std::string name;
    bool operator==(const Calendar&) const = default;
};

// Why a folder could not be read, as the system said it.
struct ReadError {
    std::string reason;
};

// The calendars of `root`, in name order (code points), then by folder.
std::expected<std::vector<Calendar>, ReadError> calendars(FileSystem& files, const std::filesystem::path& root);

// What each event file gave for the last interval and zone it was read for, kept by the file's
// path with its identity (device, inode, size, modification time): a refresh of a folder that
// did not change lists the folders and looks at each file's status, and parses nothing. An
// entry whose file was not read by the last call is dropped.
//
// Threads: any thread; calls are serialised inside.
class EventCache {
public:
    struct Entry {
        FileStatus status;
        Timestamp start;
        Timestamp end;
        std::string zone;
        std::vector<LocalCalendarEventSnapshot> events;
    };

    Mutex lock;
    std::map<std::string, Entry, std::less<>> entries GUARDED_BY(lock);
};

// The occurrences of the calendars' events that overlap [start, end), by calendar, then file
// name, then start. An event of no length counts when it starts inside the interval. With a
// cache, files unchanged since the cache's last read for the same interval and zone are not
// read again.
std::expected<std::vector<LocalCalendarEventSnapshot>, ReadError> events(FileSystem& files,
                                                                         const std::vector<Calendar>& calendars,
                                                                         Timestamp start, Timestamp end,
                                                                         const TimeZone& zone,
                                                                         EventCache* cache = nullptr);

}  // namespace nolt::VdirCalendarFolder
