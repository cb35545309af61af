// The stored meeting projection of a meeting the app's store holds (LibraryMeeting::of), whole
// or in an outline and pieces of passages.
#include "core/storage/LibraryMeeting.h"

#include "core/model/Meeting.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

namespace nolt {

namespace {

// Converts the records in order, one result for each record, so an empty list gives an empty list
// and nothing is filtered here. The caller names To, while From and Convert are deduced. A
// conversion may call this again for a nested list, as those for a question's sources and an
// analysis's turns do.
template <class To, class From, class Convert>
std::vector<To> each(const std::vector<From>& records, Convert&& convert) {
    std::vector<To> converted;
    converted.reserve(records.size());
    std::ranges::transform(records, std::back_inserter(converted), convert);
    return converted;
}

// The conversion of a question hands this to each() for the question's sources. The kind crosses
// as its raw value, as a passage's source does below.
LibraryMeeting::Question::Source sourceOf(const MeetingAnswerSource& source) {
    return {.kind = source.kind.rawValue,
            .title = source.title,
            .excerpt = source.excerpt,
            .segmentID = source.segmentID,
            .meetingSeconds = source.meetingSeconds};
}

// Both the outline and passagesOf build their passages here, so a passage has the same fields
// whichever way it is reached.
LibraryMeeting::Passage passageOf(const TranscriptSegment& segment) {
    return LibraryMeeting::Passage{.id = segment.id,
                                   .audioArtifactID = segment.audioArtifactID,
                                   .source = segment.source.rawValue,
                                   .startSeconds = segment.startSeconds,
                                   .endSeconds = segment.endSeconds,
                                   .text = segment.text};
}

}  // namespace

std::optional<LibraryMeeting> LibraryMeeting::of(const Meeting& meeting) { return projection(meeting, true); }

// Refused on the same conditions as of(). The passages hold just the segments that evidence links
// name; the other fields, the transcript included, are filled as in the whole projection.
std::optional<LibraryMeeting> LibraryMeeting::outlineOf(const Meeting& meeting) { return projection(meeting, false); }

// Unlike projection, this makes no test of the schema version or of unreadable records. A caller
// that pieces a meeting together needs an outline first to learn whether the meeting can be
// projected at all.
std::vector<LibraryMeeting::Passage> LibraryMeeting::passagesOf(const Meeting& meeting, std::size_t first,
                                                                std::size_t count) {
    const std::vector<TranscriptSegment>& segments = meeting.transcriptSegments;
    // Both ends are clamped to the list: of 10 segments, first 8 and count 5 give the range 8 to
    // 10, and first 12 gives 10 to 10, an empty list.
    const std::size_t from = std::min(first, segments.size());
    // The count is compared with what is left instead of being added to first, so a huge count
    // cannot wrap around std::size_t.
    const std::size_t to = from + std::min(count, segments.size() - from);
    std::vector<Passage> passages;
    passages.reserve(to - from);
    std::transform(segments.begin() + static_cast<std::ptrdiff_t>(from),
                   segments.begin() + static_cast<std::ptrdiff_t>(to), std::back_inserter(passages), passageOf);
    return passages;
}

// The whole projection and the outline differ in this one flag, so a field added here reaches
// both.
std::optional<LibraryMeeting> LibraryMeeting::projection(const Meeting& meeting, bool allPassages) {
    // An older document is read through its legacy keys, and a record the store could not read
    // may be one the projection reads: either way the document says more than the meeting.
    if (meeting.schemaVersion < SchemaVersion::current || !meeting.unreadableRecords.empty()) {
        return std::nullopt;
    }
    LibraryMeeting projected;
    projected.id = meeting.id;
    projected.title = meeting.title;
    // When unknownTemplate() has a value, that is the name carried over; the raw value of
    // meetingTemplate() serves otherwise.
    projected.templateName =
        meeting.unknownTemplate() ? *meeting.unknownTemplate() : std::string(meeting.meetingTemplate().rawValue());
    projected.createdAt = meeting.createdAt;
    projected.startedAt = meeting.startedAt;
    projected.endedAt = meeting.endedAt;
    projected.modifiedAt = meeting.modifiedAt;
    projected.roughNotes = meeting.roughNotes;
    projected.enhancedNotes = meeting.enhancedNotes;
    projected.transcript = meeting.transcript();
    projected.transcriptEdited = meeting.transcriptUserEdited();
    if (allPassages) {
        projected.passages = passagesOf(meeting, 0, meeting.transcriptSegments.size());
    } else {
        // Gathering the links first lets one pass over the segments do. Links to S3, S1 and S3
        // again give the passages S1 and S3: each once, in the transcript's order and not the
        // links'. A link whose segment is not in the transcript adds none.
        std::unordered_set<UUID> linked;
        for (const nolt::EvidenceLink& link : meeting.evidenceLinks) {
            linked.insert(link.segmentID);
        }
        for (const TranscriptSegment& segment : meeting.transcriptSegments) {
            if (linked.contains(segment.id)) {
                projected.passages.push_back(passageOf(segment));
            }
        }
    }
    // Recordings that have a removedAt are carried too, so whoever reads the list has to look at
    // that field.
    projected.audio = each<Audio>(meeting.audio, [](const AudioArtifact& audio) {
        return Audio{.id = audio.id,
                     .source = audio.source.rawValue,
                     .relativePath = audio.relativePath,
                     .segment = audio.segment,
                     .recordedAt = audio.recordedAt,
                     .removedAt = audio.removedAt,
                     .label = audio.label};
    });
    // Inside this member function the bare name TranscriptionRecord means the nested, projected
    // type, so the model's type needs the nolt:: prefix. The same holds for the links, analyses
    // and assignments below.
    projected.transcriptionRecords =
        each<TranscriptionRecord>(meeting.transcriptionRecords, [](const nolt::TranscriptionRecord& record) {
            return TranscriptionRecord{
                .audioArtifactID = record.audioArtifactID, .segment = record.segment, .recordedAt = record.recordedAt};
        });
    projected.evidenceLinks = each<EvidenceLink>(meeting.evidenceLinks, [](const nolt::EvidenceLink& link) {
        // Just the presence of a confirmation by the assistant is kept, not its value;
        // EvidenceLink::fromJSON likewise goes by the presence of the key.
        return EvidenceLink{.claimKey = link.claimKey,
                            .segmentID = link.segmentID,
                            .confirmedAt = link.confirmedAt,
                            .orphanedAt = link.orphanedAt,
                            .byAssistant = link.confirmedByAssistant.has_value()};
    });
    projected.attachments = each<Attachment>(meeting.attachments, [](const MeetingAttachment& attachment) {
        return Attachment{.id = attachment.id,
                          .displayName = attachment.displayName,
                          .caption = attachment.caption,
                          .extractedText = attachment.extractedText};
    });
    projected.questions = each<Question>(meeting.questions, [](const MeetingQuestion& question) {
        return Question{.id = question.id,
                        .askedAt = question.askedAt,
                        .question = question.question,
                        .answer = question.answer,
                        .sources = each<Question::Source>(question.sources, sourceOf)};
    });
    projected.speakerAnalyses =
        each<SpeakerAnalysis>(meeting.speakerAnalyses, [](const nolt::SpeakerAnalysis& analysis) {
            return SpeakerAnalysis{.audioArtifactID = analysis.audioArtifactID,
                                   .turns = each<SpeakerAnalysis::Turn>(analysis.turns, [](const SpeakerTurn& turn) {
                                       return SpeakerAnalysis::Turn{.speakerID = turn.speakerID,
                                                                    .startSeconds = turn.startSeconds,
                                                                    .endSeconds = turn.endSeconds};
                                   })};
        });
    projected.speakers = each<Speaker>(meeting.speakers, [](const MeetingSpeaker& speaker) {
        return Speaker{.id = speaker.id, .name = speaker.name, .voices = speaker.voices};
    });
    projected.speakerAssignments =
        each<SpeakerAssignment>(meeting.speakerAssignments, [](const nolt::SpeakerAssignment& assignment) {
            return SpeakerAssignment{.segmentID = assignment.segmentID,
                                     .speakerID = assignment.speakerID,
                                     .assignedAt = assignment.assignedAt};
        });
    // sides() compares this text with "otherDevice", so another spelling here would change its
    // answer.
    projected.captureMode = std::string(meeting.captureMode.text());
    projected.tags = meeting.tags();
    projected.folderID = meeting.folderID ? std::optional<UUID>(*meeting.folderID) : std::nullopt;
    return projected;
}

}  // namespace nolt
