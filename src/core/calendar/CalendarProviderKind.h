// The calendar source of an event, kept as its text (an open set): "google", "microsoft",
// "eventKit" (this machine's own calendars) or any other text. Stored as a bare JSON string.
//
// A stand-in with what the meeting's calendar rules use, until the calendar model gives it its
// real form in place. A plain value: any thread.
#pragma once

#include "core/json/OpenKind.h"

namespace nolt {

struct CalendarProviderKind : OpenKind<CalendarProviderKind> {
    using OpenKind::OpenKind;
    static const CalendarProviderKind google;
    static const CalendarProviderKind microsoft;
    static const CalendarProviderKind eventKit;
};

inline const CalendarProviderKind CalendarProviderKind::google{"google"};
inline const CalendarProviderKind CalendarProviderKind::microsoft{"microsoft"};
inline const CalendarProviderKind CalendarProviderKind::eventKit{"eventKit"};

}  // namespace nolt
