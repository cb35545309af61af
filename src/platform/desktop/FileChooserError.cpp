/*
 * Words a chooser error for the person, adding any detail in parentheses, and gives its kind a
 * short fixed name.
 */
#include "platform/desktop/FileChooserError.h"

namespace nolt {

std::string FileChooserError::message() const {
    switch (kind) {
        case Kind::unavailable: return "No file chooser is running on your desktop.";
        case Kind::failed:
            return detail.empty() ? "Your desktop's file chooser failed to open."
                                  : "Your desktop's file chooser failed to open (" + detail + ").";
    }
    // Reached only when kind holds a value outside its enumerators, which is then worded as a
    // failure.
    return "Your desktop's file chooser failed to open.";
}

std::string_view FileChooserError::caseName() const {
    switch (kind) {
        case Kind::unavailable: return "unavailable";
        case Kind::failed: return "failed";
    }
    return "failed";
}

}  // namespace nolt
