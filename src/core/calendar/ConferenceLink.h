// A meeting link found in a calendar event: its absolute URL text and its kind.
//
// A stand-in with what the meeting's calendar rules use, until the calendar model gives it its
// real form (with link detection) in place. A plain value: any thread.
#pragma once

#include <string>
#include <string_view>

namespace nolt {

struct ConferenceLink {
    enum class Kind { zoom, meet, teams, webex, other };

    // The link's absolute text.
    std::string url;
    Kind kind = Kind::other;

    // The stored text of a kind: "zoom", "meet", "teams", "webex" or "other".
    static std::string_view kindText(Kind kind) {
        switch (kind) {
            case Kind::zoom:
                return "zoom";
            case Kind::meet:
                return "meet";
            case Kind::teams:
                return "teams";
            case Kind::webex:
                return "webex";
            case Kind::other:
                return "other";
        }
        return "other";
    }

    bool operator==(const ConferenceLink&) const = default;
};

}  // namespace nolt
