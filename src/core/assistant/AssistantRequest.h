// One change an assistant asks for, filed by nolt-mcp as "<ID>.json" in the library's request
// folder and applied (or refused) by the app. Texts are stored exactly as given: nothing is
// trimmed when a request is built, validated or written, so a request that passes validation
// once passes at every hop.
//
// File form: one compact JSON object (key order free, "/" escaped), dates as seconds since
// 2001, UUIDs upper-case; absent optionals are left out. Reading ignores unknown keys, reads
// null as absent, accepts either UUID case and never compares "schemaVersion".
// Plain value; any thread.
#pragma once

#include "core/assistant/AssistantRequestRejection.h"
#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace nolt {

struct AssistantRequest {
    // The raw value is the file's "kind" and the name of the change tool that files it.
    enum class Kind { appendNote, confirmClaim, addTerm, addTag, setTitle };
    static constexpr std::array<Kind, 5> allKinds{Kind::appendNote, Kind::confirmClaim, Kind::addTerm, Kind::addTag,
                                                  Kind::setTitle};
    static std::string_view rawValue(Kind kind);
    // Exact, case-sensitive.
    static std::optional<Kind> kindFromRawValue(std::string_view text);
    // Every kind but addTerm names a meeting.
    static bool needsMeeting(Kind kind) { return kind != Kind::addTerm; }

    static constexpr std::int64_t currentSchemaVersion = 1;
    static constexpr std::size_t maximumMarkdownLength = 20000;
    static constexpr std::size_t maximumTitleLength = 200;
    static constexpr std::size_t maximumTermLength = 80;
    static constexpr std::size_t maximumTagLength = 60;
    static constexpr std::size_t maximumSectionLength = 80;
    static constexpr std::size_t maximumClaimKeyLength = 2000;

    std::int64_t schemaVersion = currentSchemaVersion;
    UUID id;
    Kind kind = Kind::appendNote;
    Timestamp createdAt;
    std::optional<std::string> agent;
    std::optional<UUID> meetingID;
    std::optional<std::string> markdown;
    std::optional<std::string> section;
    std::optional<std::string> claimKey;
    std::optional<UUID> passageID;
    std::optional<std::string> term;
    std::optional<std::string> replacement;
    std::optional<std::string> tag;
    std::optional<std::string> title;

    // The builders; none validates.
    static AssistantRequest make(UUID id, Kind kind, Timestamp createdAt, std::optional<std::string> agent);
    static AssistantRequest appendNote(std::string markdown, UUID meetingID, std::optional<std::string> section,
                                       std::optional<std::string> agent, UUID id, Timestamp at);
    static AssistantRequest confirmClaim(std::string claimKey, UUID passageID, UUID meetingID,
                                         std::optional<std::string> agent, UUID id, Timestamp at);
    static AssistantRequest addTerm(std::string term, std::optional<std::string> replacement,
                                    std::optional<UUID> meetingID, std::optional<std::string> agent, UUID id,
                                    Timestamp at);
    static AssistantRequest addTag(std::string tag, UUID meetingID, std::optional<std::string> agent, UUID id,
                                   Timestamp at);
    static AssistantRequest setTitle(std::string title, UUID meetingID, std::optional<std::string> agent, UUID id,
                                     Timestamp at);

    // Nothing when the request may be filed and applied; otherwise the first refusal.
    [[nodiscard]] std::expected<void, AssistantRequestRejection> validate() const;

    [[nodiscard]] static std::expected<AssistantRequest, JSONError> fromJSON(JSONElement element);
    [[nodiscard]] static std::expected<AssistantRequest, JSONError> decode(std::string_view bytes);
    [[nodiscard]] std::expected<std::string, JSONError> encoded() const;

    bool operator==(const AssistantRequest&) const = default;
};

}  // namespace nolt
