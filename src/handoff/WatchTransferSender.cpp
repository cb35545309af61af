/*
 * Tracks which files of each watch capture still have to reach the phone, and deletes local copies
 * as receipts allow. registerCapture() describes the segments and seals a manifest once the
 * recording has ended; nextPacket() offers a file, markSent() starts its retry wait, and
 * acknowledge() records the answer. Each operation loads its state from disk and saves any change,
 * so nothing is carried in memory between calls. Deletion follows the save: cleanup() acts on what
 * the state already records, and open() runs it again to finish work that was interrupted.
 */
#include "handoff/WatchTransferSender.h"

#include "handoff/CaptureMarker.h"
#include "handoff/HandoffConsent.h"
#include "handoff/TransferDisk.h"
#include "handoff/WatchTransferDisk.h"
#include "handoff/WatchTransferManifest.h"

#include <algorithm>

namespace nolt {

namespace {

using Kind = WatchTransferFile::Kind;

// Bounds the first read of a segment, when no descriptor exists yet; nextPacket() later uses the
// recorded byteCount as its limit.
constexpr std::int64_t kSegmentReadLimit = 8'388'608;

std::unexpected<HandoffError> invalidPacket() { return handoffFailure(WatchTransferError::invalidPacket); }
std::unexpected<HandoffError> invalidCapture() { return handoffFailure(WatchTransferError::invalidCapture); }

// Lets markSent() and acknowledge() refuse files that are not recorded for the capture, by
// comparing the whole descriptor and not just the name.
bool isOneOf(const WatchTransferSender::State& state, const WatchTransferFile& file) {
    return (state.manifest && *state.manifest == file) ||
           std::find(state.segments.begin(), state.segments.end(), file) != state.segments.end();
}

}  // namespace

// `files` is held by pointer and must outlive the sender.
WatchTransferSender::WatchTransferSender(Path root, Path captures, FileSystem& files)
    : root_(std::move(root)), captures_(std::move(captures)), files_(&files) {}

// Creates `root` but not `captures`, then repeats the cleanup of every known capture, in case an
// earlier run stopped between saving and deleting. One state that cannot be loaded makes opening
// fail.
std::expected<WatchTransferSender, HandoffError> WatchTransferSender::open(Path root, Path captures,
                                                                           FileSystem& files) {
    WatchTransferSender sender(std::move(root), std::move(captures), files);
    if (auto made = TransferDisk::createDirectory(files, sender.root_); !made) return std::unexpected(made.error());
    auto all = sender.states();
    if (!all) return std::unexpected(all.error());
    for (const State& state : *all) {
        if (auto cleaned = sender.cleanup(state); !cleaned) return std::unexpected(cleaned.error());
    }
    return sender;
}

std::expected<WatchTransferSender::State, HandoffError> WatchTransferSender::load(const UUID& id) const {
    const Path url = stateURL(id);
    if (!files_->exists(url)) {
        State fresh;
        fresh.captureID = id;
        return fresh;
    }
    auto bytes = TransferDisk::read(*files_, url, WatchTransferDisk::kWhole);
    if (!bytes) return std::unexpected(bytes.error());
    auto state = State::decode(*bytes);
    if (!state) return state;
    // A stored state is checked against the id of the folder it was found under; a fresh one needs
    // no check.
    if (auto checked = state->check(id); !checked) return std::unexpected(checked.error());
    return state;
}

std::expected<std::vector<WatchTransferSender::State>, HandoffError> WatchTransferSender::states() const {
    auto names = files_->listFolder(root_, HiddenEntries::skip);
    if (!names) return handoffFailure(names.error());
    std::vector<UUID> ids;
    for (const std::string& name : *names) {
        // Entries whose names are not UUIDs are passed over, so other files in `root` do no harm.
        if (std::optional<UUID> id = UUID::parse(name)) ids.push_back(*id);
    }
    // Gives a fixed order that does not depend on the folder listing, so nextPacket() goes through
    // the captures in the same sequence each time.
    std::sort(ids.begin(), ids.end(), [](const UUID& a, const UUID& b) { return a.text() < b.text(); });
    std::vector<State> all;
    for (const UUID& id : ids) {
        auto state = load(id);
        if (!state) return std::unexpected(state.error());
        all.push_back(std::move(*state));
    }
    return all;
}

std::expected<void, HandoffError> WatchTransferSender::save(const State& state) const {
    auto bytes = state.encoded();
    if (!bytes) return std::unexpected(bytes.error());
    return WatchTransferDisk::write(*files_, *bytes, stateURL(state.captureID));
}

// Call it only with a state that has been saved, since what it deletes cannot be sent again. A
// completed capture loses its whole bundle and then its manifest file; otherwise only the
// acknowledged segments go. Files already gone are accepted, which lets it be repeated.
std::expected<void, HandoffError> WatchTransferSender::cleanup(const State& state) const {
    const Path bundle = bundleURL(state.captureID);
    if (state.completed) {
        if (auto removed = WatchTransferDisk::removeIfPresent(*files_, bundle, true); !removed) return removed;
        return WatchTransferDisk::removeIfPresent(*files_, manifestURL(state.captureID), false);
    }
    for (const std::string& name : state.acknowledged) {
        const Path segment = bundle / CaptureBundle::segmentsDirectoryName / name;
        if (auto removed = WatchTransferDisk::removeIfPresent(*files_, segment, false); !removed) return removed;
    }
    return {};
}

// Builds the manifest from the bundle and the segments recorded so far, and writes its file. The
// caller saves the state afterwards, so a saved state never names a manifest that was not written;
// if anything here fails, the changed state is dropped.
std::expected<void, HandoffError> WatchTransferSender::seal(const CaptureBundle& bundle, const CaptureSidecar& sidecar,
                                                            State& state) const {
    WatchTransferManifest manifest;
    manifest.captureID = state.captureID;
    std::expected<std::string, JSONError> sidecarBytes = sidecar.encoded();
    if (!sidecarBytes) return handoffFailure(sidecarBytes.error());
    manifest.sidecar = std::move(*sidecarBytes);
    auto markers = bundle.readMarkers();
    if (!markers) return std::unexpected(markers.error());
    std::expected<std::string, JSONError> markerBytes = CaptureMarker::encode(*markers);
    if (!markerBytes) return handoffFailure(markerBytes.error());
    manifest.markers = std::move(*markerBytes);
    auto consent = bundle.readConsent();
    if (!consent) return std::unexpected(consent.error());
    if (*consent) {
        std::expected<std::string, JSONError> consentBytes = (*consent)->encoded();
        if (!consentBytes) return handoffFailure(consentBytes.error());
        manifest.consent = std::move(*consentBytes);
    }
    // Taken from the state and not from the folder: segments acknowledged during the recording are
    // already deleted, but the manifest must still list them.
    manifest.segments = state.segments;
    if (auto valid = manifest.validate(); !valid) return valid;
    auto bytes = manifest.encoded();
    if (!bytes) return std::unexpected(bytes.error());
    // The digest of these exact bytes is what a completing receipt must repeat for acknowledge()
    // to accept it.
    auto file = WatchTransferFile::make(state.captureID, Kind::manifest, "manifest.json", *bytes);
    if (!file) return std::unexpected(file.error());
    state.manifest = std::move(*file);
    return WatchTransferDisk::write(*files_, *bytes, manifestURL(state.captureID));
}

// May be called again and again while a recording grows: each call adds the new segments, and the
// first call that sees an end time seals the manifest. All changes stay in memory until the save
// near the end, so a failure before it leaves the stored state as it was.
std::expected<void, HandoffError> WatchTransferSender::registerCapture(const CaptureBundle& bundle) {
    auto sidecar = bundle.readSidecar();
    if (!sidecar) return std::unexpected(sidecar.error());
    const UUID id = sidecar->captureId;
    if (bundle.captureId() != id || sidecar->deviceKind != CaptureSidecar::DeviceKind::watch) return invalidCapture();
    // Only the recorder's own bundles: a path elsewhere could make the sender delete it.
    if (bundle.directory().lexically_normal() != bundleURL(id).lexically_normal()) return invalidCapture();
    auto state = load(id);
    if (!state) return std::unexpected(state.error());
    // The phone already has this capture, so registering it again only finishes the deletion.
    if (state->completed) return cleanup(*state);

    auto urls = bundle.segmentURLs();
    if (!urls) return std::unexpected(urls.error());
    const bool finished = sidecar->endedAt.has_value();
    for (const Path& url : *urls) {
        const std::string name = url.filename().string();
        if (!WatchTransferDisk::isSegmentName(name)) {
            // While the recording goes on, the recorder may still be writing other files there.
            if (finished) return invalidCapture();
            continue;
        }
        auto bytes = TransferDisk::read(*files_, url, kSegmentReadLimit);
        if (!bytes) return std::unexpected(bytes.error());
        auto file = WatchTransferFile::make(id, Kind::segment, name, *bytes);
        if (!file) return std::unexpected(file.error());
        const auto known = std::find_if(state->segments.begin(), state->segments.end(),
                                        [&](const WatchTransferFile& held) { return held.name == name; });
        // A known segment is read and described anew on each call; if the result differs from what
        // may already have been sent, that is a conflict.
        if (known != state->segments.end()) {
            if (*known != *file) return handoffFailure(WatchTransferError::conflict);
            continue;
        }
        // A sealed manifest fixes the set of segments, so a new file appearing afterwards is
        // refused, as is one beyond the limit.
        if (state->manifest || state->segments.size() >= segmentLimit) return invalidCapture();
        state->segments.push_back(std::move(*file));
    }
    // Sorted by name, so the manifest's order does not depend on when each segment was found.
    std::sort(state->segments.begin(), state->segments.end(),
              [](const WatchTransferFile& a, const WatchTransferFile& b) { return a.name < b.name; });
    // Sealed once only. The receiver treats a second, different manifest for the same capture as a
    // conflict.
    if (finished && !state->manifest) {
        if (auto sealed = seal(bundle, *sidecar, *state); !sealed) return sealed;
    }
    if (auto saved = save(*state); !saved) return saved;
    return cleanup(*state);
}

std::expected<std::size_t, HandoffError> WatchTransferSender::pendingCaptureCount() const {
    auto all = states();
    if (!all) return std::unexpected(all.error());
    return static_cast<std::size_t>(
        std::count_if(all->begin(), all->end(), [](const State& state) { return !state.completed; }));
}

// Forgets the send times of unfinished captures, so their outstanding files are due at once.
// Acknowledgements are kept, and those segments are not sent again.
std::expected<void, HandoffError> WatchTransferSender::retryPending() {
    auto all = states();
    if (!all) return std::unexpected(all.error());
    for (State& state : *all) {
        if (state.completed) continue;
        state.lastSent.clear();
        if (auto saved = save(state); !saved) return saved;
    }
    return {};
}

// Picks the first file that is due, going through captures in order and segments before the
// manifest. It records nothing: until markSent() is called for the packet, the next call offers
// the same one again.
std::expected<std::optional<WatchTransferPacket>, HandoffError> WatchTransferSender::nextPacket(Timestamp now) const {
    auto all = states();
    if (!all) return std::unexpected(all.error());
    for (const State& state : *all) {
        if (state.completed) continue;
        std::vector<WatchTransferFile> candidates;
        for (const WatchTransferFile& segment : state.segments) {
            if (!state.acknowledged.contains(segment.name)) candidates.push_back(segment);
        }
        // Offered after the segments, without waiting for their receipts, until the capture completes.
        if (state.manifest) candidates.push_back(*state.manifest);
        for (const WatchTransferFile& candidate : candidates) {
            const auto sent = state.lastSent.find(candidate.name);
            // A file that was never sent is due at once. One sent at second 100 is passed over
            // while now - 100 is below retryInterval, and is due again when the difference equals
            // it.
            if (sent != state.lastSent.end() &&
                now.secondsSinceReferenceDate() - sent->second.secondsSinceReferenceDate() < retryInterval) {
                continue;
            }
            const Path url = candidate.kind == Kind::manifest
                                 ? manifestURL(state.captureID)
                                 : bundleURL(state.captureID) / CaptureBundle::segmentsDirectoryName / candidate.name;
            // The file is read and verified before it is offered. If it is unreadable or has
            // changed, the call ends with an error and does not go on to the next candidate.
            auto bytes = TransferDisk::read(*files_, url, candidate.byteCount);
            if (!bytes) return std::unexpected(bytes.error());
            if (auto verified = candidate.verify(*bytes); !verified) return std::unexpected(verified.error());
            return WatchTransferPacket{candidate, url};
        }
    }
    // Empty means nothing is due now; files still waiting for a receipt may become due later.
    return std::optional<WatchTransferPacket>();
}

std::expected<void, HandoffError> WatchTransferSender::markSent(const WatchTransferFile& file, Timestamp now) {
    auto state = load(file.captureID);
    if (!state) return std::unexpected(state.error());
    if (!isOneOf(*state, file)) return invalidPacket();
    state->lastSent[file.name] = now;
    return save(*state);
}

// Unknown files count as not pending. The manifest stays pending until the capture completes,
// because a receipt for it alone is not recorded as an acknowledgement.
std::expected<bool, HandoffError> WatchTransferSender::isPending(const WatchTransferFile& file) const {
    auto state = load(file.captureID);
    if (!state) return std::unexpected(state.error());
    if (state->completed) return false;
    if (state->manifest && *state->manifest == file) return true;
    if (std::find(state->segments.begin(), state->segments.end(), file) != state->segments.end()) {
        return !state->acknowledged.contains(file.name);
    }
    return false;
}

std::expected<void, HandoffError> WatchTransferSender::acknowledge(const WatchTransferReceipt& receipt) {
    if (auto valid = receipt.file.validate(); !valid) return valid;
    if (receipt.schemaVersion != 1) return invalidPacket();
    auto state = load(receipt.file.captureID);
    if (!state) return std::unexpected(state.error());
    if (!isOneOf(*state, receipt.file)) return invalidPacket();
    if (receipt.completedManifestSHA256) {
        // Any packet's receipt may carry it: the phone holds and has published the whole capture.
        if (!state->manifest || state->manifest->sha256 != *receipt.completedManifestSHA256) return invalidPacket();
        state->completed = true;
    } else if (receipt.file.kind == Kind::segment) {
        state->acknowledged.insert(receipt.file.name);
    }
    // Saved before deleting: if the run stops in between, open() finishes the deletion, whereas
    // the reverse order could leave a deleted segment still listed as unsent.
    if (auto saved = save(*state); !saved) return saved;
    return cleanup(*state);
}

}  // namespace nolt
