/*
 * Turns a stream of single-file packets into published capture bundles, with all progress kept on
 * disk in one state file per capture. receive() verifies the packet, loads the state, lets
 * acceptManifest() or acceptSegment() update it in memory, saves it, and then tries to publish.
 * Publishing moves the staged bundle into place first and records completion afterwards, so a run
 * that stops in between is picked up by the next packet, which finds the bundle already published
 * and compares instead of moving.
 */
#include "handoff/WatchTransferReceiver.h"

#include "handoff/TransferDisk.h"
#include "handoff/WatchTransferDisk.h"

#include <algorithm>

namespace nolt {

namespace {

using Kind = WatchTransferFile::Kind;

std::unexpected<HandoffError> invalidPacket() { return handoffFailure(WatchTransferError::invalidPacket); }
std::unexpected<HandoffError> conflict() { return handoffFailure(WatchTransferError::conflict); }

// Matches by descriptor equality, not by name alone, so a segment that shares a listed name but
// differs in its descriptor does not count as held.
bool holds(const std::vector<WatchTransferFile>& files, const WatchTransferFile& file) {
    return std::find(files.begin(), files.end(), file) != files.end();
}

}  // namespace

// Only a pointer to `files` is kept, so the file system must outlive the receiver.
WatchTransferReceiver::WatchTransferReceiver(Path root, Path captures, FileSystem& files)
    : root_(std::move(root)), captures_(std::move(captures)), files_(&files) {}

std::expected<WatchTransferReceiver, HandoffError> WatchTransferReceiver::open(Path root, Path captures,
                                                                               FileSystem& files) {
    WatchTransferReceiver receiver(std::move(root), std::move(captures), files);
    if (auto made = TransferDisk::createDirectory(files, receiver.root_); !made) return std::unexpected(made.error());
    if (auto made = TransferDisk::createDirectory(files, receiver.captures_); !made)
        return std::unexpected(made.error());
    return receiver;
}

// No state file means this is the capture's first packet, which gets an empty state carrying just
// the id. The id and schema version of a stored state are not checked here; receive() does that
// before using it.
std::expected<WatchTransferReceiver::State, HandoffError> WatchTransferReceiver::load(const UUID& id) const {
    const Path url = stateURL(id);
    if (!files_->exists(url)) {
        State fresh;
        fresh.captureID = id;
        return fresh;
    }
    auto bytes = TransferDisk::read(*files_, url, WatchTransferDisk::kWhole);
    if (!bytes) return std::unexpected(bytes.error());
    return State::decode(*bytes);
}

std::expected<void, HandoffError> WatchTransferReceiver::save(const State& state) const {
    auto bytes = state.encoded();
    if (!bytes) return std::unexpected(bytes.error());
    return WatchTransferDisk::write(*files_, *bytes, stateURL(state.captureID));
}

// The order matters: nothing is stored until the descriptor is valid and the packet's bytes match
// it, so a bad packet leaves the capture's state and staged files as they were.
std::expected<WatchTransferReceipt, HandoffError> WatchTransferReceiver::receive(const Path& packet,
                                                                                 const WatchTransferFile& descriptor) {
    if (auto valid = descriptor.validate(); !valid) return std::unexpected(valid.error());
    // validate() has to come first because the descriptor's own byteCount is the read limit here.
    auto bytes = TransferDisk::read(*files_, packet, descriptor.byteCount);
    if (!bytes) return std::unexpected(bytes.error());
    if (auto verified = descriptor.verify(*bytes); !verified) return std::unexpected(verified.error());
    auto state = load(descriptor.captureID);
    if (!state) return std::unexpected(state.error());
    if (state->schemaVersion != 1 || state->captureID != descriptor.captureID) return invalidPacket();
    // Taken before the packet is handled, because it decides whether a segment is written to
    // staging or compared with the published bundle.
    const bool wasCompleted = state->completed;
    // A completed capture whose bundle has gone from `captures` is an error; it is neither staged
    // again nor confirmed to the watch.
    if (wasCompleted && !files_->exists(publishedURL(descriptor.captureID))) {
        return handoffFailure(WatchTransferError::missingFile);
    }
    switch (descriptor.kind) {
        case Kind::photo: return invalidPacket();  // the watch records no photos
        case Kind::manifest:
            if (auto accepted = acceptManifest(*bytes, descriptor, *state); !accepted)
                return std::unexpected(accepted.error());
            break;
        case Kind::segment:
            if (auto accepted = acceptSegment(*bytes, descriptor, wasCompleted, *state); !accepted) {
                return std::unexpected(accepted.error());
            }
            break;
    }
    // Saved before publishing, so the accepted packet is remembered even if publishing fails; the
    // next packet that is accepted for this capture then tries again.
    if (auto saved = save(*state); !saved) return std::unexpected(saved.error());
    if (auto published = publishIfComplete(*state); !published) return std::unexpected(published.error());
    std::optional<std::string> completion;
    // publishIfComplete() may have set `completed` just now, so the packet that completes the
    // capture already gets the digest, whether it was a segment or the manifest.
    if (state->completed && state->manifestFile) completion = state->manifestFile->sha256;
    return WatchTransferReceipt::make(descriptor, std::move(completion));
}

std::expected<void, HandoffError> WatchTransferReceiver::acceptManifest(std::string_view bytes,
                                                                        const WatchTransferFile& descriptor,
                                                                        State& state) const {
    auto manifest = WatchTransferManifest::decode(bytes);
    if (!manifest) return std::unexpected(manifest.error());
    if (auto valid = manifest->validate(); !valid) return valid;
    if (manifest->captureID != descriptor.captureID) return invalidPacket();
    // The same manifest may arrive again, but the first one accepted stays binding: a different
    // descriptor is a conflict.
    if (state.manifestFile && *state.manifestFile != descriptor) return conflict();
    // Segments may have come before the manifest, and each must be on its list. If segments A, B
    // and C are held and the manifest lists only A and B, C makes it a conflict and the state
    // stays unchanged.
    for (const WatchTransferFile& held : state.segments) {
        if (!holds(manifest->segments, held)) return conflict();
    }
    state.manifest = std::move(*manifest);
    state.manifestFile = descriptor;
    return {};
}

std::expected<void, HandoffError> WatchTransferReceiver::acceptSegment(std::string_view bytes,
                                                                       const WatchTransferFile& descriptor,
                                                                       bool wasCompleted, State& state) const {
    const auto sameName = std::find_if(state.segments.begin(), state.segments.end(),
                                       [&](const WatchTransferFile& held) { return held.name == descriptor.name; });
    // A name stands for one content per capture, so a second descriptor under a held name is
    // refused before its bytes could be written over the first.
    if (sameName != state.segments.end() && *sameName != descriptor) return conflict();
    if (state.manifest && !holds(state.manifest->segments, descriptor)) return conflict();
    const bool repeat = sameName != state.segments.end();
    // Repeats pass even at the limit: with 4096 segments held, a resent one is still answered,
    // while a new one is refused.
    if (state.segments.size() >= kSegmentLimit && !repeat) return invalidPacket();
    const Path bundle = wasCompleted ? publishedURL(state.captureID) : stagingURL(state.captureID);
    const Path place = bundle / CaptureBundle::segmentsDirectoryName / descriptor.name;
    if (wasCompleted) {
        // Nothing is ever written into a published bundle; a repeat is checked against it.
        auto held = TransferDisk::read(*files_, place, descriptor.byteCount);
        if (!held) return std::unexpected(held.error());
        if (auto verified = descriptor.verify(*held); !verified) return verified;
    } else if (auto written = WatchTransferDisk::write(*files_, bytes, place); !written) {
        return written;
    }
    // Recorded only after the bytes were written, so the saved state does not list a segment that
    // was never stored. A repeat adds no second entry.
    if (!repeat) state.segments.push_back(descriptor);
    return {};
}

// An incomplete capture is a success that leaves `completed` as it was; receive() then answers
// without a digest.
std::expected<void, HandoffError> WatchTransferReceiver::publishIfComplete(State& state) const {
    if (!state.manifest) return {};
    for (const WatchTransferFile& listed : state.manifest->segments) {
        if (!holds(state.segments, listed)) return {};
    }
    const Path published = publishedURL(state.captureID);
    // True for packets repeated after completion, and also when an earlier run moved the bundle
    // but did not get to save `completed`.
    const bool repeat = files_->exists(published);
    const Path bundle = repeat ? published : stagingURL(state.captureID);
    // The listed segments are read back from disk and verified again, since they may have been
    // stored long before the last packet came. For a repeat this reads the whole published
    // capture.
    for (const WatchTransferFile& listed : state.manifest->segments) {
        auto bytes =
            TransferDisk::read(*files_, bundle / CaptureBundle::segmentsDirectoryName / listed.name, listed.byteCount);
        if (!bytes) return std::unexpected(bytes.error());
        if (auto verified = listed.verify(*bytes); !verified) return verified;
    }
    if (repeat) {
        if (auto same = matchesPublished(*state.manifest, published); !same) return same;
    } else if (auto moved = publish(*state.manifest, bundle); !moved) {
        return moved;
    }
    state.completed = true;
    return save(state);
}

// Compares the sidecar, markers and consent byte for byte with the manifest; the caller has
// already verified the segments.
std::expected<void, HandoffError> WatchTransferReceiver::matchesPublished(const WatchTransferManifest& manifest,
                                                                          const Path& bundle) const {
    auto sidecar = TransferDisk::read(*files_, bundle / CaptureBundle::sidecarFileName, WatchTransferDisk::kWhole);
    if (!sidecar) return std::unexpected(sidecar.error());
    auto markers = TransferDisk::read(*files_, bundle / CaptureBundle::markersFileName, WatchTransferDisk::kWhole);
    if (!markers) return std::unexpected(markers.error());
    if (*sidecar != manifest.sidecar || *markers != manifest.markers) return conflict();
    const Path consentURL = bundle / CaptureBundle::consentFileName;
    // Absence has to match too: a consent file in the bundle that the manifest does not carry is a
    // conflict.
    if (!manifest.consent) return files_->exists(consentURL) ? conflict() : std::expected<void, HandoffError>();
    auto consent = TransferDisk::read(*files_, consentURL, WatchTransferDisk::kWhole);
    if (!consent) return std::unexpected(consent.error());
    if (*consent != *manifest.consent) return conflict();
    return {};
}

// Completes the staged bundle around its segments, validates it as a whole and only then moves it,
// so a bundle that fails validation never reaches `captures`.
std::expected<void, HandoffError> WatchTransferReceiver::publish(const WatchTransferManifest& manifest,
                                                                 const Path& staging) const {
    const Path segments = staging / CaptureBundle::segmentsDirectoryName;
    if (auto made = TransferDisk::createDirectory(*files_, segments); !made) return made;
    if (auto written = WatchTransferDisk::write(*files_, manifest.sidecar, staging / CaptureBundle::sidecarFileName);
        !written) {
        return written;
    }
    if (auto written = WatchTransferDisk::write(*files_, manifest.markers, staging / CaptureBundle::markersFileName);
        !written) {
        return written;
    }
    if (manifest.consent) {
        if (auto written =
                WatchTransferDisk::write(*files_, *manifest.consent, staging / CaptureBundle::consentFileName);
            !written) {
            return written;
        }
    }
    if (auto valid = CaptureBundle(staging, *files_).validate(); !valid) return valid;
    // Both folders are synced before the move, so that their entries are on disk before the bundle
    // appears under its published name.
    if (auto synced = TransferDisk::syncDirectory(*files_, segments); !synced) return synced;
    if (auto synced = TransferDisk::syncDirectory(*files_, staging); !synced) return synced;
    const Path published = publishedURL(manifest.captureID);
    if (auto moved = files_->renameNoReplace(staging, published); !moved) return handoffFailure(moved.error());
    // The move changes two parent folders, the one gaining the bundle and the one losing it, so
    // both are synced. If either sync fails, `completed` stays unset and a later packet takes the
    // comparing path.
    if (auto synced = TransferDisk::syncDirectory(*files_, captures_); !synced) return synced;
    return TransferDisk::syncDirectory(*files_, root_ / manifest.captureID.text());
}

}  // namespace nolt
