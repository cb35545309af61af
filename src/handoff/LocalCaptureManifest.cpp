/*
 * Builds, checks, encodes and hashes the description of one capture that a recorder offers a
 * computer, and the receipt that answers it. make reads a bundle from disk and ends with validate;
 * decode only parses and fills members, and makes no call to validate itself. The sidecar, markers
 * and consent travel as encoded bytes inside the manifest, in Base64, while segments and photos
 * are listed as descriptors. digest hashes the exact encoding and ties a receipt to one manifest,
 * whereas contentDigest hashes a normalised copy, so that the same capture compares equal however
 * it was sent.
 */
#include "handoff/LocalCaptureManifest.h"

#include "core/base/Base64.h"
#include "core/base/SHA256.h"
#include "core/json/JSONArray.h"
#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordReader.h"
#include "handoff/CaptureMarker.h"
#include "handoff/HandoffConsent.h"
#include "handoff/HandoffJSONMembers.h"
#include "handoff/TransferDisk.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace nolt {

namespace {

// 8 times 1,048,576 bytes, or 8 MiB. make passes it as the limit when it reads a segment.
constexpr std::int64_t kMaximumSegmentBytes = 8'388'608;

std::unexpected<HandoffError> invalidManifest() { return handoffFailure(LocalHandoffError::invalidMessage); }

// A failed status keeps its FileError, while something that exists but is not a folder becomes
// invalidMessage, so the two lead to different sentences.
std::expected<void, HandoffError> isFolder(FileSystem& files, const std::filesystem::path& path) {
    std::expected<FileStatus, FileError> status = files.linkStatus(path);
    if (!status) return handoffFailure(status.error());
    if (!status->isDirectory()) return invalidManifest();
    return {};
}

// Keeps three outcomes apart: no file is a success holding an empty optional, an unreadable file
// is an error, and otherwise the optional holds the bytes.
std::expected<std::optional<std::string>, HandoffError> readIfPresent(FileSystem& files,
                                                                      const std::filesystem::path& path) {
    if (!files.exists(path)) return std::optional<std::string>();
    auto bytes = TransferDisk::read(files, path, LocalCaptureManifest::kMaximumRecordBytes);
    if (!bytes) return std::unexpected(bytes.error());
    return std::optional<std::string>(std::move(*bytes));
}

// Sorts its own copy, so the order in the manifest stays as it was. Text order equals number order
// because the names are zero-padded: 0002.aac comes before 0010.aac, while a bare 10 would come
// before 2.
std::vector<WatchTransferFile> sortedByName(std::vector<WatchTransferFile> files) {
    std::sort(files.begin(), files.end(),
              [](const WatchTransferFile& a, const WatchTransferFile& b) { return a.name < b.name; });
    return files;
}

// Both digests are hashes of what this writes, so adding, renaming or dropping a member changes
// them. Sender and receiver must write the same members for a receipt to match.
void writeManifest(JSONWriter& writer, const LocalCaptureManifest& manifest) {
    writer.beginObject();
    writer.key("captureID");
    writer.string(manifest.captureID.text());
    // An absent consent or photos list is left out, not written as null. read relies on that for
    // consent, where the presence of the member alone means there is one.
    if (manifest.consent) {
        writer.key("consent");
        writer.string(Base64::encode(*manifest.consent));
    }
    writer.key("markers");
    writer.string(Base64::encode(manifest.markers));
    if (manifest.photos) {
        writer.key("photos");
        WatchTransferFile::writeList(writer, *manifest.photos);
    }
    writer.key("schemaVersion");
    writer.integer(manifest.schemaVersion);
    writer.key("segments");
    WatchTransferFile::writeList(writer, manifest.segments);
    writer.key("sidecar");
    writer.string(Base64::encode(manifest.sidecar));
    writer.endObject();
}

// The style is a parameter because the two digests use different ones: encoded follows
// TransferDisk::kEncodingStyle, while contentDigest fixes its own and so does not move with the
// transfer encoding.
std::expected<std::string, HandoffError> encodedIn(const LocalCaptureManifest& manifest, JSONStyle style) {
    JSONWriter writer(style);
    writeManifest(writer, manifest);
    return HandoffJSON::finished(std::move(writer));
}

// Dereferences the photo lists of both the manifest and the sidecar, so validate must have settled
// the version rules first. It has also established equal counts and distinct names, so finding an
// entry for each photo here accounts for the whole sidecar list.
std::expected<void, HandoffError> checkPhotos(const LocalCaptureManifest& manifest, const CaptureSidecar& sidecar) {
    for (const WatchTransferFile& photo : *manifest.photos) {
        if (auto valid = photo.validate(); !valid) return valid;
        if (photo.kind != WatchTransferFile::Kind::photo || photo.captureID != manifest.captureID)
            return invalidManifest();
        const auto listed =
            std::find_if(sidecar.photos->begin(), sidecar.photos->end(),
                         [&](const CapturePhoto& entry) { return entry.id.text() + ".jpg" == photo.name; });
        // The descriptor must repeat the size and hash recorded in the sidecar; a matching name is
        // not enough.
        if (listed == sidecar.photos->end() || listed->byteCount != photo.byteCount || listed->sha256 != photo.sha256) {
            return invalidManifest();
        }
    }
    return {};
}

std::expected<void, HandoffError> checkSegments(const LocalCaptureManifest& manifest, const CaptureSidecar& sidecar) {
    const std::vector<WatchTransferFile> sorted = sortedByName(manifest.segments);
    if (sidecar.segmentTimings) {
        // Compared as sets, so the order of the timings does not matter, but a timing without a
        // segment or a segment without a timing fails. A sidecar with no timings skips this test.
        std::set<std::string> timed;
        for (const auto& timing : *sidecar.segmentTimings) timed.insert(timing.name);
        std::set<std::string> named;
        for (const auto& segment : sorted) named.insert(segment.name);
        if (timed != named) return invalidManifest();
    }
    // The position in the sorted list gives the expected name. For 0001.aac, 0003.aac the second
    // position expects 0002.aac and the manifest is refused.
    for (std::size_t at = 0; at < sorted.size(); ++at) {
        if (auto valid = sorted[at].validate(); !valid) return valid;
        // Numbered from 0001.aac with no gap, whatever order the list holds them in.
        if (sorted[at].captureID != manifest.captureID || sorted[at].kind != WatchTransferFile::Kind::segment ||
            sorted[at].name !=
                CaptureBundle::segmentFileName(static_cast<int>(at) + CaptureBundle::firstSegmentIndex)) {
            return invalidManifest();
        }
    }
    return {};
}

// Needs sidecar.endedAt to be set, which validate checks before it calls this.
std::expected<void, HandoffError> checkTimes(const LocalCaptureManifest& manifest, const CaptureSidecar& sidecar) {
    std::vector<CaptureSidecar::Pause> pauses = sidecar.pauses;
    std::sort(pauses.begin(), pauses.end(), [](const auto& a, const auto& b) { return a.from < b.from; });
    Timestamp earliest = sidecar.startedAt;
    for (const auto& pause : pauses) {
        // With a start at 0 and pauses 10 to 20 and 15 to 30, the second begins before 20 and is
        // refused. A second pause from 20 to 30 would pass, as touching pauses do not overlap.
        if (pause.from < earliest) return invalidManifest();
        earliest = pause.to;
    }
    std::expected<std::vector<CaptureMarker>, JSONError> markers = CaptureMarker::decode(manifest.markers);
    if (!markers) return handoffFailure(markers.error());
    const double duration =
        sidecar.endedAt->secondsSinceReferenceDate() - sidecar.startedAt.secondsSinceReferenceDate();
    for (const CaptureMarker& marker : *markers) {
        // A marker may lie up to one second past the end: for a 60 second capture 61 passes and
        // 61.5 does not. The isfinite test is needed because both comparisons are false for NaN.
        if (!std::isfinite(marker.at) || marker.at < 0 || marker.at > duration + 1) return invalidManifest();
    }
    return {};
}

}  // namespace

std::expected<LocalCaptureManifest, HandoffError> LocalCaptureManifest::make(const CaptureBundle& bundle) {
    FileSystem& files = bundle.files();
    if (auto folder = isFolder(files, bundle.directory()); !folder) return std::unexpected(folder.error());
    if (auto folder = isFolder(files, bundle.segmentsDirectory()); !folder) return std::unexpected(folder.error());
    auto sidecarBytes = TransferDisk::read(files, bundle.sidecarURL(), kMaximumRecordBytes);
    if (!sidecarBytes) return std::unexpected(sidecarBytes.error());
    std::expected<CaptureSidecar, CaptureSidecarError> sidecar = CaptureSidecar::decode(*sidecarBytes);
    if (!sidecar) return handoffFailure(sidecar.error());
    // The id the bundle goes by and the id in its sidecar must agree, since each descriptor below
    // is made with the sidecar's.
    if (bundle.captureId() != sidecar->captureId) return invalidManifest();

    LocalCaptureManifest manifest;
    manifest.captureID = sidecar->captureId;
    // The decoded record is encoded again instead of passing on the bytes from disk, so
    // differences in spacing or member order in the stored file do not reach the digest.
    std::expected<std::string, JSONError> canonical = sidecar->encoded();
    if (!canonical) return handoffFailure(canonical.error());
    manifest.sidecar = std::move(*canonical);
    auto markers = readIfPresent(files, bundle.markersURL());
    if (!markers) return std::unexpected(markers.error());
    if (*markers) {
        manifest.markers = std::move(**markers);
    } else {
        std::expected<std::string, JSONError> none = CaptureMarker::encode({});
        if (!none) return handoffFailure(none.error());
        manifest.markers = std::move(*none);
    }
    auto consent = readIfPresent(files, bundle.consentURL());
    if (!consent) return std::unexpected(consent.error());
    manifest.consent = std::move(*consent);

    auto segmentURLs = bundle.segmentURLs();
    if (!segmentURLs) return std::unexpected(segmentURLs.error());
    for (const auto& url : *segmentURLs) {
        auto bytes = TransferDisk::read(files, url, kMaximumSegmentBytes);
        if (!bytes) return std::unexpected(bytes.error());
        // Only the descriptor is kept. The bytes go at the end of each pass, so one segment at a
        // time is in memory, and send reads the file again when the computer asks for it.
        auto file = WatchTransferFile::make(manifest.captureID, WatchTransferFile::Kind::segment,
                                            url.filename().string(), *bytes);
        if (!file) return std::unexpected(file.error());
        manifest.segments.push_back(std::move(*file));
    }
    if (sidecar->photos) {
        manifest.photos.emplace();
        for (const CapturePhoto& photo : *sidecar->photos) {
            auto bytes = bundle.readPhoto(photo);
            if (!bytes) return std::unexpected(bytes.error());
            auto file = WatchTransferFile::make(manifest.captureID, WatchTransferFile::Kind::photo,
                                                photo.id.text() + ".jpg", *bytes);
            if (!file) return std::unexpected(file.error());
            manifest.photos->push_back(std::move(*file));
        }
        // validate accepts a photos list only under version 2.
        manifest.schemaVersion = 2;
    }
    // Holds a manifest made here to the same rules as any other, so a recorder finds out about an
    // unsuitable capture before it offers it.
    if (auto valid = manifest.validate(); !valid) return std::unexpected(valid.error());
    return manifest;
}

// The order matters: the checks up to the photo rules establish the optionals that checkPhotos and
// checkTimes dereference without asking. The first rule that fails decides the error.
std::expected<void, HandoffError> LocalCaptureManifest::validate() const {
    std::expected<CaptureSidecar, CaptureSidecarError> decoded = CaptureSidecar::decode(sidecar);
    if (!decoded) return handoffFailure(decoded.error());
    const CaptureSidecar& record = *decoded;
    if ((schemaVersion != 1 && schemaVersion != 2) || record.captureId != captureID) return invalidManifest();
    // A capture with no end is still unfinished, and checkTimes needs the end to work out the
    // duration.
    if (!record.endedAt) return invalidManifest();
    if (segments.empty() || segments.size() > kMaximumSegments) return invalidManifest();
    // These limits apply to the raw bytes. In the JSON they take about a third more room as
    // Base64.
    if (static_cast<std::int64_t>(sidecar.size()) > kMaximumRecordBytes ||
        static_cast<std::int64_t>(markers.size()) > kMaximumRecordBytes ||
        (consent && static_cast<std::int64_t>(consent->size()) > kMaximumRecordBytes)) {
        return invalidManifest();
    }
    // A sidecar with an empty photo list counts as having none, so it fits version 1. Version 2
    // needs photos on both sides, in equal number.
    const bool listsPhotos = record.photos && !record.photos->empty();
    if (schemaVersion == 1 && (photos || listsPhotos)) return invalidManifest();
    if (schemaVersion == 2 && (!photos || !listsPhotos || photos->size() != record.photos->size()))
        return invalidManifest();
    std::set<std::string> names;
    for (const WatchTransferFile& file : transferFiles()) {
        // Names must be distinct across segments and photos together, because the missing, segment
        // and saved messages identify a file by its name alone.
        if (!names.insert(file.name).second) return invalidManifest();
    }
    if (photos) {
        if (auto checked = checkPhotos(*this, record); !checked) return checked;
    }
    if (auto checked = checkSegments(*this, record); !checked) return checked;
    // Summed only after checkPhotos and checkSegments have run validate on each descriptor, so no
    // unchecked byteCount enters the total.
    std::int64_t total = 0;
    for (const WatchTransferFile& file : transferFiles()) total += file.byteCount;
    if (total > kMaximumTotalBytes) return invalidManifest();
    if (auto checked = checkTimes(*this, record); !checked) return checked;
    if (consent) {
        // The decoded consent is thrown away; this only establishes that the bytes can be decoded.
        std::expected<HandoffConsent, JSONError> decodedConsent = HandoffConsent::decode(*consent);
        if (!decodedConsent) return handoffFailure(decodedConsent.error());
    }
    return {};
}

std::expected<std::string, HandoffError> LocalCaptureManifest::encoded() const {
    return encodedIn(*this, TransferDisk::kEncodingStyle);
}

void LocalCaptureManifest::write(JSONWriter& writer) const { writeManifest(writer, *this); }

std::expected<LocalCaptureManifest, HandoffError> LocalCaptureManifest::decode(std::string_view bytes) {
    auto document = JSONDocument::parse(bytes);
    if (!document) return handoffFailure(document.error());
    return HandoffJSON::decoded(document->root(), read);
}

// Failures gather in the reader instead of being returned, so the manifest built here means
// something only if the reader has not failed. HandoffJSON::decoded is handed this function to run
// on the document's root.
LocalCaptureManifest LocalCaptureManifest::read(RecordReader& reader) {
    LocalCaptureManifest manifest;
    reader.required("schemaVersion", manifest.schemaVersion);
    HandoffJSON::requiredUUID(reader, "captureID", manifest.captureID);
    HandoffJSON::requiredBytes(reader, "sidecar", manifest.sidecar);
    HandoffJSON::requiredBytes(reader, "markers", manifest.markers);
    // A consent member, even a null one, must hold Base64 text: no manifest writes it otherwise.
    if (!reader.failed() && reader.object().find("consent")) {
        // requiredBytes fills a plain string, so the optional has to hold one first.
        manifest.consent.emplace();
        HandoffJSON::requiredBytes(reader, "consent", *manifest.consent);
    }
    HandoffJSON::requiredRecords(reader, "segments", manifest.segments, WatchTransferFile::read);
    HandoffJSON::optionalRecords(reader, "photos", manifest.photos, WatchTransferFile::read);
    return manifest;
}

// Sensitive to list order: the same segments listed differently give another digest. A receipt
// therefore fits only a manifest that encodes to the same bytes.
std::expected<std::string, HandoffError> LocalCaptureManifest::digest() const {
    auto bytes = encoded();
    if (!bytes) return bytes;
    return SHA256::hexDigest(*bytes);
}

// Two manifests of one capture match here even if their sidecars differ in the handoff record or
// their files are listed in another order. Markers, consent and schemaVersion stay in the hash, so
// a change to one of those still makes a different capture.
std::expected<std::string, HandoffError> LocalCaptureManifest::contentDigest() const {
    std::expected<CaptureSidecar, CaptureSidecarError> record = CaptureSidecar::decode(sidecar);
    if (!record) return handoffFailure(record.error());
    // How and when the capture travelled is not part of what it is.
    record->handoff.reset();
    std::expected<std::string, JSONError> canonical = record->encoded();
    if (!canonical) return handoffFailure(canonical.error());
    // Works on a copy, so neither the sidecar nor the list order of this manifest changes, and
    // digest gives the same result afterwards.
    LocalCaptureManifest content = *this;
    content.sidecar = std::move(*canonical);
    content.segments = sortedByName(segments);
    if (photos) content.photos = sortedByName(*photos);
    auto bytes = encodedIn(content, JSONStyle::compactSortedPlainSlashes);
    if (!bytes) return bytes;
    return SHA256::hexDigest(*bytes);
}

// Returns copies, segments first and then photos. send keeps such a list after its manifest has
// been moved away.
std::vector<WatchTransferFile> LocalCaptureManifest::transferFiles() const {
    std::vector<WatchTransferFile> files = segments;
    if (photos) files.insert(files.end(), photos->begin(), photos->end());
    return files;
}

// Writes version 1, the only one that belongsTo and send accept.
LocalCaptureReceipt LocalCaptureReceipt::make(const UUID& captureID, std::string manifestSHA256, Timestamp receivedAt) {
    return LocalCaptureReceipt{1, captureID, std::move(manifestSHA256), receivedAt};
}

bool LocalCaptureReceipt::belongsTo(const LocalCaptureManifest& manifest) const {
    const std::expected<std::string, HandoffError> digest = manifest.digest();
    // A manifest that cannot be encoded has no digest, and no receipt belongs to it. The test of
    // digest comes before it is dereferenced.
    return schemaVersion == 1 && captureID == manifest.captureID && digest && manifestSHA256 == *digest;
}

std::expected<std::string, HandoffError> LocalCaptureReceipt::encoded() const {
    JSONWriter writer(TransferDisk::kEncodingStyle);
    write(writer);
    return HandoffJSON::finished(std::move(writer));
}

void LocalCaptureReceipt::write(JSONWriter& writer) const {
    writer.beginObject();
    writer.key("captureID");
    writer.string(captureID.text());
    writer.key("manifestSHA256");
    writer.string(manifestSHA256);
    writer.key("receivedAt");
    // Stored as a number of seconds from the reference date, not as date text.
    writer.number(receivedAt.secondsSinceReferenceDate());
    writer.key("schemaVersion");
    writer.integer(schemaVersion);
    writer.endObject();
}

std::expected<LocalCaptureReceipt, HandoffError> LocalCaptureReceipt::decode(std::string_view bytes) {
    auto document = JSONDocument::parse(bytes);
    if (!document) return handoffFailure(document.error());
    return HandoffJSON::decoded(document->root(), read);
}

// Takes whatever schemaVersion is there; the version is judged later, in belongsTo or send.
LocalCaptureReceipt LocalCaptureReceipt::read(RecordReader& reader) {
    LocalCaptureReceipt receipt;
    reader.required("schemaVersion", receipt.schemaVersion);
    HandoffJSON::requiredUUID(reader, "captureID", receipt.captureID);
    reader.required("manifestSHA256", receipt.manifestSHA256);
    reader.required("receivedAt", receipt.receivedAt);
    return receipt;
}

}  // namespace nolt
