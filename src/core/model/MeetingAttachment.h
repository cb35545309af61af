// A document or image a person added to a meeting (its "materials"), kept in the meeting's
// `attachments` list. It only describes the stored copy, whose `relativePath` is relative to
// the meeting's folder.
//
// "id", "displayName", "relativePath", "addedAt" and "byteCount" are required; a present
// optional value of the wrong type, or an unreadable "audioMoment", fails the record (the
// meeting then keeps it raw). Every other key is kept in `unknownFields` and written back
// first. A plain value: any thread.
#pragma once

#include "core/base/SystemClock.h"
#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordCoding.h"
#include "core/model/AttachmentAudioMoment.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

namespace nolt {

struct MeetingAttachment {
    UUID id = UUID::random();
    // The name shown to people: the added file's name.
    std::string displayName;
    // "attachments/<identifier>.<extension>" for copies the library makes.
    std::string relativePath;
    Timestamp addedAt = SystemClock().now();
    std::int64_t byteCount = 0;
    // The text read from the file on this machine.
    std::optional<std::string> extractedText;
    // One sentence for people about that extraction: what was read or why nothing was.
    std::optional<std::string> textExtractionNote;
    // What a person wrote about the material; several lines allowed.
    std::optional<std::string> caption;
    // For a photo handed over with a recorder's capture: when it was taken, in seconds on that
    // capture's timeline.
    std::optional<double> captureMomentSeconds;
    // The moment of one of the meeting's recordings the material belongs to.
    std::optional<AttachmentAudioMoment> audioMoment;
    UnknownFields unknownFields;

    // The lower-cased extension of `relativePath` is "png", "jpg", "jpeg" or "heic".
    bool isImage() const;

    // The material's text for AI models: each non-blank line of the caption, trimmed, as
    // "Caption (person-written): <line>", then the extracted text unchanged, the non-empty
    // parts joined by single line feeds. Empty when there is neither.
    std::string contextText() const;

    [[nodiscard]] static std::expected<MeetingAttachment, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const MeetingAttachment&) const = default;
};

}  // namespace nolt
