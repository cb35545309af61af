// The local pre-meeting brief: what earlier meetings of the same kind decided, which actions
// are still open, which questions stayed unanswered and which terms were corrected, built on
// this machine from stored meetings alone (no AI). Computing it twice from the same meetings
// gives an equal brief with the same bullet identities. Pure values and functions: any thread;
// the callbacks are called synchronously on the building thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/calendar/CalendarEvent.h"
#include "core/calendar/CalendarProviderKind.h"
#include "core/model/Meeting.h"
#include "core/model/MeetingList.h"
#include "core/model/EvidenceClaim.h"
#include "core/text/DateFormatter.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

struct MeetingBrief {
    // What a brief prepares for: a calendar event, or a stored meeting that has one.
    struct Subject {
        std::string title;
        // Only meetings created strictly before it are related.
        Timestamp start;
        std::optional<CalendarProviderKind> provider;
        std::optional<std::string> eventID;
        std::optional<std::string> seriesID;
        // Lower-cased e-mail addresses and display names of the other invitees.
        std::set<std::string> inviteeEmails;
        std::vector<std::string> inviteeNames;
        // Meetings never related (the meeting itself for a subject made from it).
        std::set<UUID> excludedMeetingIDs;

        static Subject fromEvent(const CalendarEvent& event);
        // Nothing when the meeting has no calendar event.
        static std::optional<Subject> fromMeeting(const Meeting& meeting);

        bool operator==(const Subject&) const = default;
    };

    enum class Section { decisions, openActions, unansweredQuestions, terms };
    static std::string_view rawValue(Section section);
    // "Decisions last time", "Open action items", "Unanswered questions", "Terms to expect".
    static std::string_view title(Section section);

    struct Bullet {
        // "<section>|<MEETING ID>|<statement key>", or with "ask|<question id>",
        // "note|<term note id>" or "fix|<term correction id>" in place of the key.
        std::string id;
        Section section = Section::decisions;
        std::string text;
        std::optional<std::string> detail;
        // A person confirmed it against a passage whose audio is still available.
        bool isConfirmed = false;
        // Not confirmed by a person, but an assistant filed a confirmation that still holds.
        bool isConfirmedByAssistant = false;
        UUID meetingID;
        std::string meetingTitle;
        Timestamp meetingDate;
        std::optional<UUID> segmentID;
        std::optional<double> meetingSeconds;

        // The meeting's deep link, at `meetingSeconds` when there is one.
        std::string link() const;
        // The clock text of `meetingSeconds`.
        std::optional<std::string> timestamp() const;

        bool operator==(const Bullet&) const = default;
    };

    static constexpr int meetingLimit = 5;
    static constexpr int bulletLimit = 8;

    Subject subject;
    // Newest first, at most meetingLimit.
    std::vector<Meeting> relatedMeetings;
    std::vector<Bullet> decisions;
    std::vector<Bullet> openActions;
    std::vector<Bullet> unansweredQuestions;
    std::vector<Bullet> terms;
    // Open actions that a newer related meeting mentioned again in a confirmed statement.
    int revisitedActionCount = 0;

    // Whether the recording of this meeting's passage can still be played.
    using AudioTest = std::function<bool(const Meeting& meeting, const TranscriptSegment& passage)>;
    // The best passage the evidence review suggests for a statement, when it suggests any.
    using SuggestedPassage =
        std::function<std::optional<TranscriptSegment>(const EvidenceClaim& claim, const Meeting& meeting)>;

    // The earlier meetings of the subject's kind, newest first, at most `limit`.
    static std::vector<Meeting> related(const Subject& subject, const MeetingList& meetings, int limit = meetingLimit);
    // The brief of the subject from its related meetings, `limit` bullets dealt out over the
    // sections in turns. Never fails.
    static MeetingBrief build(const Subject& subject, const MeetingList& meetings, const AudioTest& hasAudio,
                              int limit = bulletLimit, const SuggestedPassage& suggested = {});

    // The sections in order: decisions, open actions, unanswered questions, terms.
    std::vector<Bullet> bullets() const;
    const std::vector<Bullet>& bullets(Section section) const;
    bool isEmpty() const { return bullets().empty(); }
    // The first bullet of the first non-empty section with its prefix ("Last time: decided ").
    std::optional<std::string> headline() const;
    std::optional<std::string> markdown() const;
    // The date as briefs show it: abbreviated, no time, in the user's locale and time zone.
    static std::string dateText(Timestamp date);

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

    bool operator==(const MeetingBrief&) const = default;
};

}  // namespace nolt
