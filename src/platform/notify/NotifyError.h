// Why a notification could not be shown: no notification service on the desktop (or no session
// bus at all), or the service refused it. message() is the sentence for the person; caseName()
// and the service's error name are for diagnostic events. A plain value.
#pragma once

#include <string>
#include <string_view>

namespace nolt {

struct NotifyError {
    enum class Kind {
        unavailable,  // nothing serves notifications on the session bus, or there is no bus
        failed,       // the service answered with an error
    };

    Kind kind = Kind::failed;
    std::string errorName;  // the D-Bus error name, when there was one

    std::string message() const;
    std::string_view caseName() const;

    bool operator==(const NotifyError&) const = default;
};

}  // namespace nolt
