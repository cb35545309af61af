// Adding photos on the recording side, in two halves so that a photo's file is complete and on
// the disk before the sidecar lists it.
#include "handoff/CaptureBundle.h"

#include "handoff/TransferDisk.h"

#include <algorithm>

namespace nolt {

namespace {

std::unexpected<HandoffError> invalidPhoto() {
    return handoffFailure(CaptureSidecarError::of(CaptureSidecarError::Case::invalidPhoto));
}

}  // namespace

// Checks the photo and the free space, then writes the file. The sidecar is left untouched, so the
// returned entry counts as part of the capture only after commitPhoto().
std::expected<CapturePhoto, HandoffError> CaptureBundle::preparePhoto(std::string_view jpeg, double at,
                                                                      std::optional<std::string> caption) const {
    auto photo = CapturePhoto::make(UUID::random(), at, std::move(caption), jpeg);
    if (!photo) return handoffFailure(photo.error());
    if (auto space = TransferDisk::checkStorage(*files_, directory_, jpeg.size()); !space) {
        return std::unexpected(space.error());
    }
    // A missing photos folder is fine here, but something else under that name is refused before
    // any byte is written.
    if (files_->exists(photosDirectory())) {
        auto status = files_->linkStatus(photosDirectory());
        if (!status) return handoffFailure(status.error());
        if (!status->isDirectory()) return invalidPhoto();
    }
    if (auto written = TransferDisk::write(*files_, jpeg, photoURL(*photo)); !written) {
        return std::unexpected(written.error());
    }
    return *std::move(photo);
}

// Reads the sidecar afresh, appends the entry and writes the record back, so changes made to it
// since preparePhoto() are kept.
std::expected<void, HandoffError> CaptureBundle::commitPhoto(const CapturePhoto& photo) const {
    auto sidecar = readSidecar();
    if (!sidecar) return std::unexpected(sidecar.error());
    std::vector<CapturePhoto> photos = sidecar->photos.value_or(std::vector<CapturePhoto>());
    // Only a running iPhone capture takes photos. With 63 listed one more is accepted, with 64
    // none; an id already listed is refused too.
    if (sidecar->deviceKind != CaptureSidecar::DeviceKind::iphone || sidecar->endedAt ||
        photos.size() >= CapturePhoto::maximumCount ||
        std::any_of(photos.begin(), photos.end(), [&](const CapturePhoto& listed) { return listed.id == photo.id; })) {
        return invalidPhoto();
    }
    // Only the success of the read matters, the bytes are dropped: an entry whose file cannot be
    // read back must not be listed.
    if (auto bytes = readPhoto(photo); !bytes) return std::unexpected(bytes.error());
    photos.push_back(photo);
    // A capture starts at version 1, and validate() refuses photos in anything but version 2, so
    // the version is raised before the check.
    sidecar->schemaVersion = 2;
    sidecar->photos = std::move(photos);
    if (auto valid = sidecar->validate(); !valid) return handoffFailure(valid.error());
    return writeSidecar(*sidecar);
}

std::expected<CapturePhoto, HandoffError> CaptureBundle::addPhoto(std::string_view jpeg, double at,
                                                                  std::optional<std::string> caption) const {
    auto photo = preparePhoto(jpeg, at, std::move(caption));
    if (!photo) return photo;
    // The file was written but not listed; it is removed so that a failed add leaves no stray
    // photo.
    if (auto committed = commitPhoto(*photo); !committed) {
        (void)files_->removeFile(photoURL(*photo));
        return std::unexpected(committed.error());
    }
    return photo;
}

}  // namespace nolt
