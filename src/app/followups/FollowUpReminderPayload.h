// What a task copy of one reviewed follow-up holds: its stable token (derived from the meeting
// and the statement key, the same on every computer), the title, the notes (owner, waiting on,
// source meeting), the due day, the completion, and the meeting link with "t" and "followUp".
// Also the hash stored in new receipts and the test of whether a task's link names the same
// action (meeting and "followUp" token; the time is ignored).
//
// Pure values; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/followups/ReviewedFollowUps.h"

namespace nolt {

struct FollowUpReminderPayload {
    static constexpr std::size_t maxTitleCharacters = 16'000;
    static constexpr std::size_t maxNotesCharacters = 32'000;

    std::string token;
    std::string title;
    std::string notes;
    std::optional<std::string> dueDay;
    bool completed = false;
    std::string sourceURL;

    static FollowUpReminderPayload of(const ReviewedFollowUps::Item& item);

    // 64 lower-case hexadecimal digits of the SHA-256 of the payload as compact JSON with sorted
    // keys and escaped slashes.
    std::string sha256() const;
    // The checks a copy needs: a UUID token, title and notes within their limits, a source link
    // that names its own action, and a due day that is a real day.
    bool isValid() const;

    bool operator==(const FollowUpReminderPayload&) const = default;
};

namespace FollowUpReminderLink {

// Both links name the same meeting and carry the same UUID "followUp" value (case-sensitive).
bool refersToSameAction(const std::optional<std::string>& candidate, std::string_view source);

}  // namespace FollowUpReminderLink

}  // namespace nolt
