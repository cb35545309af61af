// An invitee's answer to a calendar invitation, kept as its text (an open set): "accepted",
// "declined", "tentative", "needsAction", "unknown" or any other text, kept exactly. The
// response parsers map each service's own words onto the five named values. Stored as a bare
// JSON string. A plain value: any thread.
#pragma once

#include "core/json/OpenKind.h"

namespace nolt {

struct CalendarResponse : OpenKind<CalendarResponse> {
    using OpenKind::OpenKind;
    static const CalendarResponse accepted;
    static const CalendarResponse declined;
    static const CalendarResponse tentative;
    static const CalendarResponse needsAction;
    static const CalendarResponse unknown;
};

inline const CalendarResponse CalendarResponse::accepted{"accepted"};
inline const CalendarResponse CalendarResponse::declined{"declined"};
inline const CalendarResponse CalendarResponse::tentative{"tentative"};
inline const CalendarResponse CalendarResponse::needsAction{"needsAction"};
inline const CalendarResponse CalendarResponse::unknown{"unknown"};

}  // namespace nolt
