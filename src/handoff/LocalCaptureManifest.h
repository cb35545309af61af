// What a recorder offers when it delivers one finished capture: the capture's sidecar (in its
// canonical encoding), markers and consent as bytes, and a descriptor with length and SHA-256
// for every audio segment and photo, so the receiver can check every byte it is sent.
//
// Two digests come from it. `digest` is the SHA-256 of the manifest's exact encoding, which a
// receipt names so the sender knows the computer holds precisely what it sent. The content
// digest ignores how and when the capture travelled (the sidecar's handoff record, the order
// of the lists), so an import recognises a capture it already holds whichever way it came.
// A plain value: any thread. Decoding does not validate; validate() is called on every
// manifest that comes from outside.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordReader.h"
#include "handoff/CaptureBundle.h"
#include "handoff/HandoffError.h"
#include "handoff/WatchTransferFile.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

struct LocalCaptureManifest {
    static constexpr std::int64_t kMaximumRecordBytes = 1'048'576;
    static constexpr std::size_t kMaximumSegments = 4096;
    static constexpr std::int64_t kMaximumTotalBytes = 2'147'483'648;

    std::int64_t schemaVersion = 1;  // 2 when the capture has photos
    UUID captureID;
    std::string sidecar;
    std::string markers;
    std::optional<std::string> consent;
    std::vector<WatchTransferFile> segments;
    std::optional<std::vector<WatchTransferFile>> photos;

    // The manifest of a finished capture bundle on disk, validated.
    static std::expected<LocalCaptureManifest, HandoffError> make(const CaptureBundle& bundle);

    // The checks in their fixed order; the first one broken is the failure (invalidMessage
    // unless a decoder's or a descriptor's own error passes on).
    std::expected<void, HandoffError> validate() const;

    std::expected<std::string, HandoffError> encoded() const;
    // The same object inside a larger record, so its bytes there are exactly encoded()'s.
    void write(JSONWriter& writer) const;
    static std::expected<LocalCaptureManifest, HandoffError> decode(std::string_view bytes);
    // The manifest `reader` reads; the reader holds the failure, if any.
    static LocalCaptureManifest read(RecordReader& reader);

    // 64 lower-case hexadecimal digits.
    std::expected<std::string, HandoffError> digest() const;
    std::expected<std::string, HandoffError> contentDigest() const;

    // The segments, then the photos.
    std::vector<WatchTransferFile> transferFiles() const;

    friend bool operator==(const LocalCaptureManifest&, const LocalCaptureManifest&) = default;
};

// The computer's answer once it holds a complete capture, bound to the manifest it was
// received under.
struct LocalCaptureReceipt {
    std::int64_t schemaVersion = 1;
    UUID captureID;
    std::string manifestSHA256;
    Timestamp receivedAt{0};

    static LocalCaptureReceipt make(const UUID& captureID, std::string manifestSHA256, Timestamp receivedAt);

    // Version 1, the same capture, and exactly the manifest's digest.
    bool belongsTo(const LocalCaptureManifest& manifest) const;

    std::expected<std::string, HandoffError> encoded() const;
    void write(JSONWriter& writer) const;
    static std::expected<LocalCaptureReceipt, HandoffError> decode(std::string_view bytes);
    static LocalCaptureReceipt read(RecordReader& reader);

    friend bool operator==(const LocalCaptureReceipt&, const LocalCaptureReceipt&) = default;
};

}  // namespace nolt
