// The people functions: how names of people are compared (nameKey), the one error a people
// profile can fail validation with, and a profile (ContinuityPerson) followed over a list of
// meetings, normally the whole library: the meetings it is linked to, the meetings that may
// involve the person and wait for review, and the passages the person certainly spoke.
//
// A meeting that is not in the list passed is never considered, even when the profile links
// it. Pure functions of the values passed; any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/model/TranscriptSegment.h"
#include "core/speakers/SpeakerDefaults.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {
class Meeting;
struct ContinuityPerson;
}  // namespace nolt

namespace nolt::PeopleContinuity {

// Why a profile was refused; one case and one sentence for every failed check.
struct ValidationError {
    enum class Kind { invalidProfile };
    Kind kind = Kind::invalidProfile;

    std::string message() const;
    bool operator==(const ValidationError&) const = default;
};

// The key under which names compare: the text cut at white space and line breaks, the pieces
// joined by single spaces, fully lower-cased without a locale, and composed (NFC), so that
// canonically equivalent names give the same key byte for byte. Accents, punctuation and
// letter width are not folded: "  Anna   SMITH " and "anna smith" share a key, "Anna-Smith"
// and "Anna" do not.
std::string nameKey(std::string_view text);

inline constexpr std::string_view speakerMatchReason = "Matching named speaker \u00B7 review before linking";
inline constexpr std::string_view inviteMatchReason = "Name in calendar invite \u00B7 attendance unconfirmed";

// A meeting not yet linked that may involve the person, for the person to review.
struct Candidate {
    UUID meetingID;
    // speakerMatchReason or inviteMatchReason.
    std::string reason;
    // The matching named speakers (MeetingSpeaker::id) in the meeting's order; none when only
    // an invitee matched.
    std::vector<UUID> speakerIDs;

    bool operator==(const Candidate&) const = default;
};

// One passage the person spoke.
struct Passage {
    UUID meetingID;
    std::string meetingTitle;
    // The meeting's createdAt.
    Timestamp date;
    TranscriptSegment segment;
    // The roster speaker's current name.
    std::string speakerName;

    // The meeting's UUID text, ":", the passage's UUID text; unique across meetings.
    std::string id() const;
    bool operator==(const Passage&) const = default;
};

// The most passages `passages` returns, whatever the limit asks.
inline constexpr std::int64_t kMaximumPassages = 500;

// The linked meetings of the list, newest first (createdAt; equal times by identifier text).
std::vector<Meeting> conversations(const ContinuityPerson& person, std::span<const Meeting> meetings);
// The same over shared meetings: only the linked ones are copied.
std::vector<Meeting> conversations(const ContinuityPerson& person,
                                   std::span<const std::shared_ptr<const Meeting>> meetings);

// At most one candidate per meeting not linked, newest first (equal times in the order given):
// the meeting's stored speakers whose name matches one of the person's name keys, else an
// invitee who is not the user and whose name matches. E-mail addresses are never consulted.
std::vector<Candidate> candidates(const ContinuityPerson& person, std::span<const Meeting> meetings);
std::vector<Candidate> candidates(const ContinuityPerson& person,
                                  std::span<const std::shared_ptr<const Meeting>> meetings);

// The passages of the linked meetings (in conversation order, each in meeting-time order)
// that the meeting's roster attributes without doubt to a named speaker of the link, while
// that speaker still has the name the link stored; with usable times (finite, start at least
// 0 and before the end) and a recording that is listed and not removed. At most `limit`
// (capped at kMaximumPassages; none for 0 or less). A roster is built only for links that name
// speakers. When `stop` is requested, returns what was gathered before the next meeting.
std::vector<Passage> passages(const ContinuityPerson& person, std::span<const Meeting> meetings,
                              std::optional<std::string_view> yourName,
                              std::int64_t limit = SpeakerDefaults::PeopleContinuity::passagesLimit,
                              std::stop_token stop = {});

}  // namespace nolt::PeopleContinuity
