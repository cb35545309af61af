/*
 * Keeps one folder per capture on disk, where the stored manifest marks a capture as offered and a
 * receipt beside it marks it as delivered. A snapshot writes the manifest, acknowledge later
 * compares a receipt with that stored manifest before saving it, and the delivered set is worked
 * out again from the folders on each call. No record is cached in memory, so the files are the
 * only state, and one mutex is held through each of these three operations.
 */
#include "handoff/LocalCaptureOutbox.h"

#include "core/base/MutexLock.h"
#include "handoff/TransferDisk.h"

namespace nolt {

namespace {

constexpr const char* kManifestName = "manifest.json";
constexpr const char* kReceiptName = "receipt.json";

std::unexpected<HandoffError> invalidOutboxRecord() { return handoffFailure(LocalHandoffError::invalidMessage); }

}  // namespace

std::expected<std::unique_ptr<LocalCaptureOutbox>, HandoffError> LocalCaptureOutbox::open(Path root, FileSystem& files,
                                                                                          const Clock& clock) {
    if (auto made = TransferDisk::createDirectory(files, root); !made) return std::unexpected(made.error());
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<LocalCaptureOutbox>(new LocalCaptureOutbox(std::move(root), files, clock));
}

LocalCaptureOutbox::LocalCaptureOutbox(Path root, FileSystem& files, const Clock& clock)
    : root_(std::move(root)), files_(files), clock_(clock) {}

// Decoding alone does not validate, so a stored manifest is checked again on each read, as one
// from outside would be. The id comparison then catches a valid manifest lying in another
// capture's folder.
std::expected<LocalCaptureManifest, HandoffError> LocalCaptureOutbox::readManifest(const UUID& id) const {
    auto bytes = TransferDisk::read(files_, captureFolder(id) / kManifestName, kManifestReadLimit);
    if (!bytes) return std::unexpected(bytes.error());
    auto manifest = LocalCaptureManifest::decode(*bytes);
    if (!manifest) return manifest;
    if (auto valid = manifest->validate(); !valid) return std::unexpected(valid.error());
    if (manifest->captureID != id) return invalidOutboxRecord();
    return manifest;
}

std::expected<LocalCaptureManifest, HandoffError> LocalCaptureOutbox::snapshot(const CaptureBundle& bundle) {
    const MutexLock lock(serial_);
    const std::optional<UUID> id = bundle.captureId();
    if (!id) return invalidOutboxRecord();
    if (files_.exists(captureFolder(*id) / kManifestName)) {
        // Frozen: later changes to the bundle never reach a manifest already offered.
        return readManifest(*id);
    }
    auto sidecar = bundle.readSidecar();
    if (!sidecar) return std::unexpected(sidecar.error());
    // The stamp has to be in the bundle before the manifest is made, because the manifest carries
    // the sidecar's bytes. If a later step fails, the bundle keeps the stamp but no manifest
    // exists, so the next call stamps it again with a new time.
    sidecar->handoff = CaptureSidecar::HandoffRecord{CaptureSidecar::HandoffPath::local, clock_.now(), std::nullopt};
    if (auto written = bundle.writeSidecar(*sidecar); !written) return std::unexpected(written.error());
    auto manifest = LocalCaptureManifest::make(bundle);
    if (!manifest) return manifest;
    auto bytes = manifest->encoded();
    if (!bytes) return std::unexpected(bytes.error());
    if (auto written = TransferDisk::write(files_, *bytes, captureFolder(*id) / kManifestName); !written) {
        return std::unexpected(written.error());
    }
    return manifest;
}

// The receipt is compared with the manifest on disk, so a capture without a readable manifest
// cannot be acknowledged. A second matching receipt replaces the first.
std::expected<void, HandoffError> LocalCaptureOutbox::acknowledge(const LocalCaptureReceipt& receipt) {
    const MutexLock lock(serial_);
    auto manifest = readManifest(receipt.captureID);
    if (!manifest) return std::unexpected(manifest.error());
    if (!receipt.belongsTo(*manifest)) return invalidOutboxRecord();
    auto bytes = receipt.encoded();
    if (!bytes) return std::unexpected(bytes.error());
    return TransferDisk::write(files_, *bytes, captureFolder(receipt.captureID) / kReceiptName);
}

std::expected<std::set<UUID>, HandoffError> LocalCaptureOutbox::deliveredCaptureIDs() {
    const MutexLock lock(serial_);
    auto names = files_.listFolder(root_, HiddenEntries::skip);
    if (!names) return handoffFailure(names.error());
    std::set<UUID> delivered;
    for (const std::string& name : *names) {
        const std::optional<UUID> id = UUID::parse(name);
        if (!id) continue;
        const Path folder = root_ / name;
        // A folder without a receipt is merely undelivered and is passed over before its manifest
        // is read, so a damaged manifest there does not fail the call.
        if (!files_.exists(folder / kReceiptName)) continue;
        auto manifestBytes = TransferDisk::read(files_, folder / kManifestName, kManifestReadLimit);
        if (!manifestBytes) return std::unexpected(manifestBytes.error());
        auto manifest = LocalCaptureManifest::decode(*manifestBytes);
        if (!manifest) return std::unexpected(manifest.error());
        auto receiptBytes = TransferDisk::read(files_, folder / kReceiptName, kReceiptReadLimit);
        if (!receiptBytes) return std::unexpected(receiptBytes.error());
        auto receipt = LocalCaptureReceipt::decode(*receiptBytes);
        if (!receipt) return std::unexpected(receipt.error());
        if (auto valid = manifest->validate(); !valid) return std::unexpected(valid.error());
        // Folder name, manifest and receipt must all name one capture.
        if (receipt->captureID != *id || manifest->captureID != *id || !receipt->belongsTo(*manifest))
            return invalidOutboxRecord();
        delivered.insert(*id);
    }
    return delivered;
}

}  // namespace nolt
