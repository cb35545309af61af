// One photo attachment that a story chapter shows, with a copy of its caption as chosen and
// the SHA-256 of its image file. Stored in a chapter's "photos" list; keys it does not know
// are kept and written back first. A plain value: any thread.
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
struct MeetingAttachment;

struct StoryChapterPhoto {
    UUID attachmentID;
    std::string caption;  // empty when the attachment had none
    // 64 lower-case hexadecimal digits, or empty while not yet known.
    std::string imageSHA256;
    UnknownFields unknownFields;

    StoryChapterPhoto() = default;
    explicit StoryChapterPhoto(const MeetingAttachment& attachment, std::string imageSHA256 = {});

    [[nodiscard]] static std::expected<StoryChapterPhoto, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const StoryChapterPhoto&) const = default;
};

}  // namespace nolt
