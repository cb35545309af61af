// One desktop notification as the app asks for it: a title, a plain-text body and the buttons
// it offers. A click on the notification itself is the action `defaultAction`; servers that
// draw no buttons deliver only that one. A plain value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

// The server's number for a posted notification; never 0.
using NotificationID = std::uint32_t;

struct NotificationAction {
    std::string key;    // handed back when the person chooses it; never `Notification::defaultAction`
    std::string label;  // the button's text

    bool operator==(const NotificationAction&) const = default;
};

struct Notification {
    static constexpr std::string_view defaultAction = "default";

    std::string title;
    std::string body;  // plain text, shown as written
    std::vector<NotificationAction> actions;
    // A notification of ours still shown that this one takes the place of, so the desktop
    // shows one, not two; 0 for a new one.
    NotificationID replaces = 0;

    bool operator==(const Notification&) const = default;
};

}  // namespace nolt
