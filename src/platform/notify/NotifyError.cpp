/*
 * Words a failure for the person and names it for diagnostics; neither switch has a default, so
 * the returns after them serve only a kind outside the enum, which caseName() reports as failed.
 */
#include "platform/notify/NotifyError.h"

namespace nolt {

std::string NotifyError::message() const {
    switch (kind) {
        case Kind::unavailable:
            return "Nolt couldn't show a notification because no notification service is running on your desktop.";
        case Kind::failed: return "Your desktop's notification service didn't accept Nolt's notification.";
    }
    return "Nolt couldn't show a notification.";
}

std::string_view NotifyError::caseName() const {
    switch (kind) {
        case Kind::unavailable: return "unavailable";
        case Kind::failed: return "failed";
    }
    return "failed";
}

}  // namespace nolt
