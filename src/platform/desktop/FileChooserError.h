// Why the desktop's file chooser gave no answer: there is none on this desktop (or no session
// bus), so the app shows its own panel; or it failed while asked. message() is the sentence for
// the person; detail is the service's error name or text, for the log. A plain value.
#pragma once

#include <string>
#include <string_view>

namespace nolt {

struct FileChooserError {
    enum class Kind {
        unavailable,  // no file chooser serves the session bus, or there is no bus
        failed,       // the file chooser answered with an error
    };

    Kind kind = Kind::failed;
    std::string detail;

    std::string message() const;
    std::string_view caseName() const;

    bool operator==(const FileChooserError&) const = default;
};

}  // namespace nolt
