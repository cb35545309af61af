// A join link of a video call found in a calendar event: the link's URL text, as found (case
// kept), and the service it belongs to.
//
// The kind is a closed list stored by its text; any other text is refused. JSON form
// {"url", "kind"}, both required; a kind outside the list or a url that is not an absolute URL
// text fails the read. A plain value: any thread.
#pragma once

#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"

#include <array>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace nolt {

struct ConferenceLink {
    enum class Kind { zoom, meet, teams, webex, other };
    static constexpr std::array<Kind, 5> allKinds{Kind::zoom, Kind::meet, Kind::teams, Kind::webex, Kind::other};

    // The link's absolute text.
    std::string url;
    Kind kind = Kind::other;

    // The stored text of a kind: "zoom", "meet", "teams", "webex" or "other".
    static std::string_view kindText(Kind kind);
    // The kind of a stored text, compared exactly; nothing for any other text.
    static std::optional<Kind> kindFromText(std::string_view text);
    // "Zoom", "Google Meet", "Microsoft Teams", "Webex", "Video call".
    static std::string_view displayName(Kind kind);

    // Whether `text` reads as an absolute URL: a scheme, ":", and then only characters a URL
    // may hold, percent signs starting two hexadecimal digits.
    static bool isURLText(std::string_view text);

    [[nodiscard]] static std::expected<ConferenceLink, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;

    bool operator==(const ConferenceLink&) const = default;
};

}  // namespace nolt
