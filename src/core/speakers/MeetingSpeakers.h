// The speaker side of a meeting record: its speaker roster, built from the meeting's passages,
// recordings, stored diarizations, stored speakers and choices, and the only three operations
// that change its speaker data (`speakers`, `speakerAssignments`, `speakerAnalyses`):
// running a speaker edit, storing a fresh analysis of one recording with the person's names
// carried over to the new voices, and cleaning up after recordings were removed.
//
// Every reader (views, exports, subtitles, questions, people) builds rosters here so that all
// of them attribute passages alike. The operations change the meeting value passed and save
// nothing; the caller stores the meeting. Plain functions: any thread, one caller per meeting.
#pragma once

#include "core/base/UUID.h"
#include "core/model/Meeting.h"
#include "core/model/SpeakerAnalysis.h"
#include "core/speakers/SpeakerRoster.h"
#include "core/transcript/TranscriptLineHeads.h"

#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nolt::MeetingSpeakers {

// The roster over `ordered` (the meeting's passages in the order to use; their own recording
// times, not meeting times), every recording (removed ones too), every stored analysis, the
// stored speakers and choices and the user's name; the microphone counts as mixed exactly
// when the meeting was captured on another device.
SpeakerRoster speakerRoster(const Meeting& meeting, std::optional<std::string_view> yourName,
                            std::span<const TranscriptSegment> ordered);
// The same over the passages in meeting-clock order (TranscriptTimeline::orderedSegments).
SpeakerRoster speakerRoster(const Meeting& meeting, std::optional<std::string_view> yourName);

// The name a person reads for a side of the meeting (a recording track) in every view and
// export: the person's name for it when a stored speaker holds the track, else "You" (or the
// user's name) for the own microphone, "Unassigned voice" for a mixed one and "Them" otherwise.
std::string trackName(const Meeting& meeting, const AudioArtifact::Source& source,
                      std::optional<std::string_view> yourName);
// The name a person reads for a passage's speaker: its speaker's name when the roster is certain
// (the rename of its side included), else its track's name with " · speaker uncertain".
std::string passageSpeaker(const SpeakerRoster& roster, const Meeting& meeting, const TranscriptSegment& passage,
                           std::optional<std::string_view> yourName);
// The sides a transcript text can name: the own microphone, the call, imported audio, then any
// other track the meeting's recordings, records or passages have, each with its transcript label
// and its trackName; what TranscriptLineHeads reads and stores the meeting's text by.
std::vector<TranscriptLineHeads::Side> sides(const Meeting& meeting, std::optional<std::string_view> yourName);
// The same for a meeting read in another form: the tracks its recordings, records or passages
// have (in the order met), its stored speakers and whether its microphone is mixed.
std::vector<TranscriptLineHeads::Side> sides(std::span<const AudioArtifact::Source> tracks,
                                             std::span<const MeetingSpeaker> people,
                                             std::optional<std::string_view> yourName, bool microphoneIsMixed);

// Runs `edit(speakers, speakerAssignments)` once on the meeting's two lists, normally one of
// the SpeakerRosterEdit functions bound to its other arguments.
template <class Edit>
void editSpeakers(Meeting& meeting, Edit&& edit) {
    std::forward<Edit>(edit)(meeting.speakers, meeting.speakerAssignments);
}

// Stores `analysis` as its recording's only analysis, appended after the others. When the
// recording had one before, each old voice that one new voice covers for at least half of the
// old voice's speaking time follows to that new voice (one to one, the larger overlap first,
// then the smaller old and new ids); the recording's other old voices are dropped from every
// stored speaker, and the speakers are pruned. Without an earlier analysis nothing else changes.
void replaceSpeakerAnalysis(Meeting& meeting, SpeakerAnalysis analysis);

// After the recordings `removedArtifacts` (with their passages and analyses) were deleted
// from the meeting: keeps only the choices of passages that still exist, removes stored
// speakers that held nothing but the call track ("others") and voices of those recordings
// and that no choice names, drops those voices from the rest, and prunes.
void removeSpeakers(Meeting& meeting, const std::set<UUID>& removedArtifacts);

}  // namespace nolt::MeetingSpeakers
