// The operations on a meeting's moment markers: adding a pinned moment (one per track and half
// second), adding the markers of an imported file or device, removing one, listing the pending
// ones, and tying pending markers to the passages that hold their times, pinning those passages.
//
// Plain edits of a meeting value held by the caller; they save nothing and hold no locks.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/model/MomentMarker.h"

#include <optional>
#include <vector>

namespace nolt {

class Meeting;

namespace MeetingMoments {

// The marker for the wall-clock `moment` on `source`: one already within half a second on the
// same track (or likewise without a track), else a new pending one, made at `createdAt`, at the
// moment's seconds after the meeting's start (0 for a moment before it). None, changing
// nothing, when the meeting has no start.
std::optional<MomentMarker> addMomentMarker(Meeting& meeting, Timestamp moment,
                                            const std::optional<AudioArtifact::Source>& source, Timestamp createdAt);

// Appends each marker as it is, unless the meeting already holds one on the same track within
// half a second (those appended by this call included).
void addImportedMarkers(Meeting& meeting, const std::vector<MomentMarker>& markers);

// Removes every marker with this identifier.
void removeMomentMarker(Meeting& meeting, const UUID& id);

// The markers not tied to a passage yet, in stored order.
std::vector<MomentMarker> pendingMomentMarkers(const Meeting& meeting);

// Ties each pending marker to the passage of its track that holds its time (half a second of
// slack either side; the nearest start wins), else to the nearest passage within ten seconds,
// and pins that passage. Returns how many markers it tied.
int resolveMomentMarkers(Meeting& meeting);

}  // namespace MeetingMoments
}  // namespace nolt
