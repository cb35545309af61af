// The library's rule for deleting saved audio: a mode and, for "deleteAfterDays", a day count.
// The mode is open: a text of a newer version is kept and written back unchanged (and deletes
// nothing). Stored as a JSON object, "mode" then "days" (only when present).
//
// Reading is lenient and fails only when the value is not an object: a "mode" that is absent,
// null or not a text gives "keepForever"; a "days" that is absent, null or not a whole number
// gives no day count; other keys are dropped. Equal when mode and day count are equal.
// A mode this version does not name deletes nothing. A plain value: any thread.
#pragma once

#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/json/OpenKind.h"

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

namespace nolt {

struct AudioRetentionPolicy {
    struct Mode : OpenKind<Mode> {
        using OpenKind::OpenKind;
        static const Mode keepForever;            // "keepForever"
        static const Mode deleteAfterProcessing;  // "deleteAfterProcessing"
        static const Mode deleteAfterDays;        // "deleteAfterDays"
    };

    Mode mode = Mode::keepForever;
    std::optional<std::int64_t> days;

    // Mode "keepForever", no day count: the library's default.
    static AudioRetentionPolicy keepForever() { return {Mode::keepForever, std::nullopt}; }
    // Mode "deleteAfterProcessing", no day count.
    static AudioRetentionPolicy deleteAfterProcessing() { return {Mode::deleteAfterProcessing, std::nullopt}; }
    // Mode "deleteAfterDays" with `days` raised to 1 when lower.
    static AudioRetentionPolicy deleteAfter(std::int64_t days);

    // The day counts offered for "deleteAfterDays".
    static constexpr std::array<std::int64_t, 7> dayChoices{7, 14, 30, 60, 90, 180, 365};
    // The days "deleteAfterDays" counts: `days` raised to 1, or 30 when absent.
    std::int64_t effectiveDays() const;
    // One line for people and the retention ledger: "Keep audio forever", "Delete audio 30
    // days after notes are written or reviewed", "Keep audio (a newer Nolt's rule)", ...
    std::string summary() const;

    [[nodiscard]] static std::expected<AudioRetentionPolicy, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const AudioRetentionPolicy&) const = default;
};

inline const AudioRetentionPolicy::Mode AudioRetentionPolicy::Mode::keepForever{"keepForever"};
inline const AudioRetentionPolicy::Mode AudioRetentionPolicy::Mode::deleteAfterProcessing{"deleteAfterProcessing"};
inline const AudioRetentionPolicy::Mode AudioRetentionPolicy::Mode::deleteAfterDays{"deleteAfterDays"};

}  // namespace nolt
