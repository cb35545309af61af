/*
 * Turns a request to hear a passage or a whole recording into a call to the playback service,
 * after checking that the meeting, its audio entry and the file can still be found. A request that
 * fails a check ends in an alert and leaves the current playback alone. The two query methods at
 * the end read the playback service's published state, so nothing about what is playing is kept
 * here.
 */
#include "app/playback/SavedAudioActions.h"

#include <algorithm>

#include "core/text/CaseMapping.h"

namespace nolt {

namespace {

// The pointer leads into the meeting's own list, so it must not be kept past a change to that
// meeting; null means no entry has the ID.
const AudioArtifact* file(const Meeting& meeting, const UUID& id) {
    const auto found = std::ranges::find(meeting.audio, id, &AudioArtifact::id);
    return found == meeting.audio.end() ? nullptr : &*found;
}

const TranscriptSegment* storedPassage(const Meeting& meeting, const UUID& id) {
    const auto found = std::ranges::find(meeting.transcriptSegments, id, &TranscriptSegment::id);
    return found == meeting.transcriptSegments.end() ? nullptr : &*found;
}

}  // namespace

std::string SavedAudioActions::sourceName(const AudioArtifact::Source& source) {
    if (source == AudioArtifact::Source::microphone) return "Microphone";
    if (source == AudioArtifact::Source::system) return "System audio";
    if (source == AudioArtifact::Source::imported) return "Imported audio";
    // A source without a fixed name is shown by its raw value, capitalised.
    return CaseMapping::capitalizedWords(source.rawValue);
}

std::string SavedAudioActions::passageTitle(const AudioArtifact& artifact, const Meeting& meeting) {
    // An empty label counts as none. Segments count from zero, so a microphone file with segment 0
    // and no label reads "Microphone · part 1".
    const std::string part = artifact.label && !artifact.label->empty()
                                 ? *artifact.label
                                 : sourceName(artifact.source) + " \u00b7 part " + std::to_string(artifact.segment + 1);
    return SavedAudioSource::titled(meeting.title, part);
}

void SavedAudioActions::play(const TranscriptSegment& passage, const UUID& meetingID) {
    const Meeting* meeting = services_.store.meeting(meetingID);
    const TranscriptSegment* stored = meeting ? storedPassage(*meeting, passage.id) : nullptr;
    // The whole passage is compared, not just its ID, so a view still showing an older copy of an
    // edited passage gets the alert instead of audio that may no longer fit its text.
    if (!stored || *stored != passage) {
        services_.alert.showAlert(std::string(passageUnavailable));
        return;
    }
    playPassage(passage, *meeting);
}

// Unlike play(), this does not look the window up among the stored segments; only the meeting has
// to exist, and playPassage checks the audio.
void SavedAudioActions::playWindow(const TranscriptSegment& window, const UUID& meetingID) {
    const Meeting* meeting = services_.store.meeting(meetingID);
    if (!meeting) {
        services_.alert.showAlert(std::string(passageUnavailable));
        return;
    }
    playPassage(window, *meeting);
}

void SavedAudioActions::playPassage(const TranscriptSegment& passage, const Meeting& meeting) {
    const AudioArtifact* artifact = file(meeting, passage.audioArtifactID);
    // Each step runs only if the one before gave a value, so a missing entry, a removed file, no
    // location and no file version all end in the one check on version. Past that check, artifact
    // and location are known to be set.
    const std::optional<std::filesystem::path> location =
        artifact && !artifact->isRemoved() ? services_.store.repository().audioURL(meeting, *artifact) : std::nullopt;
    const std::optional<SavedAudioVersion> version =
        location ? SavedAudioVersion::of(services_.files, *location) : std::nullopt;
    if (!version) {
        services_.alert.showAlert(std::string(passageUnavailable));
        return;
    }
    services_.playback.play({*location}, SavedAudioSource{.meetingID = meeting.id,
                                                          .artifactID = artifact->id,
                                                          .title = passageTitle(*artifact, meeting),
                                                          .segment = passage,
                                                          .fileVersion = version});
    // play() returns nothing here; a refusal is read from the published error straight after the
    // call.
    if (const std::optional<std::string>& refused = services_.playback.error.get()) services_.alert.showAlert(*refused);
}

// The requested file is checked first, with its own message, and only then the other parts of its
// recording. The whole group is played from its first part, even when a later part was asked for.
void SavedAudioActions::playRecording(const UUID& artifactID, const UUID& meetingID) {
    const Meeting* meeting = services_.store.meeting(meetingID);
    const AudioArtifact* requested = meeting ? file(*meeting, artifactID) : nullptr;
    const std::optional<std::filesystem::path> location =
        requested && !requested->isRemoved() ? services_.store.repository().audioURL(*meeting, *requested)
                                             : std::nullopt;
    const std::optional<SavedAudioVersion> version =
        location ? SavedAudioVersion::of(services_.files, *location) : std::nullopt;
    if (!version) {
        services_.alert.showAlert(std::string(recordingUnavailable));
        return;
    }

    std::vector<SavedRecordingGroup> groups = services_.groups(*meeting);
    const auto group = std::ranges::find_if(groups, [&](const SavedRecordingGroup& candidate) {
        return std::ranges::find(candidate.artifacts, artifactID, &AudioArtifact::id) != candidate.artifacts.end();
    });
    // A file that no group lists is played as a complete recording of one part. Either way the
    // list holds at least the requested file, which the call to front() below relies on.
    const SavedRecordingGroup recording = group != groups.end() ? *group : SavedRecordingGroup{{*requested}, true};

    const bool anyRemoved = std::ranges::any_of(recording.artifacts, &AudioArtifact::isRemoved);
    std::vector<std::filesystem::path> locations;
    std::vector<UUID> ids;
    std::vector<double> lengths;
    // One incomplete group, removed part or missing file refuses the whole recording, so it is
    // never played with a gap.
    bool available = recording.isComplete && !anyRemoved;
    for (const AudioArtifact& part : recording.artifacts) {
        if (!available) break;
        std::optional<std::filesystem::path> place = services_.store.repository().audioURL(*meeting, part);
        available = place && SavedAudioVersion::of(services_.files, *place);
        if (available) locations.push_back(std::move(*place));
        // IDs and lengths are added in the same order as the locations, so an index means the same
        // part in all three lists. A failing part adds an ID without a location, but the lists are
        // then dropped by the return below.
        ids.push_back(part.id);
        // An unknown duration is handed over as 0.
        lengths.push_back(part.durationSeconds.value_or(0));
    }
    if (!available) {
        services_.alert.showAlert(std::string(partsUnavailable));
        return;
    }
    const AudioArtifact& first = recording.artifacts.front();
    services_.playback.play(
        std::move(locations),
        SavedAudioSource{.meetingID = meeting->id,
                         .artifactID = first.id,
                         .title = SavedAudioSource::titled(meeting->title, SavedRecordingGroup::title(first)),
                         .fileVersion = version,
                         .artifactIDs = std::move(ids)},
        std::move(lengths));
}

// Has a value only while a passage plays; playbackArtifactID() covers sources without a segment,
// so at most one of the two has a value at a time.
std::optional<UUID> SavedAudioActions::playbackSegmentID() const {
    const std::optional<SavedAudioSource>& playing = services_.playback.source.get();
    if (!services_.playback.isPlaying.get() || !playing || !playing->segment) return std::nullopt;
    return playing->segment->id;
}

std::optional<UUID> SavedAudioActions::playbackArtifactID() const {
    const std::optional<SavedAudioSource>& playing = services_.playback.source.get();
    if (!services_.playback.isPlaying.get() || !playing || playing->segment) return std::nullopt;
    // For a recording started by playRecording this is the ID of its first part, as that is what
    // the source was given.
    return playing->artifactID;
}

}  // namespace nolt
