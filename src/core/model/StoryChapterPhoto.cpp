#include "core/model/StoryChapterPhoto.h"

#include "core/json/RecordReader.h"
#include "core/model/Meeting.h"
#include "core/model/AttachmentPath.h"
#include "core/text/Graphemes.h"

#include <algorithm>
#include <array>

namespace nolt {

namespace {

const KnownKeys& ownKeys() {
    static const KnownKeys keys{"attachmentID", "caption", "imageSHA256"};
    return keys;
}

constexpr std::array<std::string_view, 4> kImageExtensions = {"png", "jpg", "jpeg", "heic"};

}  // namespace

StoryChapterPhoto::StoryChapterPhoto(const MeetingAttachment& attachment, std::string imageSHA256)
    : attachmentID(attachment.id), caption(attachment.caption.value_or("")), imageSHA256(std::move(imageSHA256)) {}

bool StoryChapterPhoto::isCurrent(const Meeting& meeting) const {
    if (Graphemes::count(caption) > 4'000) {
        return false;
    }
    const auto attachment = std::ranges::find(meeting.attachments, attachmentID, &MeetingAttachment::id);
    if (attachment == meeting.attachments.end()) {
        return false;
    }
    const std::string extension = AttachmentPath::lowercasedExtension(attachment->relativePath);
    return std::ranges::find(kImageExtensions, extension) != kImageExtensions.end() &&
           attachment->caption.value_or("") == caption && AttachmentPath::isSafe(attachment->relativePath);
}

std::expected<StoryChapterPhoto, JSONError> StoryChapterPhoto::fromJSON(JSONElement element) {
    StoryChapterPhoto photo;
    RecordReader reader(element);
    reader.required("attachmentID", photo.attachmentID);
    reader.required("caption", photo.caption);
    reader.required("imageSHA256", photo.imageSHA256);
    reader.unknownFields(ownKeys(), photo.unknownFields);
    return std::move(reader).finish(std::move(photo));
}

void StoryChapterPhoto::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeUnknownFields(writer, unknownFields, ownKeys());
    RecordCoding::encodeMember(writer, "attachmentID", attachmentID);
    RecordCoding::encodeMember(writer, "caption", caption);
    RecordCoding::encodeMember(writer, "imageSHA256", imageSHA256);
    writer.endObject();
}

}  // namespace nolt
