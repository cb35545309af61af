// The header line of a meeting made from a recorder's capture: "Recorded on <device>" (a watch
// or a phone symbol), "Timing estimated" when the segments' start times were guessed, and the
// calendar menu ("Calendar event linked" or "Not linked · Choose event") that lists the cached
// events by start and title, and the meeting's place in the processing queue (given by whoever
// sees the queue). Nothing for a meeting that came from no recorder.
//
// A plain value; of() is pure. Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar/CalendarEvent.h"
#include "app/recorder/RecorderProcessingStatus.h"
#include "core/model/Meeting.h"
#include "core/text/DateFormatter.h"

namespace nolt {

struct RecorderImportedHeader {
    static constexpr std::string_view deviceHelp =
        "The recording is saved in this computer's meeting library. Delivery is separate from transcription and notes.";
    static constexpr std::string_view timingLabel = "Timing estimated";
    static constexpr std::string_view timingHelp =
        "This older or recovered capture lacks exact segment start times. Review its marker and transcript timing.";
    static constexpr std::string_view noEvents = "No cached calendar events. Connect a calendar in Settings.";

    struct EventRow {
        std::string key;
        std::string title;
        bool operator==(const EventRow&) const = default;
    };

    std::string deviceLabel;
    std::string systemImage;
    bool timingEstimated = false;
    std::string calendarLabel;
    std::vector<EventRow> events;
    std::optional<RecorderProcessingStatus> processing;

    // `dateTimes`: abbreviated date and short time.
    static std::optional<RecorderImportedHeader> of(const Meeting& meeting, const std::vector<CalendarEvent>& events,
                                                    const DateFormatter& dateTimes);

    bool operator==(const RecorderImportedHeader&) const = default;
};

}  // namespace nolt
