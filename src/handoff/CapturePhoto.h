// One photo of a capture, as the sidecar lists it: its id (which names its file
// "photos/<UUID>.jpg"), when it was taken (seconds after the capture's start), an optional
// caption, and the size and SHA-256 digest text of its JPEG file. validate() applies the
// entry's rules, verify() checks a file's bytes against the entry. A plain value: any thread.
#pragma once

#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONWriter.h"
#include "handoff/CaptureSidecarError.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace nolt {

struct CapturePhoto {
    // The largest image, whose MiB the refusal of a photo states as "MB".
    static constexpr std::int64_t maximumMebibytes = 4;
    static constexpr std::int64_t maximumBytes = maximumMebibytes * 1'048'576;
    static constexpr std::size_t maximumCount = 64;
    static constexpr std::size_t maximumCaptionLength = 4'000;

    UUID id;
    double at = 0;
    std::optional<std::string> caption;
    std::int64_t byteCount = 0;
    std::string sha256;

    // The entry for `jpeg`: its size and digest taken from the bytes, then validated and
    // verified; invalidPhoto when the bytes are no JPEG or exceed maximumBytes.
    [[nodiscard]] static std::expected<CapturePhoto, CaptureSidecarError> make(UUID id, double at,
                                                                               std::optional<std::string> caption,
                                                                               std::string_view jpeg);

    // The entry's rules: `at` finite and not negative, 1 to maximumBytes bytes, a caption of at
    // most 4,000 characters, a digest of 64 lower-case hexadecimal digits. invalidPhoto.
    [[nodiscard]] std::expected<void, CaptureSidecarError> validate() const;
    // validate(), then the bytes' size and digest equal the entry's and they begin FF D8 FF and
    // end FF D9. invalidPhoto.
    [[nodiscard]] std::expected<void, CaptureSidecarError> verify(std::string_view bytes) const;

    // "<UPPER-CASE UUID>.jpg".
    std::string fileName() const;
    // True only for the form fileName() produces.
    static bool validFileName(std::string_view name);

    // The entry's JSON object; reading checks only the kinds of the values.
    [[nodiscard]] static std::expected<CapturePhoto, JSONError> fromJSON(JSONElement element);
    void write(JSONWriter& writer) const;

    bool operator==(const CapturePhoto&) const = default;
};

}  // namespace nolt
