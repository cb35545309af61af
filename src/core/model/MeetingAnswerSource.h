// One numbered source of an answer to a question about a meeting: where its excerpt came from,
// the heading and text given to the model, and what identifies and fingerprints its content so
// that a later change of that content can be noticed.
//
// Read strictly: "id", "kind", "title" and "excerpt" are required; a present value of the
// wrong type fails the record; other keys are dropped. The optional fields are not tied to
// the kind. A plain value: any thread.
#pragma once

#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/json/OpenKind.h"

#include <expected>
#include <optional>
#include <string>

namespace nolt {

struct MeetingAnswerSource {
    // Where an excerpt was taken from, stored as its text; texts of newer versions are kept.
    struct Kind : OpenKind<Kind> {
        using OpenKind::OpenKind;
        static const Kind transcript;        // "transcript": a transcript passage
        static const Kind editedTranscript;  // "editedTranscript": the person's edited transcript
        static const Kind roughNote;         // "roughNote": the person's rough notes
        static const Kind material;          // "material": the text of one of the meeting's materials
    };

    UUID id = UUID::random();
    Kind kind;
    std::string title;
    std::string excerpt;
    // Lower-case hexadecimal SHA-256 of the content the excerpt was cut from, when asked.
    std::optional<std::string> contentSHA256;
    // For a transcript source: the passage.
    std::optional<UUID> segmentID;
    // For a material source: the material.
    std::optional<UUID> attachmentID;
    // For a transcript source: where the passage starts on the meeting's clock.
    std::optional<double> meetingSeconds;

    [[nodiscard]] static std::expected<MeetingAnswerSource, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const MeetingAnswerSource&) const = default;
};

inline const MeetingAnswerSource::Kind MeetingAnswerSource::Kind::transcript{"transcript"};
inline const MeetingAnswerSource::Kind MeetingAnswerSource::Kind::editedTranscript{"editedTranscript"};
inline const MeetingAnswerSource::Kind MeetingAnswerSource::Kind::roughNote{"roughNote"};
inline const MeetingAnswerSource::Kind MeetingAnswerSource::Kind::material{"material"};

}  // namespace nolt
