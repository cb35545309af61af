// The follow-up plan of one action statement: who owns it, what it waits on and the day it is
// due ("YYYY-MM-DD", a calendar day without time or zone), kept in the meeting's
// `followUpDetails` list and tied to the statement by its stable key. Its identifier is derived
// from "nolt-follow-up|<claim key>", so one statement always maps to the same plan.
//
// Stored with "id", "claimKey" and "modifiedAt" required, "owner", "dueDay" and "waitingOn"
// optional; unknown keys are kept and written first. Writers check `isValid` before saving.
// A plain value: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordCoding.h"

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace nolt {

struct FollowUpDetails {
    // A calendar day as read from a due-day text.
    struct Day {
        int year = 0;
        int month = 0;
        int day = 0;
        bool operator==(const Day&) const = default;
    };

    static constexpr std::size_t maxClaimKeyCharacters = 16'000;
    static constexpr std::size_t maxOwnerCharacters = 120;
    static constexpr std::size_t maxWaitingOnCharacters = 500;

    UUID id;
    std::string claimKey;
    std::optional<std::string> owner;
    std::optional<std::string> dueDay;
    std::optional<std::string> waitingOn;
    Timestamp modifiedAt;
    UnknownFields unknownFields;

    // A new plan for the statement, made at `now`.
    static FollowUpDetails make(std::string claimKey, std::optional<std::string> owner,
                                std::optional<std::string> dueDay, std::optional<std::string> waitingOn, Timestamp now);

    // A non-empty key of at most 16,000 characters, an owner of at most 120, a waiting-on text
    // of at most 500 (user-perceived characters) and a due day that reads as a day.
    bool isValid() const;

    // The day of a text of exactly "YYYY-MM-DD" in ASCII digits naming a real Gregorian day of
    // a year 1-9999; none otherwise.
    static std::optional<Day> components(std::string_view dueDay);

    [[nodiscard]] static std::expected<FollowUpDetails, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;

    bool operator==(const FollowUpDetails&) const = default;
};

}  // namespace nolt
