// Finishing of closed segments in the background, and the writer's type-level operations on
// segment files.
#include <sys/resource.h>
#include <unistd.h>

#include <future>

#include "segments/ADTSSegmentWriter.h"

namespace nolt {

namespace {

// Finishing is background work: the same lowered priority as the journal's queue.
void lowerPriority() {
    constexpr int kUtilityNice = 10;
    // On Linux a thread ID given with PRIO_PROCESS changes that thread alone, so the rest of the
    // process keeps its priority.
    const id_t self = static_cast<id_t>(gettid());
    // A higher nice value means a lower priority. A thread already at 10 or above is left as it
    // is, since lowering the value can need a privilege.
    if (getpriority(PRIO_PROCESS, self) < kUtilityNice) setpriority(PRIO_PROCESS, self, kUtilityNice);
}

}  // namespace

// Runs on a thread of its own and works from the Closing it is given, without touching the writer,
// which may be filling the next segment meanwhile. It measures the file, converts it if asked,
// journals the outcome and returns once the report is done.
ClosedSegment ADTSSegmentWriter::complete(Closing closing) {
    lowerPriority();
    const SegmentFiles segments(closing.environment.files, closing.environment.audio);
    AudioArtifact artifact = closing.artifact;
    bool saved = false;
    bool converted = false;
    const double contentSeconds = static_cast<double>(closing.frames) / sampleRate;
    if (closing.frames >= 1) {
        const std::optional<double> measured = segments.duration(closing.aac);
        // The measurement decides whether the segment counts as saved; the duration recorded for
        // the ".aac" comes from the frames written.
        if (measured && *measured > 0) {
            artifact.durationSeconds = contentSeconds;
            artifact.byteCount = segments.fileSize(closing.aac);
            if (closing.converts) {
                // If the conversion fails, the artifact still describes the ".aac" and the segment
                // is still saved.
                if (std::optional<std::filesystem::path> m4a = segments.convertToM4A(
                        closing.aac, closing.frames, closing.primingFrames, SegmentFiles::Source::keep)) {
                    artifact.relativePath = m4a->filename().string();
                    artifact.durationSeconds = segments.duration(*m4a).value_or(contentSeconds);
                    artifact.byteCount = segments.fileSize(*m4a);
                    converted = true;
                }
            }
            saved = true;
        }
    }
    // An unsaved segment reports 0 salvaged seconds; a saved one leaves the field empty.
    const ClosedSegment result{
        .artifact = artifact, .saved = saved, .salvagedSeconds = saved ? std::nullopt : std::optional(0.0)};
    // The ".aac" of a converted segment goes once the line naming its ".m4a" is durable.
    std::promise<void> reported;
    // Holds the promise by reference and a pointer to the file system, so complete() must not
    // return before this has run; the wait below ensures that.
    auto done = [result, notify = closing.notify, silenced = closing.silenced, aac = closing.aac, converted,
                 files = &closing.environment.files, &reported] {
        if (converted) (void)files->removeFile(aac);
        // The flag is read at the moment of reporting, so a discard() made while the segment was
        // being finished still suppresses the call.
        if (notify && !(silenced && silenced->load())) notify(result);
        reported.set_value();
    };
    // Journal times count from the start of the session: for a session begun at 100 and a segment
    // begun at 160 with 30 seconds received, the segment runs from 60 to 90 and the entry's t is
    // 90.
    if (closing.journal && closing.startedAt) {
        const double since = *closing.startedAt - closing.sessionStartedAt;
        closing.journal->append(
            CaptureJournalEntry{
                .kind = CaptureJournalEntry::Kind::segmentClose,
                .session = closing.session,
                .t = since + closing.seconds,
                .wallClock = closing.environment.clock.now(),
                .segment = CaptureTimeline::Segment{.source = artifact.source,
                                                    .index = artifact.segment,
                                                    .relativePath = artifact.relativePath,
                                                    .startSeconds = since,
                                                    .endSeconds = since + closing.seconds,
                                                    .receivedSeconds = closing.seconds,
                                                    .sampleRate = sampleRate,
                                                    .saved = saved,
                                                    .savedSeconds = saved ? artifact.durationSeconds : std::nullopt},
                .path = closing.aac.filename().string(),
                .saved = saved},
            true, true, {}, std::move(done));
    } else {
        // Without a journal the report runs here at once, and the wait below finds the promise
        // already set.
        done();
    }
    // The segment counts as finished once it has been journaled and reported.
    reported.get_future().wait();
    return result;
}

std::int64_t ADTSSegmentWriter::encoderPrimingFrames() { return AACAudioFile::encoderPrimingFrames(); }

std::optional<double> ADTSSegmentWriter::duration(const Environment& environment, const std::filesystem::path& path) {
    return SegmentFiles(environment.files, environment.audio).duration(path);
}

}  // namespace nolt
