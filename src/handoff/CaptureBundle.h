// A capture bundle: the folder "<UUID>.noltcapture" in which a recorder device keeps one
// finished recording ("capture.json", optional "markers.json" and "consent.json", "segments/"
// with "NNNN.aac" files, "photos/<UUID>.jpg"), and the form in which it travels, file by file
// or as one ZIP archive.
//
// The receiving side validates folders (validate), unpacks archives through a screened
// extraction (unzip), lists segments and reads photos verified. The recording side creates and
// fills bundles, adds photos, prepares the title for handoff and packs archives (zip).
//
// A value: the folder's path and the FileSystem it is reached through (which must outlive
// it); nothing about the disk is cached. Operations are synchronous, block on the disk and
// take no locks: callers serialise their own work on one bundle. Equal when the paths are.
#pragma once

#include "core/base/Clock.h"
#include "core/base/UUID.h"
#include "core/files/FileSystem.h"
#include "handoff/CaptureMarker.h"
#include "handoff/CapturePhoto.h"
#include "handoff/CaptureSidecar.h"
#include "handoff/HandoffConsent.h"
#include "handoff/HandoffError.h"

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

class CaptureBundle {
public:
    using Path = std::filesystem::path;

    static constexpr std::string_view pathExtension = "noltcapture";
    static constexpr std::string_view sidecarFileName = "capture.json";
    static constexpr std::string_view segmentsDirectoryName = "segments";
    static constexpr std::string_view photosDirectoryName = "photos";
    static constexpr std::string_view markersFileName = "markers.json";
    static constexpr std::string_view consentFileName = "consent.json";
    static constexpr std::string_view segmentPathExtension = "aac";
    // Largest sidecar, markers and consent file.
    static constexpr std::int64_t maximumJSONBytes = 1'048'576;
    // The index recordings made here start from, so that every bundle can also be delivered.
    static constexpr int firstSegmentIndex = 1;

    CaptureBundle(Path directory, FileSystem& files);

    const Path& directory() const { return directory_; }
    FileSystem& files() const { return *files_; }
    Path sidecarURL() const { return directory_ / sidecarFileName; }
    Path segmentsDirectory() const { return directory_ / segmentsDirectoryName; }
    Path markersURL() const { return directory_ / markersFileName; }
    Path consentURL() const { return directory_ / consentFileName; }
    Path photosDirectory() const { return directory_ / photosDirectoryName; }
    Path photoURL(const CapturePhoto& photo) const { return photosDirectory() / photo.fileName(); }

    // The capture id in the folder's name: only with the extension exactly "noltcapture" and a
    // name that parses as a UUID (either letter case).
    std::optional<UUID> captureId() const;
    // "<UPPER-CASE UUID>.noltcapture".
    static std::string directoryName(const UUID& captureId);
    // The index in four digits and ".aac" ("0007.aac"); five digits from 10,000 on.
    static std::string segmentFileName(int index);

    // --- Recording side ---------------------------------------------------------------------

    // A new bundle in `parent`: validates the sidecar, refuses an existing target
    // (alreadyExists), creates "segments" and writes the sidecar.
    [[nodiscard]] static std::expected<CaptureBundle, HandoffError> create(const Path& parent,
                                                                           const CaptureSidecar& sidecar,
                                                                           FileSystem& files);
    // Where the recorder writes its next segment: the index after the highest one present,
    // from firstSegmentIndex ("segments/0001.aac") in a bundle without audio, so that every
    // bundle made here numbers its segments as deliveries require.
    [[nodiscard]] std::expected<Path, HandoffError> nextSegmentURL() const;
    // Validates, encodes (at most 1 MiB, else LocalHandoffError::invalidMessage) and writes
    // "capture.json" durably.
    [[nodiscard]] std::expected<void, HandoffError> writeSidecar(const CaptureSidecar& sidecar) const;
    [[nodiscard]] std::expected<void, HandoffError> writeMarkers(const std::vector<CaptureMarker>& markers) const;
    [[nodiscard]] std::expected<void, HandoffError> writeConsent(const HandoffConsent& consent) const;
    // Sets the title (normalised) and a new handoff record (`path`, sent now) once, on a
    // finished recording; an unfinished one is LocalHandoffError::incomplete. A sidecar that
    // already has a handoff record is left as it is.
    [[nodiscard]] std::expected<void, HandoffError> prepareTitleForHandoff(const std::optional<std::string>& title,
                                                                           CaptureSidecar::HandoffPath path,
                                                                           const Clock& clock) const;
    // Writes a photo's file durably under "photos" (not yet listed in the sidecar).
    [[nodiscard]] std::expected<CapturePhoto, HandoffError> preparePhoto(std::string_view jpeg, double at,
                                                                         std::optional<std::string> caption) const;
    // Lists a prepared photo at the end of the sidecar's photos (schema version 2).
    [[nodiscard]] std::expected<void, HandoffError> commitPhoto(const CapturePhoto& photo) const;
    // preparePhoto, then commitPhoto; a refused commit removes the photo's file again.
    [[nodiscard]] std::expected<CapturePhoto, HandoffError> addPhoto(std::string_view jpeg, double at,
                                                                     std::optional<std::string> caption) const;
    // Validates, then packs the bundle's entries into a new ZIP archive written beside
    // `destination` and renamed over it once complete and synced (a file there is replaced, a
    // folder there refuses the rename and stays): the sidecar, markers, consent, segments
    // ascending, then the listed photos in their order, each deflated; no folder entries.
    [[nodiscard]] std::expected<void, HandoffError> zip(const Path& destination) const;

    // --- Receiving side ---------------------------------------------------------------------

    // Reads "capture.json" (missingSidecar when absent; at most 1 MiB, no link) and decodes it.
    // A bundle folder that is a symbolic link is refused with invalidSegment.
    [[nodiscard]] std::expected<CaptureSidecar, HandoffError> readSidecar() const;
    // The markers; empty when "markers.json" is absent.
    [[nodiscard]] std::expected<std::vector<CaptureMarker>, HandoffError> readMarkers() const;
    // The consent record; none when "consent.json" is absent.
    [[nodiscard]] std::expected<std::optional<HandoffConsent>, HandoffError> readConsent() const;
    // The ".aac" files of "segments" (hidden ones skipped) in ascending name order, which is
    // the order of the audio; empty when "segments" is absent.
    [[nodiscard]] std::expected<std::vector<Path>, HandoffError> segmentURLs() const;
    // The photo's bytes, read bounded and verified against its entry.
    [[nodiscard]] std::expected<std::string, HandoffError> readPhoto(const CapturePhoto& photo) const;
    // The checks in their fixed order; the first failure is returned. Reads no audio.
    [[nodiscard]] std::expected<void, HandoffError> validate() const;
    // Unpacks a capture archive into `destination` (created when missing; other items there
    // are left alone) through a staging folder that never survives: screens every entry from
    // the central directory first, extracts only the accepted ones, checks the photo set
    // against the sidecar, names and validates the bundle there and syncs what it extracted,
    // then moves it into place without replacing one that exists (alreadyExists) and syncs
    // `destination`: a bundle that fails validation never appears there.
    [[nodiscard]] static std::expected<CaptureBundle, HandoffError> unzip(const Path& archive, const Path& destination,
                                                                          FileSystem& files);

    friend bool operator==(const CaptureBundle& a, const CaptureBundle& b) { return a.directory_ == b.directory_; }

private:
    // The bytes of a bundle JSON file (at most maximumJSONBytes), or none when it is absent.
    [[nodiscard]] std::expected<std::optional<std::string>, HandoffError> readBoundedIfPresent(const Path& file) const;

    Path directory_;
    FileSystem* files_;
};

}  // namespace nolt
