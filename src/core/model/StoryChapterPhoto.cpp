/*
 * Copies a photo attachment into a chapter's record and maps that record to and from JSON. One key
 * list serves both directions: fromJSON sets aside the keys outside it, and toJSON writes those
 * back before the named members.
 */
#include "core/model/StoryChapterPhoto.h"

#include "core/json/RecordReader.h"
#include "core/model/MeetingAttachment.h"

#include <algorithm>

namespace nolt {

namespace {

const KnownKeys& chapterPhotoKeys() {
    static const KnownKeys keys{"attachmentID", "caption", "imageSHA256"};
    return keys;
}

}  // namespace

// An attachment without a caption gives empty text, which still satisfies the required "caption"
// on reading. Caption and identifier are copies, so a later edit of the attachment does not reach
// this record.
StoryChapterPhoto::StoryChapterPhoto(const MeetingAttachment& attachment, std::string imageSHA256)
    : attachmentID(attachment.id), caption(attachment.caption.value_or("")), imageSHA256(std::move(imageSHA256)) {}

std::expected<StoryChapterPhoto, JSONError> StoryChapterPhoto::fromJSON(JSONElement element) {
    StoryChapterPhoto photo;
    RecordReader reader(element);
    reader.required("attachmentID", photo.attachmentID);
    reader.required("caption", photo.caption);
    reader.required("imageSHA256", photo.imageSHA256);
    reader.unknownFields(chapterPhotoKeys(), photo.unknownFields);
    return std::move(reader).finish(std::move(photo));
}

void StoryChapterPhoto::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeUnknownFields(writer, unknownFields, chapterPhotoKeys());
    RecordCoding::encodeMember(writer, "attachmentID", attachmentID);
    RecordCoding::encodeMember(writer, "caption", caption);
    RecordCoding::encodeMember(writer, "imageSHA256", imageSHA256);
    writer.endObject();
}

}  // namespace nolt
