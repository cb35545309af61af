/*
 * Builds the wording of nudge notifications and the payloads that travel with them. The texts read
 * the full event, while a payload gets a reduced copy, so the conference name has to come from the
 * original event and not from a payload's. Meeting titles pass through OutsideText::isolated
 * before they are joined to fixed words.
 */
#include "app/nudges/NudgeTexts.h"

#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"
#include "core/text/OutsideText.h"

namespace nolt::NudgeTexts {

namespace {

// Starts with the question mark that closes "Start notes ...", so callers append it directly,
// without a space or punctuation of their own.
constexpr std::string_view kRecordsOnly = "? Nolt records only after you choose Start notes.";

// The headline whole up to the limit, else its first characters trimmed of spaces and an
// ellipsis; a full stop when it ends in none of ". ! ? …". Characters are Unicode scalars.
std::string sentence(const std::string& headline) {
    std::string text = headline;
    std::size_t count = 0;
    std::size_t cut = std::string::npos;
    for (const Utf8::Scalar scalar : Utf8::scalars(headline)) {
        // With a limit of 160 this records the byte offset of the 158th character, so a cut keeps
        // at most 157 before the ellipsis. Cutting at a scalar's offset never splits a UTF-8
        // sequence. A headline of exactly 160 characters stays whole.
        if (count == headlineLimit - 3) cut = scalar.offset;
        ++count;
    }
    if (count > headlineLimit) {
        text =
            std::string(Whitespace::trimmed(std::string_view(headline).substr(0, cut), Whitespace::Set::horizontal)) +
            "\u2026";
    }
    const std::optional<Utf8::Scalar> last = Utf8::lastScalar(text);
    // Text that was cut ends in the ellipsis and gets no full stop; an empty headline becomes a
    // lone ".".
    if (!last || std::u32string_view(U".!?\u2026").find(last->value) == std::u32string_view::npos) text += '.';
    return text;
}

// All-day, status and own response are fixed values whatever the event held, so the copy may
// compare unequal to its source.
CalendarEvent reduced(const CalendarEvent& event) {
    return CalendarEvent{.id = event.id,
                         .provider = event.provider,
                         .accountID = event.accountID,
                         .calendarID = event.calendarID,
                         .calendarName = event.calendarName,
                         .title = event.title,
                         .start = event.start,
                         .end = event.end,
                         .isAllDay = false,
                         .status = CalendarEvent::Status::confirmed,
                         .attendees = {},
                         .conference = std::nullopt,
                         .contextTerms = {},
                         .seriesID = event.seriesID,
                         .icalUID = std::nullopt,
                         .selfResponse = CalendarResponse{"accepted"}};
}

}  // namespace

std::string startBody(const CalendarEvent& event, const std::optional<std::string>& headline) {
    std::string base = "Start notes";
    if (event.conference) base += " on " + std::string(ConferenceLink::displayName(event.conference->kind));
    base += kRecordsOnly;
    if (!headline) return base;
    return sentence(*headline) + " " + base;
}

std::string callBody(const CallNudge& nudge) {
    std::string body = "Start notes";
    if (nudge.event) body += " for \u201c" + OutsideText::isolated(nudge.event->meetingTitle()) + "\u201d";
    return body + std::string(kRecordsOnly);
}

std::string startTitle(const CalendarEvent& event) {
    return OutsideText::isolated(event.meetingTitle()) + " is starting";
}

std::string followUpTitle(const CalendarEvent& event) {
    return "Still in " + OutsideText::isolated(event.meetingTitle()) + "?";
}

// The key is taken from the full event, not from the reduced copy.
MeetingNudgePayload meetingPayload(const CalendarEvent& event) { return {.key = event.key(), .event = reduced(event)}; }

CallNudgePayload callPayload(const CallNudge& nudge) {
    return {.callID = nudge.call.id,
            .appKind = nudge.call.appKind,
            .bundleID = nudge.call.bundleID,
            .event = nudge.event ? std::optional<CalendarEvent>(reduced(*nudge.event)) : std::nullopt};
}

}  // namespace nolt::NudgeTexts
