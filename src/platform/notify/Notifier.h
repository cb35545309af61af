// Posts the app's desktop notifications and hands back what the person chose on them.
//
// Threads: main thread only; the handler is called there. The notifier must outlive the tasks
// of post(). Only notifications this notifier posted and has not withdrawn reach the handler.
#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>

#include "core/async/Task.h"
#include "platform/notify/Notification.h"
#include "platform/notify/NotifyError.h"

namespace nolt {

class Notifier {
public:
    virtual ~Notifier() = default;

    // Shows `notification`; its id is what withdraw() and the handler name it by.
    virtual Task<std::expected<NotificationID, NotifyError>> post(Notification notification) = 0;
    // Takes a notification off the screen; its actions no longer reach the handler. An unknown
    // or closed id is ignored.
    virtual void withdraw(NotificationID id) = 0;
    // Whether the desktop shows the notifications' buttons; false until that is known. Without
    // them only a click (Notification::defaultAction) comes back.
    virtual bool supportsActions() const = 0;
    // Whether a notification service answered: none until known, false when none did.
    virtual std::optional<bool> serverAnswers() const = 0;

    // The person chose `action` (an action's key, or Notification::defaultAction for a click).
    std::function<void(NotificationID id, std::string action)> actionInvoked;
};

}  // namespace nolt
