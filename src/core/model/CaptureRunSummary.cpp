/*
 * Gives a recording run a repeatable identifier and converts its summary between JSON and memory.
 * Members are read into a default summary whose values matter only until finish decides between
 * the summary and an error. Reader and writer list the same keys, so a field added to one must be
 * added to the other.
 */
#include "core/model/CaptureRunSummary.h"

#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt {

namespace {

using RecordCoding::encodeMember;

}  // namespace

// Depends on the session text alone and draws nothing at random, so a repeated call for the same
// run finds the summary already stored under that identifier.
UUID CaptureRunSummary::identifierOf(std::string_view session) {
    if (std::optional<UUID> parsed = UUID::parse(session)) return *parsed;
    return UUID::derived(session);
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
    // Optional, unlike the other counts: an absent value means no count was stored, which differs
    // from 0 restarts.
    reader.optional("clockRestarts", run.clockRestarts);
    reader.optional("streamError", run.streamError);
    // Peaks are stored as read, with no clamping to the 0 to 1 range.
    reader.optional("microphonePeak", run.microphonePeak);
    reader.optional("systemPeak", run.systemPeak);
    reader.optional("timeline", run.timeline);
    // Any text is accepted here, so code that compares engine names must allow for others.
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
    // Written as held; keeping false out of the file is up to whoever fills the summary.
    encodeMember(writer, "microphoneOnly", microphoneOnly);
    writer.endObject();
}

}  // namespace nolt
