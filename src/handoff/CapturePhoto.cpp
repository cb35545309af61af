/*
 * Builds, checks and serializes the sidecar's entry for one photo. make() derives size and digest
 * from the JPEG bytes and passes the entry through verify(), which runs validate() before it
 * compares the bytes. fromJSON() applies none of these rules, so an entry read from JSON still
 * needs validate(), and its file verify().
 */
#include "handoff/CapturePhoto.h"

#include "core/base/SHA256.h"
#include "core/json/RecordReader.h"
#include "core/text/Graphemes.h"
#include "handoff/HandoffJSONMembers.h"

#include <algorithm>
#include <cmath>

namespace nolt {

namespace {

std::unexpected<CaptureSidecarError> invalidSidecarPhoto() {
    return std::unexpected(CaptureSidecarError::of(CaptureSidecarError::Case::invalidPhoto));
}

// Upper-case digits are refused because verify() compares digests as text.
bool isLowerHexDigest(std::string_view text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(),
                                            [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Tests only the two ends; the image is not decoded. The size check comes first because substr()
// throws for a start beyond the end. The shortest text that passes is the four bytes FF D8 FF D9,
// where the third byte counts for both ends.
bool looksLikeJPEG(std::string_view bytes) {
    return bytes.size() >= 3 && bytes.substr(0, 3) == "\xFF\xD8\xFF" && bytes.substr(bytes.size() - 2) == "\xFF\xD9";
}

}  // namespace

std::expected<CapturePhoto, CaptureSidecarError> CapturePhoto::make(UUID id, double at,
                                                                    std::optional<std::string> caption,
                                                                    std::string_view jpeg) {
    CapturePhoto photo{.id = id,
                       .at = at,
                       .caption = std::move(caption),
                       .byteCount = static_cast<std::int64_t>(jpeg.size()),
                       .sha256 = SHA256::hexDigest(jpeg)};
    // Size and digest match by construction here, so what can fail is the time, the caption, the
    // size range or the JPEG ends. Empty bytes give byteCount 0 and are refused.
    if (auto verified = photo.verify(jpeg); !verified) {
        return std::unexpected(verified.error());
    }
    return photo;
}

std::expected<void, CaptureSidecarError> CapturePhoto::validate() const {
    // NaN compares false with everything, so `at < 0` alone would let it through.
    if (!std::isfinite(at) || at < 0) {
        return invalidSidecarPhoto();
    }
    // 4 * 1,048,576 = 4,194,304 bytes are accepted, one byte more is not.
    if (byteCount < 1 || byteCount > maximumBytes) {
        return invalidSidecarPhoto();
    }
    // Counts graphemes, not bytes; the sidecar's validation limits the bytes of all captions
    // together.
    if (caption && Graphemes::count(*caption) > maximumCaptionLength) {
        return invalidSidecarPhoto();
    }
    if (!isLowerHexDigest(sha256)) {
        return invalidSidecarPhoto();
    }
    return {};
}

std::expected<void, CaptureSidecarError> CapturePhoto::verify(std::string_view bytes) const {
    if (auto valid = validate(); !valid) {
        return valid;
    }
    // The size is compared first, so a file of the wrong length is refused without hashing it.
    if (static_cast<std::int64_t>(bytes.size()) != byteCount || SHA256::hexDigest(bytes) != sha256 ||
        !looksLikeJPEG(bytes)) {
        return invalidSidecarPhoto();
    }
    return {};
}

std::string CapturePhoto::fileName() const { return id.text() + ".jpg"; }

bool CapturePhoto::validFileName(std::string_view name) {
    // 36 characters of UUID text plus 4 for ".jpg" make 40.
    if (name.size() != 40 || !name.ends_with(".jpg")) {
        return false;
    }
    const std::optional<UUID> id = UUID::parse(name.substr(0, 36));
    // Parsing alone is not enough: the text must equal what the id prints, so a lower-case
    // spelling of the same UUID is refused.
    return id && id->text() == name.substr(0, 36);
}

std::expected<CapturePhoto, JSONError> CapturePhoto::fromJSON(JSONElement element) {
    RecordReader reader(element);
    CapturePhoto photo;
    HandoffJSON::requiredUUID(reader, "id", photo.id);
    reader.required("at", photo.at);
    reader.optional("caption", photo.caption);
    reader.required("byteCount", photo.byteCount);
    reader.required("sha256", photo.sha256);
    return std::move(reader).finish(std::move(photo));
}

void CapturePhoto::write(JSONWriter& writer) const {
    writer.beginObject();
    writer.key("at");
    writer.number(at);
    writer.key("byteCount");
    writer.integer(byteCount);
    // An absent caption leaves the key out instead of writing null.
    if (caption) {
        writer.key("caption");
        writer.string(*caption);
    }
    writer.key("id");
    writer.string(id.text());
    writer.key("sha256");
    writer.string(sha256);
    writer.endObject();
}

}  // namespace nolt
