// The calendar source of an event or account, kept as its text (an open set): "google",
// "microsoft", "eventKit" (the calendar folder on this computer, localCalendar; the text earlier
// libraries stored, kept so they read back) or any other text, kept exactly. Stored as a bare
// JSON string, in the calendar settings document and the meeting's calendar snapshot. A plain
// value: any thread.
#pragma once

#include "core/json/OpenKind.h"

#include <string_view>

namespace nolt {

struct CalendarProviderKind : OpenKind<CalendarProviderKind> {
    using OpenKind::OpenKind;
    static const CalendarProviderKind google;
    static const CalendarProviderKind microsoft;
    static const CalendarProviderKind localCalendar;

    // "Google Calendar", "Outlook", "Calendar on this computer"; any other kind shows its text.
    std::string_view displayName() const {
        if (rawValue == "google") {
            return "Google Calendar";
        }
        if (rawValue == "microsoft") {
            return "Outlook";
        }
        if (rawValue == "eventKit") {
            return "Calendar on this computer";
        }
        return rawValue;
    }
};

inline const CalendarProviderKind CalendarProviderKind::google{"google"};
inline const CalendarProviderKind CalendarProviderKind::microsoft{"microsoft"};
inline const CalendarProviderKind CalendarProviderKind::localCalendar{"eventKit"};

}  // namespace nolt
