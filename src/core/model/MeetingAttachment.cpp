/*
 * Reads and writes an attachment record and derives two facts from it: whether its path names an
 * image, and the text it contributes as context. fromJSON and toJSON share one set of known keys,
 * so a key outside that set travels through unknownFields from the read to the next write. The two
 * derived answers are computed from the fields on each call; neither opens the stored file.
 */
#include "core/model/MeetingAttachment.h"

#include "core/json/RecordReader.h"
#include "core/text/CaseMapping.h"
#include "core/text/Whitespace.h"

#include <array>
#include <vector>

namespace nolt {

using RecordCoding::encodeMember;

namespace {

// Has to list the keys that fromJSON reads and toJSON writes. A key left out would also be
// gathered as unknown, and then be written a second time beside its own member.
const KnownKeys& attachmentKeys() {
    static const KnownKeys keys{"id",          "displayName",         "relativePath",       "addedAt",
                                "byteCount",   "extractedText",       "textExtractionNote", "caption",
                                "audioMoment", "captureMomentSeconds"};
    return keys;
}

// The text after the last "." of the last path component; empty when it has none.
std::string_view extension(std::string_view path) {
    // Cutting at the last slash first keeps a dot in a folder name from counting: "a.b/file" gives
    // an empty extension and "a.b/file.PNG" gives "PNG". The result is a view into `path`.
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

}  // namespace

bool MeetingAttachment::isImage() const {
    static constexpr std::array<std::string_view, 4> kImages = {"png", "jpg", "jpeg", "heic"};
    // Lower-casing makes "photo.HEIC" match, so entries of kImages must themselves be lower case.
    const std::string lowered = CaseMapping::lowercased(extension(relativePath));
    for (std::string_view image : kImages) {
        if (lowered == image) {
            return true;
        }
    }
    return false;
}

std::string MeetingAttachment::contextText() const {
    std::vector<std::string> parts;
    const std::string_view captionText = caption ? std::string_view(*caption) : std::string_view();
    for (std::string_view line : Whitespace::split(captionText, Whitespace::Set::newline)) {
        const std::string_view trimmed = Whitespace::trimmed(line);
        // Blank caption lines are dropped here, so a caption "A", blank line, " B " yields two
        // labelled parts, with "A" and "B".
        if (!trimmed.empty()) {
            parts.push_back("Caption (person-written): " + std::string(trimmed));
        }
    }
    // Tested for emptiness but not trimmed, so a text of spaces alone still becomes a part.
    if (extractedText && !extractedText->empty()) {
        parts.push_back(*extractedText);
    }
    std::string text;
    for (const std::string& part : parts) {
        // Works as a "not the first part" test because no empty part is ever put in the list.
        if (!text.empty()) {
            text += '\n';
        }
        text += part;
    }
    return text;
}

std::expected<MeetingAttachment, JSONError> MeetingAttachment::fromJSON(JSONElement element) {
    RecordReader reader(element);
    // Naming both members skips their default initialisers, which would draw a random identifier
    // and read the clock for values the required reads replace.
    MeetingAttachment attachment{.id = UUID(), .addedAt = Timestamp()};
    reader.required("id", attachment.id);
    reader.required("displayName", attachment.displayName);
    reader.required("relativePath", attachment.relativePath);
    reader.required("addedAt", attachment.addedAt);
    reader.required("byteCount", attachment.byteCount);
    reader.optional("extractedText", attachment.extractedText);
    reader.optional("textExtractionNote", attachment.textExtractionNote);
    reader.optional("caption", attachment.caption);
    reader.optional("captureMomentSeconds", attachment.captureMomentSeconds);
    reader.optional("audioMoment", attachment.audioMoment);
    reader.unknownFields(attachmentKeys(), attachment.unknownFields);
    // The reads above return nothing that is checked; a failure among them surfaces here, in place
    // of the record.
    return std::move(reader).finish(std::move(attachment));
}

void MeetingAttachment::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeUnknownFields(writer, unknownFields, attachmentKeys());
    encodeMember(writer, "id", id);
    encodeMember(writer, "displayName", displayName);
    encodeMember(writer, "relativePath", relativePath);
    encodeMember(writer, "addedAt", addedAt);
    encodeMember(writer, "byteCount", byteCount);
    encodeMember(writer, "extractedText", extractedText);
    encodeMember(writer, "textExtractionNote", textExtractionNote);
    encodeMember(writer, "caption", caption);
    encodeMember(writer, "captureMomentSeconds", captureMomentSeconds);
    encodeMember(writer, "audioMoment", audioMoment);
    writer.endObject();
}

}  // namespace nolt
