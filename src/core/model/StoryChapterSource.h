// One transcript passage that a story chapter quotes, with a copy of what the passage was when
// chosen (times and text) and the SHA-256 of its recording's file, so that any later change of
// the passage or recording makes the chapter no longer current. Stored in a chapter's
// "sources" list; keys it does not know are kept and written back first.
// A plain value: any thread.
#pragma once

#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordCoding.h"

#include <expected>
#include <string>

namespace nolt {

class Meeting;
struct TranscriptSegment;

struct StoryChapterSource {
    UUID segmentID;
    UUID audioArtifactID;
    double startSeconds = 0;
    double endSeconds = 0;
    std::string text;
    // 64 lower-case hexadecimal digits, or empty while not yet known.
    std::string audioSHA256;
    UnknownFields unknownFields;

    StoryChapterSource() = default;
    // A copy of the passage with the given hash of its recording's file.
    explicit StoryChapterSource(const TranscriptSegment& segment, std::string audioSHA256 = {});

    [[nodiscard]] static std::expected<StoryChapterSource, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const StoryChapterSource&) const = default;
};

}  // namespace nolt
