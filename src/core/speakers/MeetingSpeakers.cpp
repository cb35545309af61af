/*
 * Turns a meeting's stored records into the inputs a SpeakerRoster takes, and keeps the stored
 * speakers in step when an analysis is replaced or recordings are deleted. Both roster builders
 * reduce segments to passages and meet in one shared helper, so they differ only in the passages
 * and order they supply. A person's voice is text: a recording's prefix from
 * SpeakerVoice::voicesOf, followed by the voice id used in that recording's analysis. Replacing
 * and removing both tell voices apart by that prefix, and both prune last, once voices and choices
 * have their final form.
 */
#include "core/speakers/MeetingSpeakers.h"

#include "core/speakers/SpeakerRosterEdit.h"
#include "core/speakers/SpeakerVoice.h"
#include "core/transcript/TranscriptTimeline.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

namespace nolt::MeetingSpeakers {

namespace {

// Call this after voices and choices have been changed: it passes both lists as they stand, with
// the ids of the passages the meeting has at that moment.
void pruneSpeakers(Meeting& meeting) {
    SpeakerRosterEdit::PassageSet existing;
    for (const TranscriptSegment& segment : meeting.transcriptSegments) {
        existing.insert(segment.id);
    }
    SpeakerRosterEdit::prune(existing, meeting.speakers, meeting.speakerAssignments);
}

// The turns of one analysis grouped by voice, the voices in ascending id order.
using TurnsByVoice = std::map<std::string, std::vector<const SpeakerTurn*>, std::less<>>;

// The result points into `analysis.turns`, so the analysis has to outlive it and its turns must
// not be moved or resized meanwhile.
TurnsByVoice byVoice(const SpeakerAnalysis& analysis) {
    TurnsByVoice voices;
    for (const SpeakerTurn& turn : analysis.turns) {
        voices[turn.speakerID].push_back(&turn);
    }
    return voices;
}

// A possible takeover of an old voice by a new one; `overlap` is the time they share in seconds,
// summed over every pair of their turns.
struct Match {
    std::string oldID;
    std::string newID;
    double overlap;
};

// Old voice id to the new voice that takes it over.
std::map<std::string, std::string, std::less<>> voiceMapping(const SpeakerAnalysis& old, const SpeakerAnalysis& fresh) {
    const TurnsByVoice oldVoices = byVoice(old);
    const TurnsByVoice newVoices = byVoice(fresh);
    std::vector<Match> matches;
    for (const auto& [oldID, oldTurns] : oldVoices) {
        double total = 0;
        for (const SpeakerTurn* turn : oldTurns) {
            // A turn that ends before it starts adds nothing, rather than shortening the total.
            total += std::max(0.0, turn->endSeconds - turn->startSeconds);
        }
        // Without this test a voice with no speaking time would match every new voice, because an
        // overlap of 0 is at least half of 0.
        if (!(total > 0)) {
            continue;
        }
        for (const auto& [newID, newTurns] : newVoices) {
            double overlap = 0;
            for (const SpeakerTurn* a : oldTurns) {
                for (const SpeakerTurn* b : newTurns) {
                    // Two turns share the stretch from the later start to the earlier end. Turns 0
                    // to 10 and 6 to 14 share 10 - 6 = 4 seconds; for turns that lie apart the
                    // difference is negative and counts as 0.
                    overlap += std::max(
                        0.0, std::min(a->endSeconds, b->endSeconds) - std::max(a->startSeconds, b->startSeconds));
                }
            }
            // The share is measured against the old voice alone: of 10 seconds, 5 shared ones
            // qualify and 4.9 do not. Several old voices can therefore qualify for one long new
            // voice, and an old voice split evenly can qualify for two new ones; the loop after
            // the sort settles such conflicts.
            if (overlap >= 0.5 * total) {
                matches.push_back({oldID, newID, overlap});
            }
        }
    }
    // The ids break ties, which makes the outcome depend on the two analyses alone.
    std::stable_sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
        if (a.overlap != b.overlap) {
            return a.overlap > b.overlap;
        }
        return a.oldID != b.oldID ? a.oldID < b.oldID : a.newID < b.newID;
    });
    std::map<std::string, std::string, std::less<>> mapping;
    std::unordered_set<std::string> taken;
    // Takes the best pair first and skips any pair with a side already used. With A to X at 30
    // seconds, B to X at 20 and B to Y at 20, A gets X, the second pair falls away because X is
    // taken, and B still gets Y.
    for (Match& match : matches) {
        if (mapping.contains(match.oldID) || taken.contains(match.newID)) {
            continue;
        }
        // The new id is copied here because the next line moves it out of the match.
        taken.insert(match.newID);
        mapping.emplace(std::move(match.oldID), std::move(match.newID));
    }
    return mapping;
}

bool startsWithAny(std::string_view voice, const std::vector<std::string>& prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](const std::string& prefix) { return voice.starts_with(prefix); });
}

// The passages arrive in their final order and are handed on as they are; only recordings and
// analyses are converted here.
SpeakerRoster rosterOf(const Meeting& meeting, std::optional<std::string_view> yourName,
                       const std::vector<SpeakerRoster::Passage>& passages) {
    std::vector<SpeakerRoster::Track> tracks;
    tracks.reserve(meeting.audio.size());
    for (const AudioArtifact& recording : meeting.audio) {
        tracks.push_back({recording.id, recording.source.rawValue, recording.label});
    }
    std::vector<SpeakerRoster::Analysis> analyses;
    analyses.reserve(meeting.speakerAnalyses.size());
    for (const SpeakerAnalysis& analysis : meeting.speakerAnalyses) {
        SpeakerRoster::Analysis& copied = analyses.emplace_back(SpeakerRoster::Analysis{analysis.audioArtifactID, {}});
        copied.turns.reserve(analysis.turns.size());
        for (const SpeakerTurn& turn : analysis.turns) {
            copied.turns.push_back({turn.speakerID, turn.startSeconds, turn.endSeconds});
        }
    }
    return SpeakerRoster(passages, tracks, analyses, meeting.speakers, meeting.speakerAssignments, yourName,
                         meeting.captureMode == MeetingCaptureMode::otherDevice);
}

// Carries ids, source and times but not the text.
SpeakerRoster::Passage passageOf(const TranscriptSegment& segment) {
    return {segment.id, segment.audioArtifactID, segment.source.rawValue, segment.startSeconds, segment.endSeconds};
}

}  // namespace

// `ordered` alone decides which passages the roster receives: a segment of the meeting that is
// left out of it is not added here.
SpeakerRoster speakerRoster(const Meeting& meeting, std::optional<std::string_view> yourName,
                            std::span<const TranscriptSegment> ordered) {
    std::vector<SpeakerRoster::Passage> passages;
    passages.reserve(ordered.size());
    for (const TranscriptSegment& segment : ordered) {
        passages.push_back(passageOf(segment));
    }
    return rosterOf(meeting, yourName, passages);
}

SpeakerRoster speakerRoster(const Meeting& meeting, std::optional<std::string_view> yourName) {
    // The order alone: a copy of every passage, texts and all, was as large as the transcript.
    std::vector<SpeakerRoster::Passage> passages;
    passages.reserve(meeting.transcriptSegments.size());
    for (const std::size_t position : TranscriptTimeline::orderedPositions(meeting)) {
        passages.push_back(passageOf(meeting.transcriptSegments[position]));
    }
    return rosterOf(meeting, yourName, passages);
}

std::string trackName(const Meeting& meeting, const AudioArtifact::Source& source,
                      std::optional<std::string_view> yourName) {
    return SpeakerRoster::trackName(source.rawValue, meeting.speakers, yourName,
                                    meeting.captureMode == MeetingCaptureMode::otherDevice);
}

std::string passageSpeaker(const SpeakerRoster& roster, const Meeting& meeting, const TranscriptSegment& passage,
                           std::optional<std::string_view> yourName) {
    if (std::optional<std::string> name = roster.name(passage.id)) return *name;
    return trackName(meeting, passage.source, yourName) + " \u00B7 speaker uncertain";
}

std::vector<TranscriptLineHeads::Side> sides(const Meeting& meeting, std::optional<std::string_view> yourName) {
    // Repeats are left in this list; the overload called below drops them and keeps the order of
    // first appearance.
    std::vector<AudioArtifact::Source> tracks;
    for (const AudioArtifact& recording : meeting.audio) tracks.push_back(recording.source);
    for (const TranscriptionRecord& record : meeting.transcriptionRecords) tracks.push_back(record.source);
    for (const TranscriptSegment& passage : meeting.transcriptSegments) tracks.push_back(passage.source);
    return sides(tracks, meeting.speakers, yourName, meeting.captureMode == MeetingCaptureMode::otherDevice);
}

std::vector<TranscriptLineHeads::Side> sides(std::span<const AudioArtifact::Source> tracks,
                                             std::span<const MeetingSpeaker> people,
                                             std::optional<std::string_view> yourName, bool microphoneIsMixed) {
    // These three are listed first, even when the meeting has no track of that kind.
    std::vector<AudioArtifact::Source> sources{AudioArtifact::Source::microphone, AudioArtifact::Source::system,
                                               AudioArtifact::Source::imported};
    for (const AudioArtifact::Source& track : tracks) {
        if (std::ranges::find(sources, track) == sources.end()) sources.push_back(track);
    }
    std::vector<TranscriptLineHeads::Side> result;
    for (const AudioArtifact::Source& source : sources) {
        result.push_back({source.rawValue, TranscriptTimeline::sourceLabel(source),
                          SpeakerRoster::trackName(source.rawValue, people, yourName, microphoneIsMixed)});
    }
    return result;
}

void replaceSpeakerAnalysis(Meeting& meeting, SpeakerAnalysis analysis) {
    std::vector<SpeakerAnalysis>& analyses = meeting.speakerAnalyses;
    // Copied now because `analysis` is moved into the list below, while the comparison and the
    // prefix still need the id.
    const UUID recording = analysis.audioArtifactID;
    const auto sameRecording = [&](const SpeakerAnalysis& stored) { return stored.audioArtifactID == recording; };
    std::optional<SpeakerAnalysis> old;
    // The old analysis is moved out before the erase destroys it, since the mapping needs its
    // turns. Should several be stored for the recording, the first supplies the mapping and all of
    // them are erased.
    if (const auto found = std::find_if(analyses.begin(), analyses.end(), sameRecording); found != analyses.end()) {
        old = std::move(*found);
    }
    std::erase_if(analyses, sameRecording);
    analyses.push_back(std::move(analysis));
    if (!old) {
        return;
    }

    const auto mapping = voiceMapping(*old, analyses.back());
    const std::string prefix = SpeakerVoice::voicesOf(recording);
    // Each list is rebuilt in its old order, and each voice is looked up once by its old id. A
    // swap of A to B and B to A therefore comes out right, where renaming one id after the other
    // would merge the two.
    for (MeetingSpeaker& person : meeting.speakers) {
        std::vector<std::string> voices;
        for (std::string& voice : person.voices) {
            if (!voice.starts_with(prefix)) {
                // The rest of the text after the prefix is the analysis's own voice id; the map's
                // transparent comparison finds it without building a string.
                voices.push_back(std::move(voice));
            } else if (const auto mapped = mapping.find(std::string_view(voice).substr(prefix.size()));
                       mapped != mapping.end()) {
                voices.push_back(prefix + mapped->second);
            }
        }
        person.voices = std::move(voices);
    }
    pruneSpeakers(meeting);
}

void removeSpeakers(Meeting& meeting, const std::set<UUID>& removedArtifacts) {
    std::vector<std::string> prefixes;
    for (const UUID& recording : removedArtifacts) {
        prefixes.push_back(SpeakerVoice::voicesOf(recording));
    }
    // The call track's voice counts as removed whichever recordings were deleted, even when the
    // set is empty.
    const auto removedVoice = [&](std::string_view voice) {
        return voice == SpeakerVoice::others || startsWithAny(voice, prefixes);
    };

    std::unordered_set<UUID> passages;
    for (const TranscriptSegment& segment : meeting.transcriptSegments) {
        passages.insert(segment.id);
    }
    // Choices go first, so that a choice for a deleted passage cannot keep its speaker in use
    // below.
    std::erase_if(meeting.speakerAssignments,
                  [&](const SpeakerAssignment& assignment) { return !passages.contains(assignment.segmentID); });
    std::unordered_set<UUID> inUse;
    for (const SpeakerAssignment& assignment : meeting.speakerAssignments) {
        inUse.insert(assignment.speakerID);
    }
    // all_of is true for an empty list, so a speaker with neither voices nor a choice is removed
    // too.
    std::erase_if(meeting.speakers, [&](const MeetingSpeaker& person) {
        return !inUse.contains(person.id) && std::all_of(person.voices.begin(), person.voices.end(), removedVoice);
    });
    // A speaker kept because of a choice can lose every voice here and go into the pruning with
    // the choice alone.
    for (MeetingSpeaker& person : meeting.speakers) {
        std::erase_if(person.voices, removedVoice);
    }
    pruneSpeakers(meeting);
}

}  // namespace nolt::MeetingSpeakers
