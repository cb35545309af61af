// The manifest a watch sends once a recording has ended: the capture's sidecar, markers and
// consent as the exact bytes the recorder encoded, and a descriptor of every audio segment.
// It fixes which segments make up the capture; the receiving side publishes the capture only
// once it holds exactly these. Decoding never validates; validate() is called on every
// manifest that is built or that comes from outside. A plain value: any thread.
#pragma once

#include "core/base/UUID.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordReader.h"
#include "handoff/HandoffError.h"
#include "handoff/WatchTransferFile.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

struct WatchTransferManifest {
    static constexpr std::size_t kMaximumSegments = 4096;

    std::int64_t schemaVersion = 1;
    UUID captureID;
    std::string sidecar;                 // CaptureSidecar::encoded()
    std::string markers;                 // CaptureMarker::encode()
    std::optional<std::string> consent;  // HandoffConsent::encoded(), absent without consent
    std::vector<WatchTransferFile> segments;

    // A finished watch recording of this capture with at most 4096 distinctly named segments of
    // it, readable markers and consent. The sidecar decoder's and the JSON decoder's errors pass
    // on; a capture that the computer would refuse as a delivery (no audio, a gap in the
    // segments' numbers, timings of other segments, ...) is invalidCapture, since the phone could
    // never hand it on; every other broken rule is invalidPacket.
    std::expected<void, HandoffError> validate() const;

    // The file form (TransferDisk's encoding); consent is left out when absent.
    std::expected<std::string, HandoffError> encoded() const;
    void write(JSONWriter& writer) const;
    static std::expected<WatchTransferManifest, HandoffError> decode(std::string_view bytes);
    // The manifest `reader` reads; the reader holds the failure, if any.
    static WatchTransferManifest read(RecordReader& reader);

    friend bool operator==(const WatchTransferManifest&, const WatchTransferManifest&) = default;
};

}  // namespace nolt
