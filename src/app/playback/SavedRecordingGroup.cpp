/*
 * Sorts a meeting's audio files into recordings. groups() lets addRun() claim files for each run
 * that has a timeline, then gives every available file left over a group of its own. The shared
 * set of placed ids keeps a file out of a second group, so the runs must come first.
 */
#include "app/playback/SavedRecordingGroup.h"

#include <algorithm>
#include <set>
#include <string>

#include "core/text/CaseMapping.h"

namespace nolt {

namespace {

using Segment = CaptureTimeline::Segment;

// The recordings of one run, appended to `groups`; every part placed goes into `placed`.
void addRun(const CaptureTimeline& timeline, const Meeting& meeting, std::set<UUID>& placed,
            std::vector<SavedRecordingGroup>& groups) {
    std::vector<Segment> kept;
    for (const Segment& segment : timeline.segments) {
        // A segment without the flag counts as saved.
        if (segment.saved.value_or(true)) kept.push_back(segment);
    }
    // The set gives each source once and in name order, which fixes the order of the groups.
    std::set<std::string> sources;
    for (const Segment& segment : kept) sources.insert(segment.source.rawValue);
    for (const std::string& source : sources) {
        std::vector<Segment> ofSource;
        for (const Segment& segment : kept) {
            if (segment.source.rawValue == source) ofSource.push_back(segment);
        }
        std::ranges::stable_sort(ofSource, [](const Segment& a, const Segment& b) {
            return a.index != b.index ? a.index < b.index : a.startSeconds < b.startSeconds;
        });
        std::vector<AudioArtifact> parts;
        for (const Segment& segment : ofSource) {
            const auto found = std::ranges::find_if(meeting.audio, [&](const AudioArtifact& artifact) {
                return artifact.relativePath == segment.relativePath && artifact.source.rawValue == source;
            });
            // A file already placed is passed over, which also leaves this recording incomplete.
            if (found != meeting.audio.end() && placed.insert(found->id).second) parts.push_back(*found);
        }
        if (parts.empty() || std::ranges::all_of(parts, &AudioArtifact::isRemoved)) continue;
        // A removed file still in the meeting counts as present; only segments that found no file
        // of their own are lacking. Three segments with two files give false.
        const bool complete = parts.size() == ofSource.size();
        groups.push_back({std::move(parts), complete});
    }
}

}  // namespace

std::vector<SavedRecordingGroup> SavedRecordingGroup::groups(const Meeting& meeting) {
    std::vector<SavedRecordingGroup> groups;
    std::set<UUID> placed;
    for (const CaptureRunSummary& run : meeting.captureRuns) {
        if (run.timeline) addRun(*run.timeline, meeting, placed, groups);
    }
    for (const AudioArtifact& artifact : meeting.availableAudio()) {
        if (placed.insert(artifact.id).second) groups.push_back({{artifact}, true});
    }
    return groups;
}

std::string SavedRecordingGroup::title(const AudioArtifact& first) {
    if (first.label && !first.label->empty()) return *first.label;
    return CaseMapping::capitalizedWords(first.source.rawValue);
}

}  // namespace nolt
