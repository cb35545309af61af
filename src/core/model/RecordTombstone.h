// A marker that one record inside a meeting, named by its kind and identifier, was deleted,
// with when and on which installation. Kept in the meeting's `tombstones` list, so that a
// deletion made on one machine is not undone by an older copy from another. A tombstone stands
// for its pair of kind and identifier; whoever adds tombstones adds one only when the meeting
// holds none for the pair.
//
// Read strictly: "kind", "id" and "deletedAt" are required, "deletedBy" may be absent or null;
// other keys are dropped. Any kind text is kept as it is. A plain value: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace nolt {

struct RecordTombstone {
    // The kinds in use, each naming the meeting list whose records it marks.
    static constexpr std::string_view followUp = "followUp";                        // followUpDetails
    static constexpr std::string_view storyChapter = "storyChapter";                // storyChapters
    static constexpr std::string_view attachment = "attachment";                    // attachments
    static constexpr std::string_view question = "question";                        // questions
    static constexpr std::string_view evidenceLink = "evidenceLink";                // evidenceLinks
    static constexpr std::string_view transcriptionRecord = "transcriptionRecord";  // transcriptionRecords
    static constexpr std::string_view speakerAnalysis = "speakerAnalysis";          // speakerAnalyses
    static constexpr std::string_view benchmark = "benchmark";                      // benchmarks
    static constexpr std::string_view audio = "audio";                              // audio
    static constexpr std::string_view speaker = "speaker";                          // speakers
    static constexpr std::string_view attendee = "attendee";                        // attendees
    // transcriptSegments removed after a participant objected to being recorded.
    static constexpr std::string_view transcriptSegment = "transcriptSegment";

    std::string kind;
    UUID id;
    Timestamp deletedAt;
    // Device identifier of the installation where the deletion happened.
    std::optional<std::string> deletedBy;

    [[nodiscard]] static std::expected<RecordTombstone, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const RecordTombstone&) const = default;
};

}  // namespace nolt
