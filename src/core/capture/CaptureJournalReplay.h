// One run rebuilt from its capture journal lines (CaptureJournal::replay): who and when, whether
// it stopped, its segments and events as journaled, its last heartbeat and last entry, its
// buffer counts and the last opening and closing line of each segment file. Capture recovery
// completes runs that did not stop from it. A plain value: any thread.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/base/Timestamp.h"
#include "core/capture/CaptureJournalEntry.h"
#include "core/model/CaptureTimeline.h"

namespace nolt {

struct CaptureJournalReplay {
    std::string session;
    // From the run's (last) "sessionStart" entry.
    std::optional<std::string> meetingID;
    std::optional<std::string> deviceID;
    // That entry's wallClock minus its t.
    std::optional<Timestamp> startedAt;
    // A "sessionStop" entry was applied.
    bool stopped = false;
    // Segments and events as journaled; sessionSeconds from the stop; no interruption.
    CaptureTimeline timeline;
    // The largest t of the run's heartbeats, 0 without one.
    double lastHeartbeatSeconds = 0;
    // The largest t of all the run's entries, never below 0.
    double lastEntrySeconds = 0;
    // Buffers per source, from the last heartbeat or stop that carried them.
    CaptureJournalEntry::CountsBySource buffers;
    // Per segment file (relative path), the last "segmentOpen" and "segmentClose" entries.
    std::map<std::string, CaptureJournalEntry, std::less<>> openings;
    std::map<std::string, CaptureJournalEntry, std::less<>> closings;

    bool operator==(const CaptureJournalReplay&) const = default;
};

}  // namespace nolt
