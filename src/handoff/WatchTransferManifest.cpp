#include "handoff/WatchTransferManifest.h"

#include "core/base/Base64.h"
#include "core/json/JSONArray.h"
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

std::expected<std::string, HandoffError> bytesMember(const JSONObject& object, std::string_view key) {
    auto bytes = HandoffJSON::requiredBytes(object, key);
    if (!bytes) return std::unexpected(bytes.error());
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace

std::expected<void, HandoffError> WatchTransferManifest::validate() const {
    std::expected<CaptureSidecar, CaptureSidecarError> record = CaptureSidecar::decode(sidecar);
    if (!record) return handoffFailure(record.error());
    if (schemaVersion != 1) return invalid();
    if (record->captureId != captureID || record->deviceKind != CaptureSidecar::DeviceKind::watch) return invalid();
    if (!record->endedAt) return invalid();
    if (segments.size() > kMaximumSegments) return invalid();
    std::set<std::string_view> names;
    for (const WatchTransferFile& segment : segments) {
        if (!names.insert(segment.name).second) return invalid();
    }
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
        if (segment.captureID != captureID || segment.kind != WatchTransferFile::Kind::segment) return invalid();
    }
    // The phone hands the capture on to the computer, which takes only what a delivery manifest
    // allows (audio numbered from 0001 without gaps, timings of exactly those segments, markers
    // within the recording, at most 2 GiB). A capture it would refuse is never sealed on the
    // watch nor published on the phone, so the watch keeps its copy.
    const LocalCaptureManifest onwards{1, captureID, sidecar, markers, consent, segments, std::nullopt};
    if (!onwards.validate()) return handoffFailure(WatchTransferError::invalidCapture);
    return {};
}

void WatchTransferManifest::write(JSONWriter& writer) const {
    writer.beginObject();
    writer.key("captureID");
    writer.string(captureID.text());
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
    auto object = document->root().object();
    if (!object) return handoffFailure(object.error());
    return decode(*object);
}

std::expected<WatchTransferManifest, HandoffError> WatchTransferManifest::decode(const JSONObject& object) {
    WatchTransferManifest manifest;
    auto version = object.required<std::int64_t>("schemaVersion");
    if (!version) return handoffFailure(version.error());
    manifest.schemaVersion = *version;
    auto id = HandoffJSON::requiredUUID(object, "captureID");
    if (!id) return std::unexpected(id.error());
    manifest.captureID = *id;
    auto sidecar = bytesMember(object, "sidecar");
    if (!sidecar) return std::unexpected(sidecar.error());
    manifest.sidecar = std::move(*sidecar);
    auto markers = bytesMember(object, "markers");
    if (!markers) return std::unexpected(markers.error());
    manifest.markers = std::move(*markers);
    auto consent = HandoffJSON::optionalBytes(object, "consent");
    if (!consent) return std::unexpected(consent.error());
    if (*consent) manifest.consent = std::string((*consent)->begin(), (*consent)->end());
    auto segments = object.required<JSONArray>("segments");
    if (!segments) return handoffFailure(segments.error());
    auto files = WatchTransferFile::decodeList(*segments, "segments");
    if (!files) return std::unexpected(files.error());
    manifest.segments = std::move(*files);
    return manifest;
}

}  // namespace nolt
