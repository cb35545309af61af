// The local pre-meeting brief: what earlier meetings of the same kind decided, which actions
// are still open, which questions stayed unanswered and which terms were corrected, built on
// this machine from stored meetings alone (no AI). Pure values and functions: any thread.
#pragma once

#include "core/text/DateFormatter.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

struct MeetingBrief {
    // The owner (an invitee named in the text) and due text ("by next Friday") of an action,
    // joined by " · "; none when neither is found.
    static std::optional<std::string> actionDetail(std::string_view text, const std::vector<std::string>& names);
    // Whether `other` repeats `text`: at least 3 of the words of `text`, and at least 60 % of
    // them, occur in `other` (words of two or more characters, stop words left out).
    static bool repeats(std::string_view text, std::string_view other);
    // Whether an answer says that nothing was found ("I couldn't find ...", "Not mentioned").
    static bool answerNotFound(std::string_view answer);
    // A position in a recording: "m:ss" below an hour, "h:mm:ss" from an hour on; "Time
    // unavailable" for a negative or unusable value.
    static std::string clock(double seconds);
    // The user's abbreviated date style without a time, in the current locale and time zone.
    static DateFormatter dateFormatter();

    // The comparable words of a text (lower-cased runs of letters and numbers of two or more
    // characters, without stop words) and the duplicate-question key (lower-cased, white
    // space collapsed).
    static std::set<std::string, std::less<>> words(std::string_view text);
    static std::string normalized(std::string_view text);
};

}  // namespace nolt
