/*
 * Turns the counters, levels and timeline of a capture run into a summary, and a summary into
 * warnings. The shorter summary() copies what CaptureHealth holds and counts files; the longer one
 * calls it, then replaces levels and timeline with values checked against the saved files through
 * verifiedPeak() and verified(). concerns() reads only the finished summary, and needsReview() is
 * true exactly when it yields a text, so a new warning there also changes which runs need review.
 */
#include "core/capture/CaptureRunSummaries.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/capture/CaptureReceipt.h"
#include "core/capture/RecordedAudioLevel.h"
#include "core/files/SafePath.h"

namespace nolt::CaptureRunSummaries {

namespace {

using Source = AudioArtifact::Source;

std::int64_t filesOf(const std::vector<AudioArtifact>& artifacts, const Source& source) {
    return std::count_if(artifacts.begin(), artifacts.end(),
                         [&](const AudioArtifact& artifact) { return artifact.source == source; });
}

// The live peak when it is audible; otherwise the loudest level measured from the source's
// saved files, when any measures.
std::optional<double> verifiedPeak(std::optional<double> live, const Source& source,
                                   const std::vector<AudioArtifact>& artifacts, const std::filesystem::path& directory,
                                   AudioFileOpener& audio) {
    // An audible live level spares opening the files. Below 0.002 or absent, the files decide:
    // live 0.001 with files at 0.03 and 0.05 gives 0.05, and a measured level wins even when it is
    // lower than the live one.
    if (live && *live >= CaptureReceipt::quietLevel) return live;
    std::optional<double> measured;
    for (const AudioArtifact& artifact : artifacts) {
        if (artifact.source != source) continue;
        const std::optional<std::filesystem::path> path = SafePath::join(directory, artifact.relativePath);
        if (!path) continue;
        std::expected<std::optional<double>, AudioFileError> level = RecordedAudioLevel::measure(audio, *path);
        // A file that cannot be measured is passed over, so one bad file does not hide the levels
        // of the others.
        if (!level || !*level) continue;
        measured = std::max(measured.value_or(**level), **level);
    }
    // With nothing measured the live level stands, whether quiet or absent.
    return measured ? measured : live;
}

UUID runIdentifier(const std::optional<std::string>& session) {
    // The same session text gives the same identifier, which recovery relies on to recognise a
    // run; without a session each call gives a new one.
    return session ? CaptureRunSummary::identifierOf(*session) : UUID::random();
}

std::string plural(std::int64_t count, std::string_view word) {
    return fmt::format("{} {}{}", count, word, count == 1 ? "" : "s");
}

}  // namespace

CaptureRunSummary summary(const CaptureHealth& health, const std::vector<AudioArtifact>& artifacts, Timestamp endedAt) {
    CaptureRunSummary run;
    run.id = runIdentifier(health.sessionID);
    run.startedAt = health.startedAt;
    run.endedAt = endedAt;
    run.microphoneBuffers = health.microphoneBuffers;
    run.systemBuffers = health.systemBuffers;
    run.microphoneFiles = filesOf(artifacts, Source::microphone);
    run.systemFiles = filesOf(artifacts, Source::system);
    run.droppedBuffers = health.droppedBuffers;
    run.clockRestarts = health.clockRestarts;
    run.streamError = health.streamError;
    run.microphonePeak = health.maxMicrophoneLevel;
    run.systemPeak = health.maxSystemLevel;
    run.timeline = health.timeline;
    run.systemAudioEngine = health.systemAudioEngine;
    run.systemAudioFallback = health.systemAudioFallback;
    run.echoReduction = health.echoReduction;
    // Stored as true or left out, not as false.
    run.microphoneOnly = health.microphoneOnly ? std::optional(true) : std::nullopt;
    return run;
}

CaptureRunSummary summary(const CaptureHealth& health, const std::vector<AudioArtifact>& artifacts,
                          const std::optional<std::filesystem::path>& directory, Timestamp endedAt,
                          AudioFileOpener& audio) {
    CaptureRunSummary run = summary(health, artifacts, endedAt);
    // Without a folder the files cannot be found, so the live levels and timeline stay unchecked.
    if (!directory) return run;
    run.microphonePeak = verifiedPeak(health.maxMicrophoneLevel, Source::microphone, artifacts, *directory, audio);
    run.systemPeak = verifiedPeak(health.maxSystemLevel, Source::system, artifacts, *directory, audio);
    run.timeline = verified(health.timeline, *directory, audio);
    return run;
}

CaptureTimeline verified(const CaptureTimeline& timeline, const std::filesystem::path& directory,
                         AudioFileOpener& audio) {
    CaptureTimeline checked = timeline;
    for (CaptureTimeline::Segment& segment : checked.segments) {
        if (segment.saved != true) continue;
        const std::optional<std::filesystem::path> path = SafePath::join(directory, segment.relativePath);
        // A path outside the folder is turned into an open error, so both failures clear the flag
        // below.
        std::expected<std::unique_ptr<AudioFileReader>, AudioFileError> reader =
            path ? audio.open(*path) : std::unexpected(AudioFileError{});
        if (reader && (*reader)->sampleRate() > 0) {
            segment.savedSeconds = static_cast<double>((*reader)->length()) / (*reader)->sampleRate();
        } else {
            segment.saved = false;
        }
    }
    return checked;
}

std::vector<std::string> concerns(const CaptureRunSummary& run) {
    std::vector<std::string> texts;
    if (run.streamError) texts.push_back("Capture stopped unexpectedly: " + *run.streamError);
    if (run.droppedBuffers >= 1) texts.push_back(plural(run.droppedBuffers, "audio buffer") + " could not be saved.");
    if (run.clockRestarts && *run.clockRestarts >= 1) {
        texts.push_back("Audio timing restarted " + plural(*run.clockRestarts, "time") +
                        ". Nolt saved separate segments; review the recording for a possible gap.");
    }
    // Follows the audio from arrival to file to level and reports only the first break, so a track
    // with no buffers is not also called unfinished or quiet. The missing-level test must come
    // before the comparison that dereferences the level. A level of exactly 0.002 is not quiet.
    if (run.microphoneBuffers == 0) {
        texts.emplace_back("No microphone audio reached Nolt. Check microphone access and input device.");
    } else if (run.microphoneFiles == 0) {
        texts.emplace_back("Microphone audio arrived, but no microphone file finished. Check disk space.");
    } else if (!run.microphonePeak) {
        texts.emplace_back(
            "The microphone recording was saved, but Nolt could not measure its level. Play it to confirm your voice.");
    } else if (*run.microphonePeak < CaptureReceipt::quietLevel) {
        texts.emplace_back("The microphone track was very quiet. Play it to confirm your voice.");
    }
    // Comes before the buffer test: otherwise a microphone-only run without system buffers would
    // get the milder text about in-person conversations.
    if (run.microphoneOnly == true) {
        texts.emplace_back("System audio was not recorded: only the microphone could start.");
    } else if (run.systemBuffers == 0) {
        texts.emplace_back(
            "No system audio arrived. This can be normal for an in-person conversation; check it for a call.");
    } else if (run.systemFiles == 0) {
        texts.emplace_back("System audio arrived, but no system file finished. Check disk space.");
    } else if (!run.systemPeak) {
        texts.emplace_back(
            "The system recording was saved, but Nolt could not measure its level. Play it to confirm the call audio.");
    } else if (*run.systemPeak < CaptureReceipt::quietLevel) {
        texts.emplace_back("The system track was very quiet. This can be normal when no other app played sound.");
    }
    return texts;
}

std::string systemAudioSourceName(const CaptureRunSummary& run) {
    // Every value but this one gives the monitor text.
    return run.systemAudioEngine == "coreAudioTap" ? "the call app's playback stream" : "the output device's monitor";
}

// Notes that may be harmless count too, such as the one about no system audio.
bool needsReview(const CaptureRunSummary& run) { return !concerns(run).empty(); }

}  // namespace nolt::CaptureRunSummaries
