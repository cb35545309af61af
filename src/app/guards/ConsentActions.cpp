/*
 * Deletes recorded audio after an objection and brings the meeting record into line with it.
 * discardRecording drops what one capture run recorded, while removeOtherParticipants drops the
 * system-audio side of a finished meeting with the data derived from it. Both delete files first
 * through deleteFile, collect failures without stopping, and then change the meeting in one
 * immediate store update. They treat failures differently: a discard still drops the entries,
 * whereas a removal keeps the part and its passages.
 */
#include "app/guards/ConsentActions.h"

#include <algorithm>
#include <set>
#include <unordered_set>

#include "core/capture/CaptureRecovery.h"
#include "core/retention/MeetingConsent.h"
#include "core/text/OutsideText.h"
#include "core/speakers/MeetingSpeakers.h"
#include "core/text/CaseMapping.h"
#include "core/transcript/TranscriptTimeline.h"

namespace nolt {

namespace {

using Source = AudioArtifact::Source;

constexpr std::string_view kInvalidName = "The file name is not valid.";
constexpr std::string_view kTimesUnavailable = " \u00b7 passage times unavailable";

// A relative path that stays inside its folder: not empty, not absolute, no backslash, no "."
// or ".." step.
bool acceptable(std::string_view path) {
    // An absolute path is refused at once, and so is a backslash, which some platforms read as a
    // separator and the split below would not see.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    std::size_t start = 0;
    // Steps are compared whole, so a name such as "a..b" passes. For "audio/../x" the first step
    // is "audio", start becomes 6, and the second step is "..", which refuses the path. The last
    // step sets start to size + 1, which ends the loop.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view step = path.substr(start, end - start);
        if (step == "." || step == "..") return false;
        start = end + 1;
    }
    return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether `line` begins with a passage head "[mm:ss <name>]" or "[mm:ss <name> · passage times
// unavailable]" for one of `names` (minutes of two or more digits).
bool isCallLine(std::string_view line, const std::vector<std::string_view>& names) {
    if (!line.starts_with('[')) return false;
    std::size_t at = 1;
    while (at < line.size() && isDigit(line[at])) ++at;
    // Counting starts after the bracket, so at least two digits means at is 3 or more. In "[05:12
    // System audio] Hi" at stops on the colon at 3, the seconds are at 4 and 5, the space is at 6,
    // and rest begins with "System audio]".
    if (at < 3 || at >= line.size() || line[at] != ':') return false;
    if (at + 3 >= line.size() || !isDigit(line[at + 1]) || !isDigit(line[at + 2]) || line[at + 3] != ' ') return false;
    const std::string_view rest = line.substr(at + 4);
    return std::ranges::any_of(names, [&](std::string_view name) {
        // The closing bracket must follow the name or its suffix directly, so the name "Sam"
        // doesn't match a passage of "Samira". Comparing whole names, not searching for the first
        // bracket, also allows names that contain one.
        if (!rest.starts_with(name)) return false;
        std::string_view after = rest.substr(name.size());
        if (after.starts_with(kTimesUnavailable)) after.remove_prefix(kTimesUnavailable.size());
        return after.starts_with(']');
    });
}

bool isCaptureName(std::string_view name) {
    // The prefix is matched exactly but the extension without regard to case: "system-1.M4A"
    // counts, "System-1.m4a" does not.
    return (name.starts_with("system-") || name.starts_with("microphone-")) &&
           CaseMapping::lowercased(std::filesystem::path(name).extension().string()) == ".m4a";
}

template <typename T, typename Predicate>
bool eraseWhere(std::vector<T>& values, Predicate predicate) {
    return std::erase_if(values, predicate) > 0;
}

}  // namespace

std::expected<bool, std::string> ConsentActions::deleteFile(const std::string& relativePath,
                                                            const std::filesystem::path& folder) {
    // The path comes from the meeting record or a folder listing and is checked before the file
    // system sees it. The bool is passed on from removeFileInside: a discard accepts false as
    // success, and a removal leaves such a file out of its count.
    if (!acceptable(relativePath)) return std::unexpected(std::string(kInvalidName));
    const std::expected<bool, FileError> removed = files_.removeFileInside(folder, relativePath);
    if (!removed) return std::unexpected(removed.error().message());
    return *removed;
}

bool ConsentActions::canRemoveOtherParticipants(const Meeting& meeting) {
    // Removed audio parts don't count, but a system passage or transcription record does, even
    // when its audio is gone. The action therefore stays available while such text remains.
    return std::ranges::any_of(
               meeting.audio,
               [](const AudioArtifact& part) { return part.source == Source::system && !part.isRemoved(); }) ||
           std::ranges::any_of(meeting.transcriptSegments,
                               [](const TranscriptSegment& passage) { return passage.source == Source::system; }) ||
           std::ranges::any_of(meeting.transcriptionRecords,
                               [](const TranscriptionRecord& record) { return record.source == Source::system; });
}

std::string ConsentActions::removingOtherSideLines(std::string_view text, const std::vector<std::string>& labels) {
    std::vector<std::string_view> names{"System audio"};
    names.insert(names.end(), labels.begin(), labels.end());
    std::string kept;
    // A flag is needed because kept may still be empty after a kept blank line, which must be
    // followed by a line break all the same. "A", a call line and "B" become "A\nB", and a
    // trailing line break survives as a last empty line.
    bool first = true;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        if (!isCallLine(line, names)) {
            if (!first) kept += '\n';
            kept += line;
            first = false;
        }
        start = end + 1;
    }
    return kept;
}

std::vector<std::string> ConsentActions::discardRecording(const std::vector<AudioArtifact>& artifacts,
                                                          const UUID& meetingID, Timestamp sessionStartedAt,
                                                          Timestamp now) {
    const Meeting* meeting = store_.meeting(meetingID);
    // Without the meeting nothing tells this run's files from the ones it must keep.
    if (!meeting) return {std::string(meetingMissing)};
    const std::filesystem::path folder = store_.repository().directory(meetingID);

    std::set<std::string> requested;
    for (const AudioArtifact& artifact : artifacts) requested.insert(artifact.relativePath);
    std::unordered_set<UUID> discardedIDs;
    std::set<std::string> keptPaths;
    // Starts with the requested paths, so a file handed in by the caller is deleted even if the
    // meeting never listed it.
    std::set<std::string> toDelete = requested;
    for (const AudioArtifact& stored : meeting->audio) {
        // Also catches parts of this run that the caller didn't name. Only microphone and system
        // parts with a recording time at or after the session start qualify; a part without a time
        // is kept unless its path was requested.
        const bool capturedThisRun = (stored.source == Source::microphone || stored.source == Source::system) &&
                                     stored.recordedAt && *stored.recordedAt >= sessionStartedAt;
        if (requested.contains(stored.relativePath) || capturedThisRun) {
            discardedIDs.insert(stored.id);
            toDelete.insert(stored.relativePath);
        } else {
            keptPaths.insert(stored.relativePath);
        }
    }
    // The run's session ids, from its own file names: the sweep takes only those.
    std::set<std::string> sessions;
    for (const std::string& path : toDelete) {
        if (std::optional<std::string> session = CaptureRecovery::sessionID(path)) sessions.insert(*session);
    }
    // Finds capture files the meeting doesn't list. If the folder can't be read, the list is empty
    // and only the paths already known are deleted.
    for (const std::string& name :
         files_.listFolder(folder, HiddenEntries::include).value_or(std::vector<std::string>())) {
        const std::optional<std::string> session = CaptureRecovery::sessionID(name);
        if (isCaptureName(name) && session && sessions.contains(*session)) toDelete.insert(name);
    }
    std::vector<std::string> failures;
    for (const std::string& path : toDelete) {
        // A path that a kept part also uses stays on disk, even if a discarded part shares it or
        // the sweep picked it up.
        if (keptPaths.contains(path)) continue;
        const std::expected<bool, std::string> deleted = deleteFile(path, folder);
        if (!deleted) failures.push_back(OutsideText::isolated(path) + ": " + deleted.error());
    }

    store_.modify(
        meetingID,
        [&](Meeting& changed) {
            // Matches by id in the meeting handed to the callback. Entries go even when their file
            // could not be deleted; the failure then remains readable in changed.error.
            std::erase_if(changed.audio, [&](const AudioArtifact& part) { return discardedIDs.contains(part.id); });
            if (changed.consent) {
                std::erase_if(changed.consent->markers,
                              [&](const ConsentMarker& marker) { return marker.createdAt >= sessionStartedAt; });
            }
            std::erase_if(changed.momentMarkers,
                          [&](const MomentMarker& marker) { return marker.createdAt >= sessionStartedAt; });
            MeetingConsent::setConsentStatus(changed, ConsentRecord::Status::participantObjected, now, std::nullopt);
            // Judged after the erase above: without audio the meeting has no times, and with older
            // audio it needs an end. That is the end of the last capture run, or this session's
            // start if there are no runs.
            if (changed.audio.empty()) {
                changed.startedAt.reset();
                changed.endedAt.reset();
            } else if (!changed.endedAt) {
                changed.endedAt = changed.captureRuns.empty() ? sessionStartedAt : changed.captureRuns.back().endedAt;
            }
            // Remaining audio, notes or transcript make the meeting ready; otherwise it returns to
            // a draft.
            const bool hasContent = !changed.audio.empty() || !changed.roughNotes.empty() ||
                                    !changed.transcript().empty() || !changed.enhancedNotes.empty();
            changed.state = hasContent ? Meeting::State::ready : Meeting::State::draft;
            if (failures.empty()) {
                changed.error.reset();
            } else {
                std::string text(discardFailedPrefix);
                for (std::size_t i = 0; i < failures.size(); ++i) text += (i ? "; " : "") + failures[i];
                changed.error = std::move(text);
            }
        },
        MeetingStore::SaveTiming::immediate);
    return failures;
}

std::expected<ConsentRemovalReport, std::string> ConsentActions::removeOtherParticipants(const UUID& meetingID,
                                                                                         Timestamp now) {
    const Meeting* meeting = store_.meeting(meetingID);
    if (!meeting) return std::unexpected(std::string(meetingMissing));
    // Refused while the meeting is recording or processing, before a file or the record is
    // touched.
    if (meeting->state == Meeting::State::recording || meeting->state == Meeting::State::processing) {
        return std::unexpected(std::string(busy));
    }
    const std::filesystem::path folder = store_.repository().directory(meetingID);
    ConsentRemovalReport report;
    std::unordered_set<UUID> removedIDs;
    for (const AudioArtifact& part : meeting->audio) {
        if (part.source != Source::system || part.isRemoved()) continue;
        const std::expected<bool, std::string> deleted = deleteFile(part.relativePath, folder);
        // A part whose file could not be deleted stays out of removedIDs, so it isn't marked as
        // removed, its passages stay, and a later call tries it again.
        if (!deleted) {
            report.failures.push_back(OutsideText::isolated(part.relativePath) + ": " + deleted.error());
            continue;
        }
        if (*deleted) ++report.deletedFiles;
        removedIDs.insert(part.id);
    }

    // The callback fills report and captures locals by reference, so this depends on modify
    // running it before it returns.
    store_.modify(
        meetingID,
        [&](Meeting& changed) {
            std::set<UUID> removedSystem;
            std::unordered_set<UUID> present;
            std::vector<std::string> labels;
            for (AudioArtifact& part : changed.audio) {
                present.insert(part.id);
                if (removedIDs.contains(part.id)) part.removedAt = now;
                if (part.source != Source::system || !part.isRemoved()) continue;
                // Includes parts marked as removed by an earlier call, so a repeated call also
                // clears passages that still refer to them.
                removedSystem.insert(part.id);
                if (part.label && !part.label->empty()) labels.push_back(*part.label);
            }
            // Decides by recording first. A passage of a removed system part goes, and so does a
            // system passage whose recording is no longer listed. A system passage whose part is
            // still listed and not removed stays, which covers a failed deletion.
            auto fromCallSide = [&](const UUID& recording, const Source& source) {
                return removedSystem.contains(recording) || (source == Source::system && !present.contains(recording));
            };

            std::unordered_set<UUID> removedPassages;
            // Keeps transcript order for the tombstones, which the unordered set can't give.
            std::vector<UUID> passageOrder;
            for (const TranscriptSegment& passage : changed.transcriptSegments) {
                if (!fromCallSide(passage.audioArtifactID, passage.source)) continue;
                removedPassages.insert(passage.id);
                passageOrder.push_back(passage.id);
            }
            report.removedPassages = static_cast<std::int64_t>(passageOrder.size());
            std::erase_if(changed.transcriptSegments,
                          [&](const TranscriptSegment& passage) { return removedPassages.contains(passage.id); });
            std::erase_if(changed.passageRevisions, [&](const PassageRevision& revision) {
                return removedPassages.contains(revision.segmentID);
            });
            std::erase_if(changed.passageIssues,
                          [&](const PassageIssue& issue) { return removedPassages.contains(issue.segmentID); });
            std::erase_if(changed.termCorrections, [&](const MeetingTermCorrection& correction) {
                return removedPassages.contains(correction.sourceSegmentID);
            });
            std::unordered_set<std::string> tombstoneKeys;
            for (const RecordTombstone& tombstone : changed.tombstones) {
                tombstoneKeys.insert(tombstone.kind + "|" + tombstone.id.text());
            }
            for (const UUID& passage : passageOrder) {
                // insert reports false for a key already present, so a passage that has a
                // tombstone keeps the old one with its time and device and gets no second.
                if (!tombstoneKeys.insert(std::string(RecordTombstone::transcriptSegment) + "|" + passage.text())
                         .second) {
                    continue;
                }
                changed.tombstones.push_back(RecordTombstone{.kind = std::string(RecordTombstone::transcriptSegment),
                                                             .id = passage,
                                                             .deletedAt = now,
                                                             .deletedBy = store_.deviceID()});
            }
            const bool recordsRemoved = eraseWhere(
                changed.transcriptionRecords,
                [&](const TranscriptionRecord& record) { return fromCallSide(record.audioArtifactID, record.source); });
            std::erase_if(changed.speakerAnalyses, [&](const SpeakerAnalysis& analysis) {
                return removedSystem.contains(analysis.audioArtifactID);
            });
            MeetingSpeakers::removeSpeakers(changed, removedSystem);
            std::erase_if(changed.pinnedSegmentIDs,
                          [&](const UUID& pinned) { return removedPassages.contains(pinned); });
            std::erase_if(changed.momentMarkers,
                          [](const MomentMarker& marker) { return marker.source == Source::system; });
            for (EvidenceLink& link : changed.evidenceLinks) {
                // A link orphaned earlier keeps its first time and isn't counted again.
                if (!removedPassages.contains(link.segmentID) || link.orphanedAt) continue;
                link.orphanedAt = now;
                ++report.orphanedConfirmations;
            }
            for (MeetingQuestion& question : changed.questions) {
                for (MeetingAnswerSource& source : question.sources) {
                    // The source stays with its answer and only the quoted words are replaced.
                    if (source.segmentID && removedPassages.contains(*source.segmentID)) {
                        source.excerpt = std::string(removedQuote);
                    }
                }
            }
            // Rendered only after the passages and speakers have been removed, since it reads the
            // changed meeting. If nothing was removed, the generated and edited texts stay
            // untouched.
            if (!removedPassages.empty() || recordsRemoved) {
                changed.generatedTranscript = TranscriptTimeline::render(changed);
                if (changed.transcriptEdits) {
                    changed.transcriptEdits = removingOtherSideLines(*changed.transcriptEdits, labels);
                    report.editedTranscriptNeedsReview = true;
                }
            }
            ConsentRecord record = changed.consent ? *changed.consent : ConsentRecord{};
            // An objection already on record keeps the time at which it was first set.
            if (record.status != ConsentRecord::Status::participantObjected) {
                record.status = ConsentRecord::Status::participantObjected;
                record.statusChangedAt = now;
            }
            // Stamped when this call removed a part, or when parts were removed earlier without a
            // stamp. After a first call removes two parts, a second finds removedIDs empty and the
            // stamp set, so the first time stays. With no removed system part there is no stamp.
            if (!removedSystem.empty() && (!removedIDs.empty() || !record.otherParticipantsRemovedAt)) {
                record.otherParticipantsRemovedAt = now;
            }
            changed.consent = std::move(record);
        },
        MeetingStore::SaveTiming::immediate);
    return report;
}

}  // namespace nolt
