/*
 * Checks a watch capture's manifest and converts it to and from JSON. The sidecar, markers and
 * consent are held as raw bytes: they travel as Base64 and are decoded only during validation, to
 * prove that they can be. Encoding and decoding do not validate, so a caller has to run validate()
 * itself on a manifest it built or received. Validation ends by building the delivery manifest for
 * the next hop and asking whether that would be accepted.
 */
#include "handoff/WatchTransferManifest.h"

#include "core/base/Base64.h"
#include "core/json/JSONDocument.h"
#include "handoff/CaptureMarker.h"
#include "handoff/CaptureSidecar.h"
#include "handoff/HandoffConsent.h"
#include "handoff/HandoffJSONMembers.h"
#include "handoff/LocalCaptureManifest.h"
#include "handoff/TransferDisk.h"

#include <set>

namespace nolt {

namespace {

std::unexpected<HandoffError> invalid() { return handoffFailure(WatchTransferError::invalidPacket); }

}  // namespace

std::expected<void, HandoffError> WatchTransferManifest::validate() const {
    // Decoded first because the checks below compare the manifest with this record. Its failure
    // passes on as the sidecar's own error, not as invalidPacket.
    std::expected<CaptureSidecar, CaptureSidecarError> record = CaptureSidecar::decode(sidecar);
    if (!record) return handoffFailure(record.error());
    if (schemaVersion != 1) return invalid();
    if (record->captureId != captureID || record->deviceKind != CaptureSidecar::DeviceKind::watch) return invalid();
    // A recording without an end time is still unfinished and can't be transferred.
    if (!record->endedAt) return invalid();
    if (segments.size() > kMaximumSegments) return invalid();
    // Holds views into the segments' own names, which stay put while this const method runs. A
    // second "0001.aac" fails to insert and refuses the manifest.
    std::set<std::string_view> names;
    for (const WatchTransferFile& segment : segments) {
        if (!names.insert(segment.name).second) return invalid();
    }
    // Only whether the bytes decode matters here; the decoded markers are dropped, as is the
    // consent below.
    if (std::expected<std::vector<CaptureMarker>, JSONError> decoded = CaptureMarker::decode(markers); !decoded) {
        return handoffFailure(decoded.error());
    }
    if (consent) {
        if (std::expected<HandoffConsent, JSONError> decoded = HandoffConsent::decode(*consent); !decoded) {
            return handoffFailure(decoded.error());
        }
    }
    for (const WatchTransferFile& segment : segments) {
        if (auto valid = segment.validate(); !valid) return valid;
        // A descriptor can be valid by itself and still not belong here: a well-formed photo, or a
        // segment of another capture, passes the line above and is refused by this one.
        if (segment.captureID != captureID || segment.kind != WatchTransferFile::Kind::segment) return invalid();
    }
    // The phone hands the capture on to the computer, which takes only what a delivery manifest
    // allows (audio numbered from 0001 without gaps, timings of exactly those segments, markers
    // within the recording, at most 2 GiB). A capture it would refuse is never sealed on the
    // watch nor published on the phone, so the watch keeps its copy.
    const LocalCaptureManifest onwards{1, captureID, sidecar, markers, consent, segments, std::nullopt};
    // Whatever rule the delivery manifest breaks, the caller sees invalidCapture, which sets a
    // capture that can't be passed on apart from a malformed packet.
    if (!onwards.validate()) return handoffFailure(WatchTransferError::invalidCapture);
    return {};
}

void WatchTransferManifest::write(JSONWriter& writer) const {
    writer.beginObject();
    writer.key("captureID");
    writer.string(captureID.text());
    // Without consent the key is left out altogether rather than written as null or an empty
    // string.
    if (consent) {
        writer.key("consent");
        writer.string(Base64::encode(*consent));
    }
    writer.key("markers");
    writer.string(Base64::encode(markers));
    writer.key("schemaVersion");
    writer.integer(schemaVersion);
    writer.key("segments");
    WatchTransferFile::writeList(writer, segments);
    writer.key("sidecar");
    writer.string(Base64::encode(sidecar));
    writer.endObject();
}

std::expected<std::string, HandoffError> WatchTransferManifest::encoded() const {
    JSONWriter writer(TransferDisk::kEncodingStyle);
    write(writer);
    return HandoffJSON::finished(std::move(writer));
}

std::expected<WatchTransferManifest, HandoffError> WatchTransferManifest::decode(std::string_view bytes) {
    auto document = JSONDocument::parse(bytes);
    if (!document) return handoffFailure(document.error());
    // Parsing errors have returned by now; this step reports members that are missing or of the
    // wrong type.
    return HandoffJSON::decoded(document->root(), read);
}

// Fills what it can and returns it even after a failure, which the reader holds; decode() is the
// way to get a checked result.
WatchTransferManifest WatchTransferManifest::read(RecordReader& reader) {
    WatchTransferManifest manifest;
    reader.required("schemaVersion", manifest.schemaVersion);
    HandoffJSON::requiredUUID(reader, "captureID", manifest.captureID);
    HandoffJSON::requiredBytes(reader, "sidecar", manifest.sidecar);
    HandoffJSON::requiredBytes(reader, "markers", manifest.markers);
    HandoffJSON::optionalBytes(reader, "consent", manifest.consent);
    HandoffJSON::requiredRecords(reader, "segments", manifest.segments, WatchTransferFile::read);
    return manifest;
}

}  // namespace nolt
