// The call apps that call detection knows: one row per kind, with the identities by which the
// sound server names an app's recording streams, the name shown for it, and the rules the call
// nudge controller applies to it. Also the per-app switches of CallDetectionPreferences.
//
// On Linux an identity is a Flatpak application id ("us.zoom.Zoom"), an executable's file name
// ("zoom") or an application name ("Zoom"); a stream names the app when one of its identities
// equals a listed one or begins with it followed by a dot (an auxiliary process, or a Flatpak
// id's sub-name). Any client may say it is any app: detection only ever offers to take notes,
// it never records by itself, so a false claim costs the person one notification.
//
// Plain values and functions: any thread.
#pragma once

#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/nudges/CallAppKind.h"
#include "app/store/CallDetectionPreferences.h"
#include "core/calendar/ConferenceLink.h"

namespace nolt {

struct CallApp {
    CallAppKind kind = CallAppKind::zoom;
    std::string name;
    // Identities in matching order.
    std::vector<std::string> ids;
    // A call of this app is offered only when a meeting with a join link is near.
    bool needsCalendarEvent = false;
    bool onByDefault = true;
    std::set<ConferenceLink::Kind> conferenceKinds;

    bool operator==(const CallApp&) const = default;

    // The table, one row per kind in CallAppKind's order.
    static std::span<const CallApp> all();
    static const CallApp& app(CallAppKind kind);
    // The first row with an identity that `identity` equals or extends by a dot.
    static const CallApp* match(std::string_view identity);
    // For a browser, the browser `identity` names, else "Your browser"; otherwise the row's name.
    static std::string displayName(CallAppKind kind, std::string_view identity);
};

// Whether detection is on for `kind`: the stored switch, else the app's default. The master
// switch is the caller's to check.
bool isOn(const CallDetectionPreferences& preferences, CallAppKind kind);
// Stores the switch only where it differs from the app's default.
void setOn(CallDetectionPreferences& preferences, CallAppKind kind, bool on);

}  // namespace nolt
