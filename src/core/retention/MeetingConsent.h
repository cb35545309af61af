// The operations on a meeting's consent record: its status, note, marked moments, the
// disclosure reminder, and the recording that holds a marked moment. Each change touches only
// `Meeting::consent`, creating the record when the meeting has none (and storing it back even
// when nothing changed); saving the meeting is the caller's business. A meeting without a
// record reads everywhere as the empty record. Plain functions: any thread, one caller per
// meeting.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/model/AudioArtifact.h"
#include "core/model/Meeting.h"
#include "core/model/ConsentMarker.h"
#include "core/model/ConsentRecord.h"

#include <optional>
#include <string>
#include <string_view>

namespace nolt::MeetingConsent {

// The record's status, or "notRecorded" without a record.
ConsentRecord::Status consentStatus(const Meeting& meeting);

// Sets the status; its time moves to `at` only when the status changes (or had no time). A
// given note is stored trimmed, or cleared when nothing remains; no note leaves it alone.
void setConsentStatus(Meeting& meeting, const ConsentRecord::Status& status, Timestamp at,
                      std::optional<std::string_view> note);

// The note trimmed of white space and line breaks, or none when nothing remains.
void setConsentNote(Meeting& meeting, std::string_view text);

// Appends a marker at `at`; its meeting seconds count from `startedAt` (0 when before it) and
// are absent without a start.
ConsentMarker addConsentMarker(Meeting& meeting, Timestamp at,
                               std::string_view label = ConsentMarker::consentRequestedLabel);

// Removes every marker with this id; a meeting without a record stays without one.
void removeConsentMarker(Meeting& meeting, const UUID& id);

// Whether to remind the person to share the disclosure: enabled, status "notRecorded" and
// never dismissed.
bool needsDisclosureReminder(const Meeting& meeting, bool enabled);

void dismissDisclosureReminder(Meeting& meeting, Timestamp at);

struct MarkerPlayback {
    AudioArtifact artifact;
    // Offset of the marked moment in that recording.
    double seconds = 0;

    bool operator==(const MarkerPlayback&) const = default;
};

// The saved recording that contains the marked moment: per source (microphone, system,
// imported) the latest available recording begun at or before the moment, taken when the
// moment lies at most one second past its known end.
std::optional<MarkerPlayback> consentMarkerPlayback(const Meeting& meeting, const ConsentMarker& marker);

}  // namespace nolt::MeetingConsent
