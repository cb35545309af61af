// The bundle folder: names, the recording side's writers and the receiving side's readers and
// validation.
#include "handoff/CaptureBundle.h"

#include "handoff/RecordingNames.h"
#include "handoff/TransferDisk.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace nolt {

namespace {

// Also used for folders: the name it carries may be that of the bundle folder or of "segments",
// not just of an audio file.
CaptureBundleError invalidSegment(std::string name) {
    return CaptureBundleError{.kind = CaptureBundleError::Case::invalidSegment, .name = std::move(name)};
}

// Refuses anything at `path` that is not a real folder; a missing one is the platform's error.
[[nodiscard]] std::expected<void, HandoffError> requireRealFolder(FileSystem& files,
                                                                  const std::filesystem::path& path) {
    // linkStatus describes the entry itself and not what it points to, so a symbolic link to a
    // folder is not a directory here and is refused.
    auto status = files.linkStatus(path);
    if (!status) return handoffFailure(status.error());
    if (!status->isDirectory()) return handoffFailure(invalidSegment(path.filename().string()));
    return {};
}

}  // namespace

// The file system is kept as a pointer, not a reference, so that bundles stay assignable as
// values.
CaptureBundle::CaptureBundle(Path directory, FileSystem& files) : directory_(std::move(directory)), files_(&files) {}

// Works on the path alone and never touches the disk. A path that ends in a separator has an empty
// filename, hence no extension and no id.
std::optional<UUID> CaptureBundle::captureId() const {
    const Path name = directory_.filename();
    // extension() includes the leading dot, so the dot is put in front of the constant before
    // comparing.
    if (name.extension().string() != "." + std::string(pathExtension)) {
        return std::nullopt;
    }
    return UUID::parse(name.stem().string());
}

std::string CaptureBundle::directoryName(const UUID& captureId) {
    return captureId.text() + "." + std::string(pathExtension);
}

std::string CaptureBundle::segmentFileName(int index) { return fmt::format("{:04d}.{}", index, segmentPathExtension); }

std::expected<CaptureBundle, HandoffError> CaptureBundle::create(const Path& parent, const CaptureSidecar& sidecar,
                                                                 FileSystem& files) {
    // Checked before anything is created, so an invalid sidecar leaves no folder behind, although
    // writeSidecar validates again.
    if (auto valid = sidecar.validate(); !valid) return handoffFailure(valid.error());
    CaptureBundle bundle(parent / directoryName(sidecar.captureId), files);
    if (files.exists(bundle.directory())) {
        return handoffFailure(
            CaptureBundleError{.kind = CaptureBundleError::Case::alreadyExists, .captureId = sidecar.captureId});
    }
    // The bundle folder gets no call of its own: making "segments" has to bring its parent into
    // being, and the sidecar written next relies on that.
    if (auto made = TransferDisk::createDirectory(files, bundle.segmentsDirectory()); !made) {
        return std::unexpected(made.error());
    }
    if (auto written = bundle.writeSidecar(sidecar); !written) {
        return std::unexpected(written.error());
    }
    return bundle;
}

std::expected<void, HandoffError> CaptureBundle::writeSidecar(const CaptureSidecar& sidecar) const {
    if (auto valid = sidecar.validate(); !valid) return handoffFailure(valid.error());
    auto bytes = sidecar.encoded();
    if (!bytes) return handoffFailure(bytes.error());
    // The same limit as readBoundedIfPresent applies, so a sidecar written here is never too large
    // to be read back. Exactly 1,048,576 bytes still passes.
    if (static_cast<std::int64_t>(bytes->size()) > maximumJSONBytes)
        return handoffFailure(LocalHandoffError::invalidMessage);
    return TransferDisk::write(*files_, *bytes, sidecarURL());
}

// Encoding comes first, so a list that cannot be encoded leaves the present "markers.json"
// untouched. The new content replaces the whole file; nothing is merged with the markers already
// there.
std::expected<void, HandoffError> CaptureBundle::writeMarkers(const std::vector<CaptureMarker>& markers) const {
    auto bytes = CaptureMarker::encode(markers);
    if (!bytes) return handoffFailure(bytes.error());
    if (auto replaced = files_->replaceAtomically(markersURL(), *bytes); !replaced)
        return handoffFailure(replaced.error());
    return {};
}

std::expected<void, HandoffError> CaptureBundle::writeConsent(const HandoffConsent& consent) const {
    auto bytes = consent.encoded();
    if (!bytes) return handoffFailure(bytes.error());
    if (auto replaced = files_->replaceAtomically(consentURL(), *bytes); !replaced)
        return handoffFailure(replaced.error());
    return {};
}

// Changes are made on a decoded copy and reach the disk in the single write at the end, so title
// and handoff record appear together and a refused title changes nothing.
std::expected<void, HandoffError> CaptureBundle::prepareTitleForHandoff(const std::optional<std::string>& title,
                                                                        CaptureSidecar::HandoffPath path,
                                                                        const Clock& clock) const {
    auto sidecar = readSidecar();
    if (!sidecar) return std::unexpected(sidecar.error());
    if (!sidecar->endedAt) return handoffFailure(LocalHandoffError::incomplete);
    // A repeated call succeeds without writing. A different title or path given the second time is
    // ignored, and the first sending time stays.
    if (sidecar->handoff) return {};
    // Without a title the sidecar keeps the one it has. A title that normalises to nothing is an
    // error, not a request to clear it.
    if (title) {
        std::optional<std::string> normalized = RecordingNames::normalize(*title);
        if (!normalized)
            return handoffFailure(CaptureSidecarError::of(CaptureSidecarError::Case::invalidRecordingTitle));
        sidecar->recordingTitle = std::move(normalized);
    }
    sidecar->handoff = CaptureSidecar::HandoffRecord{.path = path, .sentAt = clock.now()};
    return writeSidecar(*sidecar);
}

// The two layers of the result keep absence and failure apart: an empty optional means there is no
// such file, while an error means that it exists but could not be read within the limit.
std::expected<std::optional<std::string>, HandoffError> CaptureBundle::readBoundedIfPresent(const Path& file) const {
    if (!files_->exists(file)) return std::optional<std::string>();
    auto bytes = TransferDisk::read(*files_, file, maximumJSONBytes);
    if (!bytes) return std::unexpected(bytes.error());
    return std::optional<std::string>(*std::move(bytes));
}

namespace {

// Decodes a bundle JSON file read by readBoundedIfPresent; an absent file stays absent.
template <class Decode>
auto decodeIfPresent(std::expected<std::optional<std::string>, HandoffError> bytes, Decode decode)
    -> std::expected<std::optional<typename decltype(decode(std::string_view()))::value_type>, HandoffError> {
    using Value = typename decltype(decode(std::string_view()))::value_type;
    // Three outcomes stay distinct: a failed read passes through unchanged, an absent file becomes
    // an empty optional, and bytes that do not decode become an error. Broken JSON is therefore
    // never mistaken for a missing file.
    if (!bytes) return std::unexpected(bytes.error());
    if (!*bytes) return std::optional<Value>();
    auto value = decode(**bytes);
    if (!value) return handoffFailure(value.error());
    return std::optional<Value>(*std::move(value));
}

}  // namespace

std::expected<CaptureSidecar, HandoffError> CaptureBundle::readSidecar() const {
    // The sidecar is opened without following a link at its own name; a linked bundle folder
    // would lead the read elsewhere all the same.
    if (auto status = files_->linkStatus(directory_); status && status->isSymbolicLink()) {
        return handoffFailure(invalidSegment(directory_.filename().string()));
    }
    auto sidecar = decodeIfPresent(readBoundedIfPresent(sidecarURL()), CaptureSidecar::decode);
    if (!sidecar) return std::unexpected(sidecar.error());
    // Absence is an error only for the sidecar; readMarkers and readConsent accept it.
    if (!*sidecar) return handoffFailure(CaptureBundleError{.kind = CaptureBundleError::Case::missingSidecar});
    return **std::move(sidecar);
}

std::expected<std::vector<CaptureMarker>, HandoffError> CaptureBundle::readMarkers() const {
    auto markers = decodeIfPresent(readBoundedIfPresent(markersURL()), CaptureMarker::decode);
    if (!markers) return std::unexpected(markers.error());
    return std::move(*markers).value_or(std::vector<CaptureMarker>());
}

std::expected<std::optional<HandoffConsent>, HandoffError> CaptureBundle::readConsent() const {
    return decodeIfPresent(readBoundedIfPresent(consentURL()), HandoffConsent::decode);
}

// Selects by name alone: "intro.aac" is kept although it has no number, "0001.AAC" is not, and a
// folder with a matching name would be listed. Callers that need regular files must check that
// themselves, as validate does.
std::expected<std::vector<CaptureBundle::Path>, HandoffError> CaptureBundle::segmentURLs() const {
    const Path folder = segmentsDirectory();
    if (!files_->exists(folder)) return std::vector<Path>();
    auto names = files_->listFolder(folder, HiddenEntries::skip);
    if (!names) return handoffFailure(names.error());
    const std::string suffix = "." + std::string(segmentPathExtension);
    std::vector<std::string> kept;
    std::copy_if(names->begin(), names->end(), std::back_inserter(kept),
                 [&](const std::string& name) { return name.size() > suffix.size() && name.ends_with(suffix); });
    // Names are compared as text, and the zero padding makes that the numeric order among
    // four-digit names: "0002.aac" comes before "0010.aac", whereas "2.aac" would come after
    // "10.aac".
    std::stable_sort(kept.begin(), kept.end());
    std::vector<Path> urls;
    urls.reserve(kept.size());
    for (const std::string& name : kept) urls.push_back(folder / name);
    return urls;
}

std::expected<CaptureBundle::Path, HandoffError> CaptureBundle::nextSegmentURL() const {
    auto segments = segmentURLs();
    if (!segments) return std::unexpected(segments.error());
    // Starting one below the first index makes an empty bundle yield 0 + 1, which is "0001.aac".
    int highest = firstSegmentIndex - 1;
    for (const Path& segment : *segments) {
        const std::string stem = segment.stem().string();
        int index = 0;
        const auto [end, error] = std::from_chars(stem.data(), stem.data() + stem.size(), index);
        // Only a stem that is a number to its last character counts, so "12a" is ignored. Gaps are
        // not filled: with "0001.aac" and "0003.aac" present the result is "0004.aac", which keeps
        // new audio behind the old.
        if (error == std::errc() && end == stem.data() + stem.size()) highest = std::max(highest, index);
    }
    return segmentsDirectory() / segmentFileName(highest + 1);
}

std::expected<std::string, HandoffError> CaptureBundle::readPhoto(const CapturePhoto& photo) const {
    // The folder is checked first because a linked "photos" would lead the read out of the bundle,
    // whatever the check on the file itself.
    auto status = files_->linkStatus(photosDirectory());
    if (!status) return handoffFailure(status.error());
    if (!status->isDirectory()) return handoffFailure(CaptureSidecarError::of(CaptureSidecarError::Case::invalidPhoto));
    auto bytes = TransferDisk::read(*files_, photoURL(photo), CapturePhoto::maximumBytes);
    if (!bytes) {
        // Every refusal of the bounded read, a failing read included, is the same refusal here.
        return handoffFailure(WatchTransferError::invalidPacket);
    }
    if (auto verified = photo.verify(*bytes); !verified) return handoffFailure(verified.error());
    return *std::move(bytes);
}

// The folder checks come first because each later read goes through those folders. Markers and
// consent are decoded only to prove that they can be; their values are dropped.
std::expected<void, HandoffError> CaptureBundle::validate() const {
    if (auto real = requireRealFolder(*files_, directory_); !real) return real;
    if (auto real = requireRealFolder(*files_, segmentsDirectory()); !real) return real;
    auto sidecar = readSidecar();
    if (!sidecar) return std::unexpected(sidecar.error());
    // A folder name without a valid id gives an empty optional, which equals no UUID, so it ends
    // in this same error.
    if (captureId() != sidecar->captureId) {
        return handoffFailure(CaptureBundleError{.kind = CaptureBundleError::Case::nameDoesNotMatchSidecar});
    }
    if (auto markers = readMarkers(); !markers) return std::unexpected(markers.error());
    if (auto consent = readConsent(); !consent) return std::unexpected(consent.error());
    // Only photos listed in the sidecar are read, so a bundle that lists none needs no "photos"
    // folder.
    if (sidecar->photos) {
        for (const CapturePhoto& photo : *sidecar->photos) {
            if (auto bytes = readPhoto(photo); !bytes) return std::unexpected(bytes.error());
        }
    }
    auto segments = segmentURLs();
    if (!segments) return std::unexpected(segments.error());
    // segmentURLs looked only at names, so links and folders called "NNNN.aac" are caught here. An
    // empty "segments" folder passes.
    for (const Path& segment : *segments) {
        auto status = files_->linkStatus(segment);
        if (!status) return handoffFailure(status.error());
        if (!status->isRegular()) return handoffFailure(invalidSegment(segment.filename().string()));
    }
    return {};
}

}  // namespace nolt
