#include "core/model/CaptureRunSummary.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/capture/CaptureReceipt.h"
#include "core/capture/RecordedAudioLevel.h"
#include "core/files/SafePath.h"
#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt {

namespace {

using RecordCoding::encodeMember;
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
    if (live && *live >= CaptureReceipt::quietLevel) return live;
    std::optional<double> measured;
    for (const AudioArtifact& artifact : artifacts) {
        if (artifact.source != source) continue;
        const std::optional<std::filesystem::path> path = SafePath::join(directory, artifact.relativePath);
        if (!path) continue;
        std::expected<std::optional<double>, AudioFileError> level = RecordedAudioLevel::measure(audio, *path);
        if (!level || !*level) continue;
        measured = std::max(measured.value_or(**level), **level);
    }
    return measured ? measured : live;
}

UUID runIdentifier(const std::optional<std::string>& session) {
    return session ? CaptureRunSummary::identifierOf(*session) : UUID::random();
}

std::string plural(std::int64_t count, std::string_view word) {
    return fmt::format("{} {}{}", count, word, count == 1 ? "" : "s");
}

}  // namespace

UUID CaptureRunSummary::identifierOf(std::string_view session) {
    if (std::optional<UUID> parsed = UUID::parse(session)) return *parsed;
    return UUID::derived(session);
}

CaptureRunSummary::CaptureRunSummary(const CaptureHealth& health, const std::vector<AudioArtifact>& artifacts,
                                     Timestamp endedAt)
    : id(runIdentifier(health.sessionID)),
      startedAt(health.startedAt),
      endedAt(endedAt),
      microphoneBuffers(health.microphoneBuffers),
      systemBuffers(health.systemBuffers),
      microphoneFiles(filesOf(artifacts, Source::microphone)),
      systemFiles(filesOf(artifacts, Source::system)),
      droppedBuffers(health.droppedBuffers),
      clockRestarts(health.clockRestarts),
      streamError(health.streamError),
      microphonePeak(health.maxMicrophoneLevel),
      systemPeak(health.maxSystemLevel),
      timeline(health.timeline),
      systemAudioEngine(health.systemAudioEngine),
      systemAudioFallback(health.systemAudioFallback),
      echoReduction(health.echoReduction),
      microphoneOnly(health.microphoneOnly ? std::optional(true) : std::nullopt) {}

CaptureRunSummary::CaptureRunSummary(const CaptureHealth& health, const std::vector<AudioArtifact>& artifacts,
                                     const std::optional<std::filesystem::path>& directory, Timestamp endedAt,
                                     AudioFileOpener& audio)
    : CaptureRunSummary(health, artifacts, endedAt) {
    if (!directory) return;
    microphonePeak = verifiedPeak(health.maxMicrophoneLevel, Source::microphone, artifacts, *directory, audio);
    systemPeak = verifiedPeak(health.maxSystemLevel, Source::system, artifacts, *directory, audio);
    timeline = verified(health.timeline, *directory, audio);
}

CaptureTimeline CaptureRunSummary::verified(const CaptureTimeline& timeline, const std::filesystem::path& directory,
                                            AudioFileOpener& audio) {
    CaptureTimeline checked = timeline;
    for (CaptureTimeline::Segment& segment : checked.segments) {
        if (segment.saved != true) continue;
        const std::optional<std::filesystem::path> path = SafePath::join(directory, segment.relativePath);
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

std::vector<std::string> CaptureRunSummary::concerns() const {
    std::vector<std::string> texts;
    if (streamError) texts.push_back("Capture stopped unexpectedly: " + *streamError);
    if (droppedBuffers >= 1) texts.push_back(plural(droppedBuffers, "audio buffer") + " could not be saved.");
    if (clockRestarts && *clockRestarts >= 1) {
        texts.push_back("Audio timing restarted " + plural(*clockRestarts, "time") +
                        ". Nolt saved separate segments; review the recording for a possible gap.");
    }
    if (microphoneBuffers == 0) {
        texts.emplace_back("No microphone audio reached Nolt. Check microphone access and input device.");
    } else if (microphoneFiles == 0) {
        texts.emplace_back("Microphone audio arrived, but no microphone file finished. Check disk space.");
    } else if (!microphonePeak) {
        texts.emplace_back(
            "The microphone recording was saved, but Nolt could not measure its level. Play it to confirm your voice.");
    } else if (*microphonePeak < CaptureReceipt::quietLevel) {
        texts.emplace_back("The microphone track was very quiet. Play it to confirm your voice.");
    }
    if (microphoneOnly == true) {
        texts.emplace_back("System audio was not recorded: only the microphone could start.");
    } else if (systemBuffers == 0) {
        texts.emplace_back("No system audio arrived. This can be normal for an in-person conversation; check it for a call.");
    } else if (systemFiles == 0) {
        texts.emplace_back("System audio arrived, but no system file finished. Check disk space.");
    } else if (!systemPeak) {
        texts.emplace_back(
            "The system recording was saved, but Nolt could not measure its level. Play it to confirm the call audio.");
    } else if (*systemPeak < CaptureReceipt::quietLevel) {
        texts.emplace_back("The system track was very quiet. This can be normal when no other app played sound.");
    }
    return texts;
}

std::string CaptureRunSummary::systemAudioPermissionName() const {
    return systemAudioEngine == "coreAudioTap" ? "System Audio Recording Only" : "Screen & System Audio Recording";
}

std::expected<CaptureRunSummary, JSONError> CaptureRunSummary::fromJSON(JSONElement element) {
    RecordReader reader(element);
    CaptureRunSummary run;
    reader.required("id", run.id);
    reader.required("startedAt", run.startedAt);
    reader.required("endedAt", run.endedAt);
    reader.required("microphoneBuffers", run.microphoneBuffers);
    reader.required("systemBuffers", run.systemBuffers);
    reader.required("microphoneFiles", run.microphoneFiles);
    reader.required("systemFiles", run.systemFiles);
    reader.required("droppedBuffers", run.droppedBuffers);
    reader.optional("clockRestarts", run.clockRestarts);
    reader.optional("streamError", run.streamError);
    reader.optional("microphonePeak", run.microphonePeak);
    reader.optional("systemPeak", run.systemPeak);
    reader.optional("timeline", run.timeline);
    reader.optional("systemAudioEngine", run.systemAudioEngine);
    reader.optional("systemAudioFallback", run.systemAudioFallback);
    reader.optional("echoReduction", run.echoReduction);
    reader.optional("microphoneOnly", run.microphoneOnly);
    return std::move(reader).finish(std::move(run));
}

void CaptureRunSummary::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    encodeMember(writer, "id", id);
    encodeMember(writer, "startedAt", startedAt);
    encodeMember(writer, "endedAt", endedAt);
    encodeMember(writer, "microphoneBuffers", microphoneBuffers);
    encodeMember(writer, "systemBuffers", systemBuffers);
    encodeMember(writer, "microphoneFiles", microphoneFiles);
    encodeMember(writer, "systemFiles", systemFiles);
    encodeMember(writer, "droppedBuffers", droppedBuffers);
    encodeMember(writer, "clockRestarts", clockRestarts);
    encodeMember(writer, "streamError", streamError);
    encodeMember(writer, "microphonePeak", microphonePeak);
    encodeMember(writer, "systemPeak", systemPeak);
    encodeMember(writer, "timeline", timeline);
    encodeMember(writer, "systemAudioEngine", systemAudioEngine);
    encodeMember(writer, "systemAudioFallback", systemAudioFallback);
    encodeMember(writer, "echoReduction", echoReduction);
    encodeMember(writer, "microphoneOnly", microphoneOnly);
    writer.endObject();
}

}  // namespace nolt
