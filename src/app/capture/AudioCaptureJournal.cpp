// What a run writes into its capture journal, and when: the start line, each segment as it
// opens and closes, each timeline event, a heartbeat every five seconds with the progress of
// the open segments, and the stop line. Everything here runs on the capture queue.
#include "app/capture/AudioCapture.h"

#include <algorithm>

#include "core/base/MutexLock.h"
#include "segments/AACAudioFile.h"

namespace nolt {
namespace {

// Picks the events whose line asks for a sync at once: failures, and the edges of a pause. Other
// kinds are appended without asking for one.
bool syncedEvent(CaptureTimeline::Event::Kind kind) {
    using Kind = CaptureTimeline::Event::Kind;
    return kind == Kind::writeFailure || kind == Kind::streamError || kind == Kind::paused || kind == Kind::resumed;
}

}  // namespace

CaptureJournalEntry AudioCapture::entry(CaptureJournalEntry::Kind kind, double t) const {
    CaptureJournalEntry line;
    line.kind = kind;
    line.session = sessionID_;
    line.t = t;
    // Derived from the run's start, not read from the clock again, so both times in a line agree:
    // a start of 1000 and t of 12.5 give 1012.5.
    line.wallClock = health_.startedAt + t;
    return line;
}

CaptureJournalEntry::CountsBySource AudioCapture::bufferCounts() const {
    return {{"microphone", health_.microphoneBuffers}, {"system", health_.systemBuffers}};
}

void AudioCapture::beginJournal() {
    // Both start() and the first buffer may call this; the second call must not replace a journal
    // in use.
    if (journal_) return;
    journal_ = std::make_shared<CaptureJournal>(environment_.files, environment_.clock, options_.directory);
    // These lists mirror what the current journal holds. Entries left from another one would make
    // journalChanges() skip lines.
    journaledSegments_.clear();
    journaledEvents_.clear();
    closedPositions_.clear();
    lastHeartbeat_ = 0;
    // Never below zero, even if the clock was set back since the start.
    CaptureJournalEntry line = entry(CaptureJournalEntry::Kind::sessionStart, std::max(0.0, elapsed()));
    if (options_.meetingID) line.meetingID = options_.meetingID->text();
    line.deviceID = options_.deviceID;
    line.appVersion = options_.appVersion;
    // Both names are written whatever the plan says; this line comes before it is known which
    // sources will run.
    line.sources = std::vector<std::string>{"microphone", "system"};
    line.format = std::string(journalFormat);
    line.fragmentSeconds = AACAudioFile::kFragmentSeconds;
    journal_->append(std::move(line), true, true);
}

void AudioCapture::journalEvent(const CaptureTimeline::Event& event, std::size_t position, double t) {
    CaptureJournalEntry line = entry(CaptureJournalEntry::Kind::event, t);
    // The event's index in the timeline. An event that changes later is written again under the
    // same position.
    line.position = static_cast<std::int64_t>(position);
    line.event = event;
    journal_->append(std::move(line), syncedEvent(event.kind));
}

// Writes the difference between the timeline and the copies of what was already journaled. New
// segments and events go out on each call; changes to known ones wait for a heartbeat, so the call
// made for every buffer stays small. This relies on the timeline adding entries only at the end.
void AudioCapture::journalChanges(double at, bool heartbeat) {
    if (!journal_) return;
    const CaptureTimeline& timeline = timeline_.timeline();
    // With two segments journaled and three in the timeline, only position 2 is written.
    while (journaledSegments_.size() < timeline.segments.size()) {
        const std::size_t position = journaledSegments_.size();
        const CaptureTimeline::Segment& segment = timeline.segments[position];
        CaptureJournalEntry line = entry(CaptureJournalEntry::Kind::segmentOpen, at);
        line.position = static_cast<std::int64_t>(position);
        line.segment = segment;
        line.path = segment.relativePath;
        // A segment whose file has no noted start is journaled without these two times.
        if (auto start = segmentStarts_.find(segment.relativePath); start != segmentStarts_.end()) {
            line.recordedAt = start->second.first;
            line.hostUptimeSeconds = start->second.second;
        }
        journal_->append(std::move(line));
        journaledSegments_.push_back(segment);
    }
    while (journaledEvents_.size() < timeline.events.size()) {
        const std::size_t position = journaledEvents_.size();
        journalEvent(timeline.events[position], position, at);
        journaledEvents_.push_back(timeline.events[position]);
    }
    // The millisecond of slack lets a timer that fires slightly early count: with a five-second
    // interval, 4.9995 seconds since the last heartbeat is enough.
    if (!heartbeat && at - lastHeartbeat_ < CaptureJournal::heartbeatSeconds - 0.001) return;

    // A forced heartbeat also restarts the interval.
    lastHeartbeat_ = at;
    for (std::size_t position = 0; position < journaledEvents_.size(); ++position) {
        // The loop above has made both lists equally long, so the same index is valid in each.
        if (journaledEvents_[position] == timeline.events[position]) continue;
        journalEvent(timeline.events[position], position, at);
        journaledEvents_[position] = timeline.events[position];
    }
    std::vector<CaptureJournalEntry::SegmentProgress> progress;
    CaptureJournalEntry::SecondsBySource received;
    for (std::size_t position = 0; position < timeline.segments.size(); ++position) {
        const CaptureTimeline::Segment& segment = timeline.segments[position];
        // Totals include closed segments, while progress lists only open ones that moved. With 600
        // seconds in a closed segment and 12 in an open one of the same source, received says 612
        // and progress holds just the second.
        received[segment.source.rawValue] += segment.receivedSeconds;
        if (closedPositions_.contains(position)) continue;
        CaptureTimeline::Segment& copy = journaledSegments_[position];
        if (copy.endSeconds == segment.endSeconds && copy.receivedSeconds == segment.receivedSeconds) continue;
        progress.push_back({static_cast<std::int64_t>(position), segment.endSeconds, segment.receivedSeconds});
        // Remembering the reported values keeps an unchanged segment out of the next heartbeat.
        copy.endSeconds = segment.endSeconds;
        copy.receivedSeconds = segment.receivedSeconds;
    }
    CaptureJournalEntry line = entry(CaptureJournalEntry::Kind::heartbeat, at);
    if (!progress.empty()) line.progress = std::move(progress);
    line.received = std::move(received);
    line.buffers = bufferCounts();
    std::vector<std::filesystem::path> open;
    for (const auto& [source, writer] : writers_)
        if (std::optional<std::filesystem::path> url = writer->currentURL()) open.push_back(*url);
    journal_->append(std::move(line), true, false, std::move(open));
}

void AudioCapture::journalSegmentClose(const ClosedSegment& closed) {
    const std::string& path = closed.artifact.relativePath;
    // The report can come from the writer's callback and again from stop(); the first one to
    // insert the path wins.
    if (!closedPaths_.insert(path).second) return;
    // Kept for finishTimeline(), which runs after the closing reports.
    if (closed.saved && closed.salvagedSeconds) salvagedSeconds_[path] = *closed.salvagedSeconds;

    std::shared_ptr<SegmentSavedHandler> handler;
    if (closed.saved) {
        // The lock covers only the copy of the pointer. The handler is called without it, so it
        // may itself call setSegmentSavedHandler().
        MutexLock lock(callbackLock_);
        handler = segmentSavedHandler_;
    }
    auto tell = [handler, artifact = closed.artifact] {
        if (handler) (*handler)(artifact);
    };
    // With no closing line to wait for, the handler is told at once.
    if (!journal_) {
        tell();
        return;
    }

    CaptureJournalEntry line = entry(CaptureJournalEntry::Kind::segmentClose, elapsed());
    line.path = path;
    line.saved = closed.saved;
    line.salvagedSeconds = closed.salvagedSeconds;
    const auto& segments = timeline_.timeline().segments;
    // Searches from the newest segment back. The decrement inside the test keeps the unsigned
    // index from wrapping: three segments give 2, 1, 0. If no segment has the path, the line is
    // still written, without position or segment.
    for (std::size_t position = segments.size(); position-- > 0;) {
        if (segments[position].relativePath != path) continue;
        // A copy, because the timeline itself learns what was saved only when it is finished.
        CaptureTimeline::Segment copy = segments[position];
        copy.saved = closed.saved;
        if (closed.saved && closed.salvagedSeconds) copy.truncate(*closed.salvagedSeconds);
        line.position = static_cast<std::int64_t>(position);
        line.segment = copy;
        // Keeps later heartbeats from reporting progress for this segment.
        closedPositions_.insert(position);
        // Storing the closed form lets finishJournal() skip the segment if the finished timeline
        // agrees with it.
        if (position < journaledSegments_.size()) journaledSegments_[position] = copy;
        break;
    }
    // The notice goes along with the line, so the handler hears of a segment only after its
    // closing line is durable.
    journal_->append(std::move(line), true, true, {}, std::move(tell));
}

void AudioCapture::finishJournal() {
    if (!journal_) return;
    // This is the finished timeline that finishTimeline() stored, so that call must come first.
    const CaptureTimeline& timeline = health_.timeline;
    const double t = timeline.sessionSeconds;
    for (std::size_t position = 0; position < timeline.events.size(); ++position) {
        // Writes events that finishing added or changed; those already journaled in the same form
        // are skipped.
        if (position < journaledEvents_.size() && journaledEvents_[position] == timeline.events[position]) continue;
        journalEvent(timeline.events[position], position, t);
    }
    for (std::size_t position = 0; position < timeline.segments.size(); ++position) {
        const CaptureTimeline::Segment& segment = timeline.segments[position];
        // A segment gets a further closing line here only if its final form differs from the last
        // one journaled, for example when no writer reported it closed.
        if (position < journaledSegments_.size() && journaledSegments_[position] == segment) continue;
        CaptureJournalEntry line = entry(CaptureJournalEntry::Kind::segmentClose, t);
        line.position = static_cast<std::int64_t>(position);
        line.segment = segment;
        line.path = segment.relativePath;
        line.saved = segment.saved;
        journal_->append(std::move(line));
    }
    CaptureJournalEntry stop = entry(CaptureJournalEntry::Kind::sessionStop, t);
    stop.buffers = bufferCounts();
    journal_->append(std::move(stop));
    journal_->close();
    // With the pointer gone, a late sourceFailed() still updates the health but writes no line
    // after the stop line.
    journal_.reset();
}

void AudioCapture::flushJournal() {
    if (journal_) journal_->flush();
}

}  // namespace nolt
