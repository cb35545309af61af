// The JSON form of the timeline and its segment, event and interruption objects.
#include "core/model/CaptureTimeline.h"
#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt {

using RecordCoding::encodeMember;

// Copies each stored value into a default-built segment, so an absent "sampleRate", "saved" or
// "savedSeconds" stays empty and "not known" remains distinct from false or 0. The key names must
// match those in toJSON exactly. The values are not compared with each other here.
std::expected<CaptureTimeline::Segment, JSONError> CaptureTimeline::Segment::fromJSON(JSONElement element) {
    RecordReader reader(element);
    Segment segment;
    reader.required("source", segment.source);
    reader.required("index", segment.index);
    reader.required("relativePath", segment.relativePath);
    reader.required("startSeconds", segment.startSeconds);
    reader.required("endSeconds", segment.endSeconds);
    reader.required("receivedSeconds", segment.receivedSeconds);
    reader.optional("sampleRate", segment.sampleRate);
    reader.optional("saved", segment.saved);
    reader.optional("savedSeconds", segment.savedSeconds);
    return std::move(reader).finish(std::move(segment));
}

void CaptureTimeline::Segment::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    encodeMember(writer, "source", source);
    encodeMember(writer, "index", index);
    encodeMember(writer, "relativePath", relativePath);
    encodeMember(writer, "startSeconds", startSeconds);
    encodeMember(writer, "endSeconds", endSeconds);
    encodeMember(writer, "receivedSeconds", receivedSeconds);
    // The three optionals go through the same call as the plain members; an empty one leaves no
    // key behind, which fromJSON reads back as empty.
    encodeMember(writer, "sampleRate", sampleRate);
    encodeMember(writer, "saved", saved);
    encodeMember(writer, "savedSeconds", savedSeconds);
    writer.endObject();
}

std::expected<CaptureTimeline::Event, JSONError> CaptureTimeline::Event::fromJSON(JSONElement element) {
    RecordReader reader(element);
    Event event;
    std::string kind;
    reader.required("kind", kind);
    // A missing or non-text "kind" has already failed the reader. Looking the name up anyway would
    // judge a text that was never read, so the lookup runs only after a successful read.
    if (!reader.failed()) {
        if (std::optional<Kind> known = kindOfText(kind)) {
            event.kind = *known;
        } else {
            // An unknown name fails the event instead of leaving the member's default, which would
            // turn it into a gap and change the covered ranges. The match is exact: "paused" is
            // accepted, "Paused" is not.
            reader.fail(
                JSONError{.code = JSONError::Code::typeMismatch, .path = "kind", .expected = "a capture event kind"});
        }
    }
    reader.optional("source", event.source);
    reader.required("startSeconds", event.startSeconds);
    reader.required("endSeconds", event.endSeconds);
    reader.optional("count", event.count);
    reader.optional("detail", event.detail);
    return std::move(reader).finish(std::move(event));
}

void CaptureTimeline::Event::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    // The kind is written by hand as its text. Each text given by text(kind) has to be one that
    // kindOfText accepts, or a written event could not be read again.
    writer.key("kind");
    writer.string(text(kind));
    encodeMember(writer, "source", source);
    encodeMember(writer, "startSeconds", startSeconds);
    encodeMember(writer, "endSeconds", endSeconds);
    encodeMember(writer, "count", count);
    encodeMember(writer, "detail", detail);
    writer.endObject();
}

std::expected<CaptureTimeline::Interruption, JSONError> CaptureTimeline::Interruption::fromJSON(JSONElement element) {
    RecordReader reader(element);
    Interruption interruption;
    // All five keys are required, so a recovery that met no undecodable file still needs its
    // "undecodableSegments" list in the stored object.
    reader.required("lastHeartbeatSeconds", interruption.lastHeartbeatSeconds);
    reader.required("quitAtSeconds", interruption.quitAtSeconds);
    reader.required("recoveredSeconds", interruption.recoveredSeconds);
    reader.required("undecodableSegments", interruption.undecodableSegments);
    reader.required("recoveredAt", interruption.recoveredAt);
    return std::move(reader).finish(std::move(interruption));
}

void CaptureTimeline::Interruption::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    encodeMember(writer, "lastHeartbeatSeconds", lastHeartbeatSeconds);
    encodeMember(writer, "quitAtSeconds", quitAtSeconds);
    encodeMember(writer, "recoveredSeconds", recoveredSeconds);
    encodeMember(writer, "undecodableSegments", undecodableSegments);
    encodeMember(writer, "recoveredAt", recoveredAt);
    writer.endObject();
}

std::expected<CaptureTimeline, JSONError> CaptureTimeline::fromJSON(JSONElement element) {
    RecordReader reader(element);
    CaptureTimeline timeline;
    reader.required("sessionSeconds", timeline.sessionSeconds);
    reader.required("segments", timeline.segments);
    reader.required("events", timeline.events);
    // Optional because only a run rebuilt by recovery carries it. Its absence leaves the member
    // empty, and that is how a normally stopped run is told apart.
    reader.optional("interruption", timeline.interruption);
    return std::move(reader).finish(std::move(timeline));
}

void CaptureTimeline::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    encodeMember(writer, "sessionSeconds", sessionSeconds);
    encodeMember(writer, "segments", segments);
    encodeMember(writer, "events", events);
    // Written last, and left out entirely for a run without an interruption, so such a timeline
    // has just three keys.
    encodeMember(writer, "interruption", interruption);
    writer.endObject();
}

}  // namespace nolt
