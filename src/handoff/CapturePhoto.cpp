#include "handoff/CapturePhoto.h"

#include "core/base/SHA256.h"
#include "core/json/JSONObject.h"
#include "core/text/Graphemes.h"

#include <algorithm>
#include <cmath>

namespace nolt {

namespace {

std::unexpected<CaptureSidecarError> invalidSidecarPhoto() {
    return std::unexpected(CaptureSidecarError::of(CaptureSidecarError::Case::invalidPhoto));
}

bool isLowerHexDigest(std::string_view text) {
    return text.size() == 64 &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool looksLikeJPEG(std::string_view bytes) {
    return bytes.size() >= 3 && bytes.substr(0, 3) == "\xFF\xD8\xFF" && bytes.substr(bytes.size() - 2) == "\xFF\xD9";
}

}  // namespace

std::expected<CapturePhoto, CaptureSidecarError> CapturePhoto::make(UUID id, double at, std::optional<std::string> caption,
                                                                    std::string_view jpeg) {
    CapturePhoto photo{.id = id,
                       .at = at,
                       .caption = std::move(caption),
                       .byteCount = static_cast<std::int64_t>(jpeg.size()),
                       .sha256 = SHA256::hexDigest(jpeg)};
    if (auto verified = photo.verify(jpeg); !verified) {
        return std::unexpected(verified.error());
    }
    return photo;
}

std::expected<void, CaptureSidecarError> CapturePhoto::validate() const {
    if (!std::isfinite(at) || at < 0) {
        return invalidSidecarPhoto();
    }
    if (byteCount < 1 || byteCount > maximumBytes) {
        return invalidSidecarPhoto();
    }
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
    if (static_cast<std::int64_t>(bytes.size()) != byteCount || SHA256::hexDigest(bytes) != sha256 ||
        !looksLikeJPEG(bytes)) {
        return invalidSidecarPhoto();
    }
    return {};
}

std::string CapturePhoto::fileName() const { return id.text() + ".jpg"; }

bool CapturePhoto::validFileName(std::string_view name) {
    if (name.size() != 40 || !name.ends_with(".jpg")) {
        return false;
    }
    const std::optional<UUID> id = UUID::parse(name.substr(0, 36));
    return id && id->text() == name.substr(0, 36);
}

std::expected<CapturePhoto, JSONError> CapturePhoto::fromJSON(JSONElement element) {
    auto object = element.object();
    if (!object) {
        return std::unexpected(object.error());
    }
    auto idText = object->required<std::string_view>("id");
    if (!idText) {
        return std::unexpected(idText.error());
    }
    const std::optional<UUID> id = UUID::parse(*idText);
    if (!id) {
        return std::unexpected(JSONError{.code = JSONError::Code::typeMismatch, .path = "id", .expected = "a UUID"});
    }
    auto at = object->required<double>("at");
    auto caption = object->optional<std::string_view>("caption");
    auto byteCount = object->required<std::int64_t>("byteCount");
    auto sha256 = object->required<std::string_view>("sha256");
    if (!at) return std::unexpected(at.error());
    if (!caption) return std::unexpected(caption.error());
    if (!byteCount) return std::unexpected(byteCount.error());
    if (!sha256) return std::unexpected(sha256.error());
    CapturePhoto photo{.id = *id, .at = *at, .byteCount = *byteCount, .sha256 = std::string(*sha256)};
    if (*caption) {
        photo.caption = std::string(**caption);
    }
    return photo;
}

void CapturePhoto::write(JSONWriter& writer) const {
    writer.beginObject();
    writer.key("at");
    writer.number(at);
    writer.key("byteCount");
    writer.integer(byteCount);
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
