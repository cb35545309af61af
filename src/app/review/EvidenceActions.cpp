/*
 * Decides whether a passage of a recording counts as evidence, and links statements to such
 * passages. The checks build on each other: version() looks at the file as it is now,
 * hasSavedAudio() asks whether there is a version, and hasPlayedEvidence() compares it with the
 * one that was played. confirm() repeats these checks before it stores a link. Clip export is
 * separate: exportClip() checks the recording, then saveClip() asks for a destination and writes
 * in a task.
 */
#include "app/review/EvidenceActions.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/notes/EvidenceReview.h"
#include "core/transcript/TranscriptTimeline.h"

namespace nolt {

namespace {

// Null for an unknown id as well as for audio marked removed. The pointer leads into `meeting` and
// lives no longer than its audio list.
const AudioArtifact* available(const Meeting& meeting, const UUID& artifactID) {
    const auto found = std::ranges::find(meeting.audio, artifactID, &AudioArtifact::id);
    return found == meeting.audio.end() || found->isRemoved() ? nullptr : &*found;
}

// Compares the whole segment and not just its id, so a passage that was changed after it was
// played no longer matches.
const TranscriptSegment* storedEqual(const Meeting& meeting, const TranscriptSegment& passage) {
    const auto found = std::ranges::find(meeting.transcriptSegments, passage);
    return found == meeting.transcriptSegments.end() ? nullptr : &*found;
}

}  // namespace

EvidenceActions::EvidenceActions(Services services) : services_(std::move(services)), tasks_(services_.loop) {}

// Empty when the audio is unavailable, has no location or yields no version. Nothing is kept
// between calls, so a replaced file shows at the next one.
std::optional<SavedAudioVersion> EvidenceActions::version(const Meeting& meeting, const UUID& artifactID) const {
    const AudioArtifact* artifact = available(meeting, artifactID);
    if (!artifact) return std::nullopt;
    const std::optional<std::filesystem::path> location = services_.store.repository().audioURL(meeting, *artifact);
    return location ? SavedAudioVersion::of(services_.files, *location) : std::nullopt;
}

bool EvidenceActions::hasSavedAudio(const TranscriptSegment& passage, const Meeting& meeting) const {
    return version(meeting, passage.audioArtifactID).has_value();
}

// A playback receipt alone is not enough: the passage must still be stored unchanged, and the file
// must have the version that was played. The receipt is checked first, which spares the file
// lookup for passages nobody played.
bool EvidenceActions::hasPlayedEvidence(const TranscriptSegment& passage, const UUID& meetingID) const {
    if (!services_.playback.hasPlaybackReceipt(passage, meetingID)) return false;
    const Meeting* meeting = services_.store.meeting(meetingID);
    if (!meeting || !storedEqual(*meeting, passage)) return false;
    const std::optional<SavedAudioVersion> current = version(*meeting, passage.audioArtifactID);
    return current && services_.playback.wasPlayed(passage, meetingID, current);
}

std::set<UUID> EvidenceActions::playedEvidenceIDs(const UUID& meetingID) const {
    std::set<UUID> played;
    const Meeting* meeting = services_.store.meeting(meetingID);
    if (!meeting) return played;
    // Keeps empty versions too, so a missing file is also looked up just once. Three played
    // passages of one recording cost one lookup.
    std::map<UUID, std::optional<SavedAudioVersion>> versions;
    for (const SavedAudioPlayback::Receipt& receipt : services_.playback.playedPassages(meetingID)) {
        const TranscriptSegment* passage = storedEqual(*meeting, receipt.segment);
        if (!passage || !available(*meeting, passage->audioArtifactID)) continue;
        auto known = versions.find(passage->audioArtifactID);
        if (known == versions.end()) {
            known = versions.emplace(passage->audioArtifactID, version(*meeting, passage->audioArtifactID)).first;
        }
        // The version is tested before the comparison so that a file without one does not count as
        // played.
        if (known->second && receipt.fileVersion == known->second) played.insert(passage->id);
    }
    return played;
}

// Looks up both ids in the meeting as stored now, so a key or segment that has since gone gives
// false and changes nothing.
bool EvidenceActions::confirm(std::string_view claimKey, const UUID& segmentID, const UUID& meetingID) {
    const Meeting* meeting = services_.store.meeting(meetingID);
    if (!meeting) return false;
    const std::vector<EvidenceClaim> claims = EvidenceReview::claims(meeting->enhancedNotes);
    const auto claim = std::ranges::find(claims, claimKey, &EvidenceClaim::key);
    const auto passage = std::ranges::find(meeting->transcriptSegments, segmentID, &TranscriptSegment::id);
    if (claim == claims.end() || passage == meeting->transcriptSegments.end()) return false;
    if (!hasSavedAudio(*passage, *meeting) || !hasPlayedEvidence(*passage, meetingID)) return false;

    EvidenceLink link = EvidenceLink::make(claim->key, segmentID, services_.clock.now(), claim->text,
                                           std::string(EvidenceClaim::rawValue(claim->kind)));
    services_.store.modify(
        meetingID,
        [&](Meeting& changed) {
            // Old links go before the new one is added, which leaves one link for this key.
            std::erase_if(changed.evidenceLinks, [&](const EvidenceLink& old) { return old.claimKey == claimKey; });
            changed.evidenceLinks.push_back(std::move(link));
        },
        MeetingStore::SaveTiming::immediate);
    return true;
}

void EvidenceActions::remove(std::string_view claimKey, const UUID& meetingID) {
    services_.store.modify(
        meetingID,
        [&](Meeting& meeting) {
            std::erase_if(meeting.evidenceLinks, [&](const EvidenceLink& link) { return link.claimKey == claimKey; });
        },
        MeetingStore::SaveTiming::immediate);
}

FilePanelRequest EvidenceActions::clipPanel(const TranscriptSegment& passage, const Meeting& meeting,
                                            double padding) const {
    // The whole seconds only: a padding of 2.9 s is said as 2.
    const long seconds = static_cast<long>(std::floor(std::max(0.0, padding)));
    return FilePanelRequest{
        .kind = FilePanelRequest::Kind::saveFile,
        .title = "Export audio clip",
        .message = "Saves this passage with " + std::to_string(seconds) + " seconds of context on each side.",
        .acceptLabel = "Export clip",
        .suggestedName =
            services_.clips.suggestedFileName(meeting.title, TranscriptTimeline::meetingSeconds(passage, meeting)),
        .nameFilters = {"MPEG-4 audio (*.m4a)"},
        .purpose = "clipExport"};
}

// Returns silently when the meeting has no such recording, but shows an alert when it is known and
// its audio is gone.
void EvidenceActions::exportClip(const TranscriptSegment& passage, const Meeting& meeting, double padding) {
    const auto artifact = std::ranges::find(meeting.audio, passage.audioArtifactID, &AudioArtifact::id);
    if (artifact == meeting.audio.end()) return;
    const std::optional<std::filesystem::path> location = services_.store.repository().audioURL(meeting, *artifact);
    // Audio marked removed stays unexported even when deleting its file failed.
    if (artifact->isRemoved() || !location || !services_.files.linkStatus(*location)) {
        services_.alert.showAlert(std::string(clipAudioGone));
        return;
    }
    // The panel request is built now, while `meeting` is at hand; the task does not receive the
    // meeting.
    tasks_.spawn(saveClip(*location, passage, padding, clipPanel(passage, meeting, padding)));
}

// Parameters are taken by value because the coroutine waits for the person and then for the
// export, and references could be gone by then.
Task<void> EvidenceActions::saveClip(std::filesystem::path recording, TranscriptSegment passage, double padding,
                                     FilePanelRequest panel) {
    const std::optional<std::filesystem::path> destination = co_await services_.panels.choose(std::move(panel));
    // Cancelling the panel ends the task without an alert.
    if (!destination) co_return;
    std::expected<void, std::string> exported =
        co_await services_.clips.exportClip(recording, passage.startSeconds, passage.endSeconds, padding, *destination);
    if (!exported) services_.alert.showAlert(std::string(clipFailedLead) + exported.error());
}

}  // namespace nolt
