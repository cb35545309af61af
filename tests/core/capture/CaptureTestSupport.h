// Small builders shared by the capture record tests: timeline segments and events, JSON text
// of records, and the two sources.
#pragma once

#include <string>
#include <string_view>

#include "core/model/CaptureTimeline.h"
#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"

namespace nolt::test {

inline const AudioArtifact::Source kMic = AudioArtifact::Source::microphone;
inline const AudioArtifact::Source kSystem = AudioArtifact::Source::system;

// Received seconds equal the segment's length and the index is 0, so a test that needs other
// values sets them on the result. The default path depends on the source alone: two segments of
// one source share it unless a path is passed.
inline CaptureTimeline::Segment segment(const AudioArtifact::Source& source, double start, double end,
                                        std::optional<bool> saved = std::nullopt, std::string path = "") {
    return CaptureTimeline::Segment{.source = source,
                                    .index = 0,
                                    .relativePath = path.empty() ? source.rawValue + "-S-000.m4a" : path,
                                    .startSeconds = start,
                                    .endSeconds = end,
                                    .receivedSeconds = end - start,
                                    .saved = saved};
}

// Count and detail stay unset; tests fill them in afterwards where they matter.
inline CaptureTimeline::Event event(CaptureTimeline::Event::Kind kind, double start, double end,
                                    std::optional<AudioArtifact::Source> source = std::nullopt) {
    return CaptureTimeline::Event{.kind = kind, .source = source, .startSeconds = start, .endSeconds = end};
}

template <class Record>
std::string jsonText(const Record& record) {
    JSONWriter writer;
    record.toJSON(writer);
    return std::move(writer).finish().value();
}

// Malformed text and a record that refuses its fields both come back as a JSONError, so a test
// that looks only at has_value() cannot tell them apart. The document dies on return, so the
// record must own what it keeps.
template <class Record>
std::expected<Record, JSONError> fromText(std::string_view text) {
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(text);
    if (!document) return std::unexpected(document.error());
    return Record::fromJSON(document->root());
}

}  // namespace nolt::test
