/*
 * Builds the content of a task copy from a reviewed follow-up, then validates and hashes it. One
 * token ties the parts together: it is the receipt's key and also travels in the source link as
 * `followUp`, where `refersToSameAction` reads it back to recognise an existing copy.
 */
#include "app/followups/FollowUpReminderPayload.h"

#include <cmath>

#include "core/base/SHA256.h"
#include "core/diagnostics/NoltLink.h"
#include "core/json/JSONStyle.h"
#include "core/json/JSONWriter.h"
#include "core/text/Graphemes.h"
#include "core/transcript/TranscriptTimeline.h"

namespace nolt {

FollowUpReminderPayload FollowUpReminderPayload::of(const ReviewedFollowUps::Item& item) {
    FollowUpReminderPayload payload;
    // The same meeting and claim key must give the same token each time; changing this text's form
    // would leave earlier receipts and task links unmatched.
    payload.token = UUID::derived("nolt-reminders|" + item.meeting->id.text() + ":" + item.claim.key).text();
    payload.title = item.claim.text;
    const std::optional<FollowUpDetails> details = item.details();
    std::string notes;
    const auto line = [&notes](std::string_view label, const std::optional<std::string>& value) {
        // An absent value leaves no line: owner "Ana", no waiting-on text and the title "Sync"
        // give "Owner: Ana", then "Source: Sync".
        if (!value) return;
        if (!notes.empty()) notes += '\n';
        notes += std::string(label) + *value;
    };
    if (details) {
        line("Owner: ", details->owner);
        line("Waiting on: ", details->waitingOn);
        payload.dueDay = details->dueDay;
    }
    line("Source: ", item.meeting->title);
    payload.notes = std::move(notes);
    payload.completed = item.completed;
    const double seconds = TranscriptTimeline::meetingSeconds(item.segment, *item.meeting);
    std::string url = NoltLink::meeting(item.meeting->id, seconds);
    // The meeting link may already carry a query, in which case the token joins it with "&".
    url += url.find('?') == std::string::npos ? "?" : "&";
    payload.sourceURL = url + "followUp=" + payload.token;
    return payload;
}

// Keys are written in alphabetical order to suit the sorted style, so a new field belongs at its
// sorted place. A missing due day is left out altogether.
std::string FollowUpReminderPayload::sha256() const {
    JSONWriter writer(JSONStyle::compactSorted);
    writer.beginObject();
    writer.key("completed");
    writer.boolean(completed);
    if (dueDay) {
        writer.key("dueDay");
        writer.string(*dueDay);
    }
    writer.key("notes");
    writer.string(notes);
    writer.key("sourceURL");
    writer.string(sourceURL);
    writer.key("title");
    writer.string(title);
    writer.key("token");
    writer.string(token);
    writer.endObject();
    std::expected<std::string, JSONError> bytes = std::move(writer).finish();
    return SHA256::hexDigest(bytes ? *bytes : std::string());
}

bool FollowUpReminderPayload::isValid() const {
    // Comparing the link with itself tests its form: it passes only with a readable meeting ID and
    // a UUID as `followUp`.
    return UUID::parse(token) && Graphemes::count(title) <= maxTitleCharacters &&
           Graphemes::count(notes) <= maxNotesCharacters &&
           FollowUpReminderLink::refersToSameAction(sourceURL, sourceURL) &&
           (!dueDay || FollowUpDetails::components(*dueDay));
}

namespace FollowUpReminderLink {

bool refersToSameAction(const std::optional<std::string>& candidate, std::string_view source) {
    if (!candidate) return false;
    const std::optional<UUID> candidateMeeting = NoltLink::meetingID(*candidate);
    // The missing ID is ruled out first, because two absent IDs would compare equal.
    if (!candidateMeeting || candidateMeeting != NoltLink::meetingID(source)) return false;
    const std::optional<std::string> candidateToken = NoltLink::queryItem(*candidate, "followUp");
    const std::optional<std::string> sourceToken = NoltLink::queryItem(source, "followUp");
    // Only meeting and token count, so links to different seconds of one meeting still match.
    // Tokens are compared as text, so a difference in letter case is a mismatch.
    return candidateToken && sourceToken && UUID::parse(*candidateToken) && *candidateToken == *sourceToken;
}

}  // namespace FollowUpReminderLink

}  // namespace nolt
