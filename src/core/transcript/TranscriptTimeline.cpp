/*
 * Merges the passages, untimed recordings and pauses of a meeting into one sequence on the meeting
 * clock, given out as positions, copies or text. Both render overloads go through renderEntries,
 * which collects Entry values, sorts them by time and then by a tie-break number, and has
 * appendLine write them. Entries borrow their text and speaker labels instead of copying, so the
 * meeting, the records and the label store must outlive the sort and the writing. Passage order
 * rests on MeetingClock::precedes, both here and in orderedPositions, so the rendered text and the
 * ordered passages agree on what comes first.
 */
#include "core/transcript/TranscriptTimeline.h"

#include "core/text/AudioTimeText.h"
#include "core/model/Meeting.h"
#include "core/text/CaseMapping.h"
#include "core/text/Whitespace.h"
#include "core/transcript/CaptureRunPauses.h"
#include "core/transcript/DurationText.h"
#include "core/transcript/MeetingClock.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <numeric>
#include <unordered_map>

namespace nolt::TranscriptTimeline {

std::string sourceLabel(const AudioArtifact::Source& source) {
    if (source == AudioArtifact::Source::microphone) {
        return "Mic";
    }
    if (source == AudioArtifact::Source::system) {
        return "System audio";
    }
    if (source == AudioArtifact::Source::imported) {
        return "Imported";
    }
    // A source is not limited to the three values above; any other one gets a label made from its
    // own raw text.
    return CaseMapping::capitalizedWords(source.rawValue);
}

namespace {

// One line of the merged transcript before it is written.
struct Entry {
    double seconds = 0;
    // Decides between entries at the same time: record position times 100,000 plus passage
    // position, so passage 5 of record 2 (both counted from 0) gets 200,005.
    std::int64_t order = 0;
    // The speaker label, for passage and record lines.
    const std::string* speaker = nullptr;
    // A view into the meeting's or the record's text; empty for a pause.
    std::string_view text;
    bool hasPassageTiming = true;
    // For a pause line, its place in the meeting's pauses.
    std::optional<std::size_t> pause;
};

// Speaker labels of the lines: a recording's own label when it has one, else the label of
// the line's track, made once per track.
class SpeakerLabels {
public:
    // Entries keep the address of the result, which lies either in the caller's recordingLabel or
    // in bySource_, so both must outlive them. An empty label counts as no label.
    const std::string& of(const std::optional<std::string>& recordingLabel, const AudioArtifact::Source& source) {
        if (recordingLabel && !recordingLabel->empty()) {
            return *recordingLabel;
        }
        auto found = bySource_.find(source.rawValue);
        if (found == bySource_.end()) {
            found = bySource_.emplace(source.rawValue, sourceLabel(source)).first;
        }
        return found->second;
    }

private:
    // Needs a container whose elements stay put on insertion, because labels handed out earlier
    // are still pointed to when another track is added.
    std::map<std::string, std::string, std::less<>> bySource_;
};

void appendLine(std::string& out, const Entry& entry, const std::vector<RecordingPause>& pauses) {
    out += '[';
    out += AudioTimeText::clock(entry.seconds);
    // A pause has no speaker, so this branch must return before the speaker pointer is followed
    // below.
    if (entry.pause) {
        const RecordingPause& pause = pauses[*entry.pause];
        out += " Recording paused ";
        out += DurationText::brief(pause.endSeconds - pause.startSeconds);
        out += ']';
        return;
    }
    out += ' ';
    out += *entry.speaker;
    if (!entry.hasPassageTiming) {
        out += " \u00B7 passage times unavailable";
    }
    out += "] ";
    out += entry.text;
}

// Where a recording transcribed without timed passages stands on the meeting clock.
double recordSeconds(const TranscriptionRecord& record, const Meeting& meeting) {
    if (record.recordedAt && meeting.startedAt) {
        const double seconds = *record.recordedAt - *meeting.startedAt;
        // A recording that began before the meeting is held at 0. A difference that is not finite
        // passes through unchanged and is left to the sort.
        return std::isfinite(seconds) && seconds < 0 ? 0.0 : seconds;
    }
    // Lacking either timestamp, the segment number stands in at 600 seconds apiece: segment 3
    // gives 1800, and a negative segment gives 0.
    return static_cast<double>(std::max<std::int64_t>(record.segment, 0)) * 600.0;
}

std::string renderEntries(const Meeting& meeting, std::span<const TranscriptionRecord> records, bool withPauses) {
    const MeetingClock clock(meeting);
    // Grouping keeps the stored order within each recording. Passages are reached only through
    // `records`, so one whose recording has no record there gets no line.
    std::unordered_map<UUID, std::vector<const TranscriptSegment*>> passages;
    for (const TranscriptSegment& segment : meeting.transcriptSegments) {
        passages[segment.audioArtifactID].push_back(&segment);
    }
    static const std::optional<std::string> kNoLabel;
    std::unordered_map<UUID, const std::optional<std::string>*> recordingLabels;
    for (const AudioArtifact& artifact : meeting.audio) {
        recordingLabels.emplace(artifact.id, &artifact.label);
    }
    SpeakerLabels speakers;

    std::vector<Entry> entries;
    std::size_t textBytes = 0;
    for (std::size_t t = 0; t < records.size(); ++t) {
        const TranscriptionRecord& record = records[t];
        const auto labelled = recordingLabels.find(record.audioArtifactID);
        // Both branches are lvalues of one type, so no temporary is made and the address stored in
        // an Entry leads to the artifact's own label.
        const std::optional<std::string>& label = labelled == recordingLabels.end() ? kNoLabel : *labelled->second;
        const auto own = passages.find(record.audioArtifactID);
        const std::int64_t base = static_cast<std::int64_t>(t) * 100'000;
        // Having passages at all rules out the record's full text, even if each passage turns out
        // blank.
        if (own != passages.end()) {
            for (std::size_t i = 0; i < own->second.size(); ++i) {
                const TranscriptSegment& segment = *own->second[i];
                const std::string_view text = Whitespace::trimmed(segment.text);
                if (!text.empty()) {
                    entries.push_back({clock.seconds(segment),
                                       base + static_cast<std::int64_t>(i),
                                       &speakers.of(label, segment.source),
                                       text,
                                       true,
                                       {}});
                    textBytes += text.size();
                }
            }
        } else if (const std::string_view text = Whitespace::trimmed(record.text); !text.empty()) {
            entries.push_back(
                {recordSeconds(record, meeting), base, &speakers.of(label, record.source), text, false, {}});
            textBytes += text.size();
        }
    }
    const std::vector<RecordingPause> pauses = withPauses ? recordingPauses(meeting) : std::vector<RecordingPause>{};
    for (std::size_t p = 0; p < pauses.size(); ++p) {
        // The largest order value puts a pause after a passage with the same time. The index p
        // refers to `pauses`, which must keep its sequence until the lines are written.
        entries.push_back({pauses[p].startSeconds, std::numeric_limits<std::int64_t>::max(), nullptr, {}, true, p});
    }
    // Order counts only when neither time precedes the other. Pauses all share one order value, so
    // it takes a stable sort to keep those with equal starts in sequence.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (MeetingClock::precedes(a.seconds, b.seconds)) {
            return true;
        }
        return !MeetingClock::precedes(b.seconds, a.seconds) && a.order < b.order;
    });
    std::string out;
    // The 32 bytes per entry allow for brackets, clock and label; longer lines merely make the
    // string grow.
    out.reserve(textBytes + entries.size() * 32);
    for (const Entry& entry : entries) {
        if (!out.empty()) {
            out += '\n';
        }
        appendLine(out, entry, pauses);
    }
    return out;
}

}  // namespace

// Builds a clock for a single passage. Code that walks many should build one MeetingClock and
// reuse it, as renderEntries and orderedPositions do.
double meetingSeconds(const TranscriptSegment& segment, const Meeting& meeting) {
    return MeetingClock(meeting).seconds(segment);
}

std::vector<std::size_t> orderedPositions(const Meeting& meeting) {
    const MeetingClock clock(meeting);
    const std::vector<TranscriptSegment>& segments = meeting.transcriptSegments;
    std::vector<double> times(segments.size());
    std::transform(segments.begin(), segments.end(), times.begin(),
                   [&](const TranscriptSegment& segment) { return clock.seconds(segment); });
    std::vector<std::size_t> order(segments.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Times are worked out once per passage beforehand, not in each comparison. Times of 5, 2 and
    // 5 give the positions 1, 0, 2.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return MeetingClock::precedes(times[a], times[b]); });
    return order;
}

std::vector<TranscriptSegment> orderedSegments(const Meeting& meeting) {
    std::vector<TranscriptSegment> ordered;
    ordered.reserve(meeting.transcriptSegments.size());
    for (const std::size_t index : orderedPositions(meeting)) {
        ordered.push_back(meeting.transcriptSegments[index]);
    }
    return ordered;
}

std::vector<RecordingPause> recordingPauses(const Meeting& meeting) {
    std::vector<RecordingPause> pauses;
    if (!meeting.startedAt) {
        return pauses;
    }
    for (const CaptureRunSummary& run : meeting.captureRuns) {
        const std::optional<CaptureRunPauses::Run> paused = CaptureRunPauses::read(run);
        if (!paused) {
            continue;
        }
        // Ranges count from the run's start, so they are shifted: in a run that begins 120 seconds
        // into the meeting, a pause from 30 to 45 becomes 150 to 165.
        const double offset = paused->startedAt - *meeting.startedAt;
        for (const CaptureRunPauses::Range& range : paused->pausedRanges) {
            if (range.endSeconds - range.startSeconds >= 1) {
                pauses.push_back({offset + range.startSeconds, offset + range.endSeconds});
            }
        }
    }
    // Runs are visited in stored order, which need not be the order of their pauses on the meeting
    // clock.
    std::stable_sort(pauses.begin(), pauses.end(),
                     [](const RecordingPause& a, const RecordingPause& b) { return a.startSeconds < b.startSeconds; });
    return pauses;
}

std::vector<RecordingPause> pauses(double before, double after, const Meeting& meeting) {
    std::vector<RecordingPause> found;
    for (const RecordingPause& pause : recordingPauses(meeting)) {
        // The upper bound comes first in the parameter list. With before 300 and after 60, a pause
        // starting at 60 is found and one at 300 is not, so adjoining windows never share a pause.
        if (after <= pause.startSeconds && pause.startSeconds < before) {
            found.push_back(pause);
        }
    }
    return found;
}

std::string render(const Meeting& meeting) { return renderEntries(meeting, meeting.transcriptionRecords, true); }

std::string render(const Meeting& meeting, std::span<const TranscriptionRecord> records) {
    return renderEntries(meeting, records, false);
}

}  // namespace nolt::TranscriptTimeline
