/*
 * Converts call app kinds to their stored texts and back, with one switch as the source for both
 * directions.
 */
#include "app/nudges/CallAppKind.h"

#include <array>

namespace nolt {

namespace {

// A kind missing here could be written but not read back, since parsing searches this list.
constexpr std::array<CallAppKind, 7> kKinds{CallAppKind::zoom,   CallAppKind::teams, CallAppKind::faceTime,
                                            CallAppKind::slack,  CallAppKind::webex, CallAppKind::browser,
                                            CallAppKind::discord};

}  // namespace

std::string_view storedText(CallAppKind kind) {
    switch (kind) {
        case CallAppKind::zoom: return "zoom";
        case CallAppKind::teams: return "teams";
        case CallAppKind::faceTime: return "faceTime";
        case CallAppKind::slack: return "slack";
        case CallAppKind::webex: return "webex";
        case CallAppKind::browser: return "browser";
        case CallAppKind::discord: return "discord";
    }
    return "zoom";
}

// Compares exactly, so "Zoom" or an empty text gives no kind.
std::optional<CallAppKind> callAppKindFromStoredText(std::string_view text) {
    for (CallAppKind kind : kKinds) {
        if (storedText(kind) == text) return kind;
    }
    return std::nullopt;
}

}  // namespace nolt
