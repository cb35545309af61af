/*
 * Marks the files of runs the meeting already summarises, then replays the capture journal session
 * by session. A stopped run gets its unlisted files added and, if it has none, a summary; an
 * unsummarised run without a stop gets its open files decoded, its timeline corrected and an
 * interruption recorded. Both summaries start from a CaptureHealth filled from the journal, and
 * artifacts join the meeting through registerArtifacts(). The helpers share one Context and write
 * into its meeting and outcome. A summary's identifier comes from the session text, which is how a
 * later call recognises the run.
 */
#include "core/capture/CaptureRecovery.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "core/capture/CaptureHealth.h"
#include "core/capture/CaptureJournal.h"
#include "core/capture/CaptureReceipt.h"
#include "core/capture/CaptureRunSummaries.h"
#include "core/files/SafePath.h"
#include "core/model/CaptureRunSummary.h"

namespace nolt::CaptureRecovery {

namespace {

using Source = AudioArtifact::Source;
using Segment = CaptureTimeline::Segment;
using Kind = CaptureTimeline::Event::Kind;

constexpr std::string_view kCaptureExtension = ".m4a";

// Everything one recovery works with.
struct Context {
    // The reference members let helpers change the meeting and the outcome through a const
    // Context, which must not outlive the recover() call that builds it.
    Meeting& meeting;
    const std::filesystem::path& directory;
    const std::string& deviceID;
    Timestamp now;
    FileSystem& files;
    AudioFileOpener& audio;
    Outcome& outcome;
};

// Two session texts name the same run: equal UUIDs when both are UUIDs, else equal texts.
bool sameSession(std::string_view a, std::string_view b) {
    const std::optional<UUID> first = UUID::parse(a);
    const std::optional<UUID> second = UUID::parse(b);
    if (first && second) return *first == *second;
    return a == b;
}

// The file of a journaled segment, when its path stays inside the meeting folder.
std::optional<std::filesystem::path> fileOf(const Context& context, const Segment& segment) {
    return SafePath::join(context.directory, segment.relativePath);
}

// Seconds the file holds by its reader's length, when it opens with frames and a rate.
std::optional<double> savedLength(const Context& context, const std::filesystem::path& path) {
    std::expected<std::unique_ptr<AudioFileReader>, AudioFileError> reader = context.audio.open(path);
    // Written as a negated comparison so that a NaN rate is rejected too. Only the declared length
    // is used and nothing is decoded: 441000 frames at 44100 Hz give 10 s.
    if (!reader || (*reader)->length() < 1 || !((*reader)->sampleRate() > 0)) return std::nullopt;
    return static_cast<double>((*reader)->length()) / (*reader)->sampleRate();
}

AudioArtifact artifactFor(const Context& context, const CaptureJournal::Replay& replay, const Segment& segment,
                          std::optional<double> durationSeconds) {
    const auto opening = replay.openings.find(segment.relativePath);
    std::optional<Timestamp> recordedAt;
    std::optional<double> uptime;
    if (opening != replay.openings.end()) {
        recordedAt = opening->second.recordedAt;
        uptime = opening->second.hostUptimeSeconds;
    }
    // Without an opening time, the run's start plus the segment's offset stands in: a run begun at
    // 10:00:00 and a segment at 90 s give 10:01:30. The uptime is not estimated, so the clock
    // anchor may lack it, and with no time at all there is no anchor.
    if (!recordedAt && replay.startedAt) recordedAt = *replay.startedAt + segment.startSeconds;
    AudioArtifact artifact;
    artifact.source = segment.source;
    artifact.relativePath = segment.relativePath;
    artifact.segment = segment.index;
    artifact.recordedAt = recordedAt;
    artifact.durationSeconds = durationSeconds;
    artifact.capturedByDeviceID = replay.deviceID.value_or(context.deviceID);
    if (recordedAt)
        artifact.clockAnchor = AudioArtifact::ClockAnchor{.wallClock = *recordedAt, .hostUptimeSeconds = uptime};
    return artifact;
}

// The run's buffer counts, drops and clock restarts as its journal tells them, and its timeline.
void fillFromJournal(CaptureHealth& health, const CaptureJournal::Replay& replay, const CaptureTimeline& timeline) {
    // A source the journal counted nothing for has 0 buffers, which
    // CaptureRunSummaries::concerns() reports as audio that did not arrive.
    const auto buffersOf = [&](const Source& source) {
        const auto found = replay.buffers.find(source.rawValue);
        return found == replay.buffers.end() ? std::int64_t(0) : found->second;
    };
    health.microphoneBuffers = buffersOf(Source::microphone);
    health.systemBuffers = buffersOf(Source::system);
    // Adds onto the counts already in health, so call this once on a freshly made one. A drop
    // event without a count adds 0.
    for (const CaptureTimeline::Event& event : timeline.events) {
        if (event.kind == Kind::droppedBuffers) health.droppedBuffers += event.count.value_or(0);
        if (event.kind == Kind::clockRestart) ++health.clockRestarts;
    }
    health.timeline = timeline;
}

// A run that stopped: saved files the meeting is missing get listed, and a run the meeting has
// no summary of (the app ended between the stop and the save that records it) gets one from
// the journal and the files still there. A run whose files are all gone, as a discarded one's
// are, gets no summary.
void recoverStoppedSession(const Context& context, const CaptureJournal::Replay& replay, bool summarised) {
    std::set<std::string, std::less<>> listed;
    for (const AudioArtifact& artifact : context.meeting.audio) listed.insert(artifact.relativePath);
    // `saved` holds the run's readable files, `missing` those among them the meeting does not list
    // yet. The summary takes the first, so that its file counts cover the whole run.
    std::vector<AudioArtifact> saved;
    std::vector<AudioArtifact> missing;
    for (const Segment& segment : replay.timeline.segments) {
        if (segment.saved != true) continue;
        const std::optional<std::filesystem::path> path = fileOf(context, segment);
        if (!path) continue;
        const std::optional<double> seconds = savedLength(context, *path);
        if (!seconds) continue;
        saved.push_back(artifactFor(context, replay, segment, seconds));
        // insert() also remembers the path, so a path journaled twice becomes missing only once.
        if (listed.insert(segment.relativePath).second) missing.push_back(saved.back());
    }
    if (!summarised && !saved.empty()) {
        const Timestamp start = replay.startedAt.value_or(context.meeting.startedAt.value_or(context.now));
        const Timestamp end = start + std::max(replay.timeline.sessionSeconds, replay.lastEntrySeconds);
        CaptureHealth health{.startedAt = start};
        health.sessionID = replay.session;
        fillFromJournal(health, replay, replay.timeline);
        // fillFromJournal() sets no levels, so this uses the overload that can measure them from
        // the files.
        context.meeting.captureRuns.push_back(
            CaptureRunSummaries::summary(health, saved, context.directory, end, context.audio));
        if (!context.meeting.startedAt) context.meeting.startedAt = start;
        // An end already stored is kept, except while the meeting still counts as recording; the
        // state itself is left as it is.
        if (!context.meeting.endedAt || context.meeting.state == Meeting::State::recording)
            context.meeting.endedAt = end;
        context.outcome.changed = true;
    }
    // A summary added alone sets `changed` but produces no message.
    if (missing.empty()) return;
    registerArtifacts(missing, context.meeting);
    context.outcome.changed = true;
    const std::size_t count = missing.size();
    context.outcome.messages.push_back(
        fmt::format("Nolt listed {} saved recording{} that the meeting was missing. Review or retry transcription.",
                    count, count == 1 ? "" : "s"));
}

void recoverInterruptedSession(const Context& context, const CaptureJournal::Replay& replay,
                               const std::vector<std::string>& runFiles) {
    CaptureTimeline timeline = replay.timeline;
    std::map<Source, double> peaks;
    std::vector<std::string> undecodable;
    std::vector<AudioArtifact> artifacts;

    for (Segment& segment : timeline.segments) {
        const std::optional<std::filesystem::path> path = fileOf(context, segment);
        if (!path) {
            // A path that would leave the meeting folder names no recording of this meeting.
            segment.saved = false;
            continue;
        }
        // No verdict means the journal ended before the segment was closed, so only decoding tells
        // what survived. A segment marked saved just has its length checked; one marked unsaved
        // stays so.
        if (!segment.saved) {
            if (std::optional<Decoded> decoded = decode(context.audio, *path)) {
                const double end = segment.startSeconds + decoded->seconds;
                // The journaled end may lag behind the file or run past it. Audio beyond it counts
                // as received, and the total is capped at what decodes: start 0, end 60, received
                // 58 and 63 s decoded give 58 + 3 = 61 s; with 50 s decoded nothing is added and
                // the cap gives 50 s. This reads the old end, so it must run before endSeconds
                // changes.
                segment.receivedSeconds = std::max(
                    0.0, std::min(segment.receivedSeconds + std::max(0.0, end - segment.endSeconds), decoded->seconds));
                segment.endSeconds = end;
                segment.saved = true;
                segment.savedSeconds = decoded->seconds;
                if (decoded->peak) peaks[segment.source] = std::max(peaks[segment.source], *decoded->peak);
            } else {
                segment.saved = false;
                undecodable.push_back(segment.relativePath);
            }
        } else if (*segment.saved) {
            if (std::optional<double> seconds = savedLength(context, *path)) {
                segment.savedSeconds = seconds;
            } else {
                segment.saved = false;
                undecodable.push_back(segment.relativePath);
            }
        }
        if (segment.saved == true) artifacts.push_back(artifactFor(context, replay, segment, segment.savedSeconds));
    }

    std::vector<std::string> unlisted;
    // Files named after this run that no segment mentions are decoded only to find those that
    // fail, which join the undecodable list. Sorting keeps their order there independent of the
    // folder listing.
    for (const std::string& name : runFiles) {
        const bool journaled = std::any_of(timeline.segments.begin(), timeline.segments.end(),
                                           [&](const Segment& segment) { return segment.relativePath == name; });
        if (!journaled) unlisted.push_back(name);
    }
    std::sort(unlisted.begin(), unlisted.end());
    for (const std::string& name : unlisted) {
        if (!decode(context.audio, context.directory / name)) undecodable.push_back(name);
    }

    // The quit time is the latest sign of recording: the last journal entry or the end of a saved
    // segment, whichever is later. With a last entry at 120 s and a file reaching 123.4 s it is
    // 123.4 s. Ends of lost segments do not count.
    double length = replay.lastEntrySeconds;
    for (const Segment& segment : timeline.segments) {
        if (segment.saved == true) length = std::max(length, segment.endSeconds);
    }
    timeline.sessionSeconds = length;

    for (const Source& source : {Source::microphone, Source::system}) {
        const bool noted = std::any_of(timeline.events.begin(), timeline.events.end(), [&](const auto& event) {
            return event.kind == Kind::missing && event.source == source;
        });
        // A source without segments is noted as missing for the whole run, unless a missing event
        // already names it; this needs the length settled above.
        if (timeline.segmentsFor(source).empty() && !noted) {
            timeline.events.push_back(CaptureTimeline::Event{
                .kind = Kind::missing, .source = source, .startSeconds = 0, .endSeconds = length});
        }
    }

    CaptureTimeline::SecondsBySource recovered;
    for (const Source& source : {Source::microphone, Source::system})
        recovered[source.rawValue] = timeline.recordedSeconds(source);
    // Must be set before fillFromJournal() copies the timeline into health, or the summary would
    // lack the interruption.
    timeline.interruption = CaptureTimeline::Interruption{.lastHeartbeatSeconds = replay.lastHeartbeatSeconds,
                                                          .quitAtSeconds = length,
                                                          .recoveredSeconds = std::move(recovered),
                                                          .undecodableSegments = undecodable,
                                                          .recoveredAt = context.now};

    const Timestamp start = replay.startedAt.value_or(context.meeting.startedAt.value_or(context.now));
    const Timestamp end = start + length;
    CaptureHealth health{.startedAt = start};
    health.sessionID = replay.session;
    fillFromJournal(health, replay, timeline);
    // Levels come from the decoding above, as the summary overload used below reads no files.
    if (auto peak = peaks.find(Source::microphone); peak != peaks.end()) health.maxMicrophoneLevel = peak->second;
    if (auto peak = peaks.find(Source::system); peak != peaks.end()) health.maxSystemLevel = peak->second;

    const CaptureRunSummary summary = CaptureRunSummaries::summary(health, artifacts, end);
    context.meeting.captureRuns.push_back(summary);
    registerArtifacts(artifacts, context.meeting);
    if (!context.meeting.startedAt) context.meeting.startedAt = start;
    if (!context.meeting.endedAt || context.meeting.state == Meeting::State::recording) context.meeting.endedAt = end;

    context.outcome.changed = true;
    const CaptureReceipt receipt(summary, MeetingCaptureMode::thisComputer);
    std::string message = CaptureReceipt::interruptionSummary(timeline).value_or("");
    if (receipt.nextStep) message += (message.empty() ? "" : " ") + *receipt.nextStep;
    context.outcome.messages.push_back(std::move(message));
    if (!undecodable.empty()) {
        context.outcome.messages.push_back(
            CaptureReceipt::undecodableNote(static_cast<std::int64_t>(undecodable.size())));
    }
}

}  // namespace

std::optional<std::string> sessionID(std::string_view filename) {
    if (!filename.ends_with(kCaptureExtension)) return std::nullopt;
    filename.remove_suffix(kCaptureExtension.size());
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t dash = filename.find('-');
        parts.push_back(filename.substr(0, dash));
        if (dash == std::string_view::npos) break;
        filename.remove_prefix(dash + 1);
    }
    if (parts.size() < 3) return std::nullopt;
    const std::string_view number = parts.back();
    // The empty test is needed because all_of() is true for an empty range, which would let a name
    // ending in a dash through.
    if (number.empty() || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::string session;
    for (std::size_t index = 1; index + 1 < parts.size(); ++index) {
        if (index > 1) session += '-';
        session += parts[index];
    }
    return session;
}

void registerArtifacts(const std::vector<AudioArtifact>& artifacts, Meeting& meeting) {
    std::set<std::string, std::less<>> listed;
    for (const AudioArtifact& artifact : meeting.audio) listed.insert(artifact.relativePath);
    for (const AudioArtifact& artifact : artifacts) {
        if (listed.insert(artifact.relativePath).second) meeting.audio.push_back(artifact);
    }
}

Outcome recover(Meeting& meeting, const std::filesystem::path& directory, const std::string& deviceID, Timestamp now,
                FileSystem& files, AudioFileOpener& audio, const std::vector<std::string>* listed) {
    Outcome outcome;
    const Context context{meeting, directory, deviceID, now, files, audio, outcome};
    std::set<UUID> known;
    for (const CaptureRunSummary& run : meeting.captureRuns) known.insert(run.id);
    const auto isKnown = [&](std::string_view session) {
        // Maps the text the same way as when a summary is made, so a run recovered once is
        // recognised on the next call.
        return known.contains(CaptureRunSummary::identifierOf(session));
    };

    std::vector<std::string> own;
    if (!listed) own = files.listFolder(directory, HiddenEntries::include).value_or(std::vector<std::string>());
    const std::vector<std::string>& names = listed ? *listed : own;
    // Done before the early returns below, so these names are reported even when there is no
    // journal to replay.
    if (!known.empty()) {
        for (const std::string& name : names) {
            if (std::optional<std::string> session = sessionID(name); session && isKnown(*session)) {
                outcome.handledPaths.insert(name);
            }
        }
    }

    const std::filesystem::path journal = CaptureJournal::url(directory);
    // A listing from the caller must be sorted, as the binary search relies on it.
    const bool journaled =
        listed ? std::ranges::binary_search(names, journal.filename().string()) : files.exists(journal);
    if (!journaled) return outcome;
    // For a meeting no longer recording, a journal that ends in a stop needs no replay, and its
    // last entry alone tells so. While the meeting still counts as recording, even a stopped run
    // may lack its summary, so the replay goes ahead.
    if (meeting.state != Meeting::State::recording) {
        const std::optional<CaptureJournalEntry> last = CaptureJournal::lastEntry(files, journal);
        if (last && last->kind == CaptureJournalEntry::Kind::sessionStop) return outcome;
    }

    const std::vector<CaptureJournalEntry> entries = CaptureJournal::read(files, journal);
    for (const std::string& session : CaptureJournal::sessions(entries)) {
        const std::optional<CaptureJournal::Replay> replay = CaptureJournal::replay(entries, session);
        if (!replay) continue;
        std::vector<std::string> runFiles;
        for (const std::string& name : names) {
            const std::optional<std::string> fileSession = sessionID(name);
            if (fileSession && sameSession(*fileSession, session)) runFiles.push_back(name);
        }
        for (const Segment& segment : replay->timeline.segments) {
            if (fileOf(context, segment)) outcome.handledPaths.insert(segment.relativePath);
        }
        outcome.handledPaths.insert(runFiles.begin(), runFiles.end());
        // A stopped run is visited even when summarised, since some of its files may still be
        // unlisted. An interrupted one with a summary only has its names marked as handled, so
        // nothing is recovered or announced twice.
        if (replay->stopped) {
            recoverStoppedSession(context, *replay, isKnown(session));
        } else if (!isKnown(session)) {
            recoverInterruptedSession(context, *replay, runFiles);
        }
    }
    return outcome;
}

}  // namespace nolt::CaptureRecovery
