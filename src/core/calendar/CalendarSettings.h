// This computer's calendar settings: the connected accounts, and whether meeting reminders
// are offered at a meeting's start and when a recording outlives its meeting. The document
// "local/calendar-settings.json" of the library (CalendarSettingsFile reads and writes it).
//
// Stored form: pretty-printed, keys sorted at every depth, "/" written "\/":
// {"accounts": [...], "endNudges", "schemaVersion": 1, "startNudges"} plus kept unknown keys.
// Reading is tolerant: only a text that is not JSON, or whose top level is no object, fails;
// an unreadable account is skipped, "startNudges" falls back to true and "endNudges" to the
// value of "startNudges". What such fallbacks drop is reported, so that the file holding it
// can be set aside before it is written again. A plain value: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/calendar/CalendarAccountRecord.h"
#include "core/json/JSONError.h"
#include "core/json/RecordCoding.h"

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

struct CalendarSettings {
    static constexpr std::string_view fileName = "calendar-settings.json";
    static constexpr int currentVersion = 1;

    std::vector<CalendarAccountRecord> accounts;
    bool startNudges = true;
    bool endNudges = true;
    UnknownFields unknownFields;

    // Without `endNudges`, it follows `startNudges`.
    static CalendarSettings make(std::vector<CalendarAccountRecord> accounts, bool startNudges = true,
                                 std::optional<bool> endNudges = std::nullopt);

    struct Reading;
    // Reads a document; `readAt` stands in for an account's missing connection time.
    [[nodiscard]] static std::expected<Reading, JSONError> read(std::string_view bytes, Timestamp readAt);

    // The stored text. Fails only for texts that are not valid UTF-8 or non-finite times.
    [[nodiscard]] std::expected<std::string, JSONError> encoded() const;

    // Of the account identifiers under which tokens are stored, those with no account here, in
    // the given order: tokens of accounts that were disconnected or could no longer be read,
    // for the token store to revoke and remove.
    std::vector<std::string> accountsWithoutRecord(std::span<const std::string> tokenAccountIDs) const;

    bool operator==(const CalendarSettings&) const = default;
};

struct CalendarSettings::Reading {
    CalendarSettings settings;
    // Something present in the document could not be read and would be gone after a write.
    bool lostContent = false;
    // The "id" texts of the account elements that could not be read, where they have one.
    std::vector<std::string> unreadableAccountIDs;
};

}  // namespace nolt
