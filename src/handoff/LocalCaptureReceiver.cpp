/*
 * Takes in a capture file by file, and resumes after an interruption from what is on disk. A
 * capture starts with begin, which stores its manifest and answers with the names still missing;
 * receive checks and stores those files one at a time; finish checks the whole set, moves the
 * bundle from the partial folder to the ready folder and issues the receipt. The state record
 * stays in the partial folder after the move, and there markImported later notes the meeting. The
 * methods share that record through view, which keeps the last parsed copy, and save, which
 * replaces it.
 */
#include "handoff/LocalCaptureReceiver.h"

#include "core/base/BundleIdentifier.h"
#include "core/base/SHA256.h"
#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"
#include "handoff/HandoffJSONMembers.h"
#include "handoff/TransferDisk.h"

#include <algorithm>

namespace nolt {

namespace {

constexpr std::string_view kStateFileName = "state.json";

std::unexpected<HandoffError> invalidReceiverState() { return handoffFailure(LocalHandoffError::invalidMessage); }

// HandoffError is a variant, so the code can be compared only after the watch alternative is known
// to be the one held.
bool isInvalidPacket(const HandoffError& error) {
    const auto* watch = std::get_if<WatchTransferError>(&error);
    return watch != nullptr && *watch == WatchTransferError::invalidPacket;
}

// A file check's refusal in the receiver's own terms.
std::unexpected<HandoffError> unverified(HandoffError error) {
    if (isInvalidPacket(error)) return handoffFailure(LocalHandoffError::segmentUnverified);
    return std::unexpected(std::move(error));
}

// A volume that fills while a file is written, or before its temporary file can be made, is
// the person's full disk: the recording's sentence, not a file error or the watch's.
std::expected<void, HandoffError> stored(std::expected<void, HandoffError> written) {
    if (written) return written;
    const auto* file = std::get_if<FileError>(&written.error());
    const auto* watch = std::get_if<WatchTransferError>(&written.error());
    // EDQUOT is a used-up disk quota, which leaves the person as stuck as ENOSPC, a full volume.
    // Both the file error and the watch error are looked at because a write can fail with either.
    if ((file != nullptr && (file->errorNumber == ENOSPC || file->errorNumber == EDQUOT)) ||
        (watch != nullptr && *watch == WatchTransferError::storageFull)) {
        return handoffFailure(LocalHandoffError::storageFull);
    }
    return written;
}

std::expected<void, HandoffError> checkFile(std::string_view bytes, const WatchTransferFile& descriptor) {
    if (auto checked = descriptor.verify(bytes); !checked) return unverified(checked.error());
    return {};
}

std::filesystem::path subfolder(const WatchTransferFile& descriptor) {
    return std::string(descriptor.kind == WatchTransferFile::Kind::photo ? CaptureBundle::photosDirectoryName
                                                                         : CaptureBundle::segmentsDirectoryName);
}

// The first file of `files` called `name`, as the manifest's transfer list would find it.
const WatchTransferFile* named(const std::vector<WatchTransferFile>& files, std::string_view name) {
    const auto found =
        std::find_if(files.begin(), files.end(), [&](const WatchTransferFile& file) { return file.name == name; });
    return found == files.end() ? nullptr : &*found;
}

// The extension from std::filesystem includes its dot, hence the dot added before comparing. A
// name with another extension, or whose stem is not a UUID, gives nullopt and the listings skip
// it.
std::optional<UUID> bundleID(const std::string& name) {
    const std::filesystem::path path(name);
    if (path.extension() != "." + std::string(CaptureBundle::pathExtension)) return std::nullopt;
    return UUID::parse(path.stem().string());
}

}  // namespace

// The inbox path is built from the member root_, since the parameter of that name has been moved
// from by then. Members are initialised in declaration order, so root_ must stay declared before
// inbox_.
LocalCaptureReceiver::LocalCaptureReceiver(FileSystem& files, Path root, const Clock& clock)
    : files_(files), root_(std::move(root)), inbox_(root_ / "ready"), clock_(clock),
      queue_(BundleIdentifier::followedBy(".handoff.receiver")) {}

std::expected<std::unique_ptr<LocalCaptureReceiver>, HandoffError> LocalCaptureReceiver::make(FileSystem& files,
                                                                                              Path root,
                                                                                              const Clock& clock) {
    std::unique_ptr<LocalCaptureReceiver> receiver(new LocalCaptureReceiver(files, std::move(root), clock));
    if (auto made = TransferDisk::createDirectory(files, receiver->root_); !made) return std::unexpected(made.error());
    if (auto made = TransferDisk::createDirectory(files, receiver->inbox_); !made) return std::unexpected(made.error());
    return receiver;
}

LocalCaptureReceiver::Path LocalCaptureReceiver::partialFolder(const UUID& id) const {
    return root_ / "partial" / id.text();
}
LocalCaptureReceiver::Path LocalCaptureReceiver::statePath(const UUID& id) const {
    return partialFolder(id) / std::string(kStateFileName);
}
LocalCaptureReceiver::Path LocalCaptureReceiver::bundlePath(const UUID& id) const {
    return partialFolder(id) / CaptureBundle::directoryName(id);
}
LocalCaptureReceiver::Path LocalCaptureReceiver::readyPath(const UUID& id) const {
    return inbox_ / CaptureBundle::directoryName(id);
}
// The ready bundle wins when it exists. This is what lets begin and finish carry on after a stop
// between the move and the saving of the receipt, when the bundle is already in the ready folder
// but the record still has no receipt.
LocalCaptureReceiver::Path LocalCaptureReceiver::workingBundle(const UUID& id) const {
    return files_.exists(readyPath(id)) ? readyPath(id) : bundlePath(id);
}

// Returns a pointer into the receiver's own storage, good only until a later view or save replaces
// that record. Callers that change the state or keep it longer go through read, which copies it.
std::expected<const LocalCaptureReceiver::State*, HandoffError> LocalCaptureReceiver::view(const UUID& id) {
    const Path path = statePath(id);
    // The record is taken again only when its file is not the one last read or written.
    std::expected<FileStatus, FileError> status = files_.linkStatus(path);
    if (const auto kept = kept_.find(id); kept != kept_.end() && status && *status == kept->second.file) {
        return &kept->second.state;
    }
    // Dropped before reading, so that a failure below cannot leave the outdated record behind.
    kept_.erase(id);
    std::expected<std::string, HandoffError> bytes = TransferDisk::read(files_, path, kMaximumStateBytes);
    if (!bytes) return std::unexpected(bytes.error());
    auto document = JSONDocument::parse(*bytes);
    if (!document) return handoffFailure(document.error());
    RecordReader reader(document->root());
    std::int64_t version = 0;
    reader.required("schemaVersion", version);
    State state;
    if (std::optional<LocalCaptureManifest> manifest =
            reader.nested<LocalCaptureManifest>("manifest", LocalCaptureManifest::read)) {
        state.manifest = std::move(*manifest);
    }
    HandoffJSON::optionalRecord(reader, "receipt", state.receipt, LocalCaptureReceipt::read);
    HandoffJSON::optionalUUID(reader, "importedMeetingID", state.importedMeetingID);
    if (reader.failed()) return HandoffJSON::failure(reader);

    // The record must belong to the folder it was found in, and its manifest is validated again
    // because decoding does not do so. Callers can therefore rely on a valid manifest, and on a
    // receipt, if present, that matches it.
    if (version != 1 || state.manifest.captureID != id) return invalidReceiverState();
    if (auto valid = state.manifest.validate(); !valid) return std::unexpected(valid.error());
    if (state.receipt && !state.receipt->belongsTo(state.manifest)) return invalidReceiverState();
    if (status = files_.linkStatus(path); status) {
        return &kept_.insert_or_assign(id, Kept{std::move(state), *status}).first->second.state;
    }
    // Without a file status there is nothing to compare next time, so the record is not cached. It
    // sits in a single slot that the next such read overwrites, whichever capture that is for.
    unkept_ = std::move(state);
    return &*unkept_;
}

std::expected<LocalCaptureReceiver::State, HandoffError> LocalCaptureReceiver::read(const UUID& id) {
    std::expected<const State*, HandoffError> state = view(id);
    if (!state) return std::unexpected(state.error());
    return **state;
}

// The state must not be a reference into kept_, as the erase below would destroy it while it is
// still being used. The callers here pass their own copy or a fresh value.
std::expected<void, HandoffError> LocalCaptureReceiver::save(const State& state) {
    const UUID& id = state.manifest.captureID;
    // Forgotten before the write: if the write fails, the next view goes back to the file instead
    // of trusting memory.
    kept_.erase(id);
    JSONWriter writer(TransferDisk::kEncodingStyle);
    writer.beginObject();
    if (state.importedMeetingID) {
        writer.key("importedMeetingID");
        writer.string(state.importedMeetingID->text());
    }
    writer.key("manifest");
    state.manifest.write(writer);
    if (state.receipt) {
        writer.key("receipt");
        state.receipt->write(writer);
    }
    writer.key("schemaVersion");
    writer.integer(1);
    writer.endObject();
    std::expected<std::string, JSONError> bytes = std::move(writer).finish();
    if (!bytes) return handoffFailure(bytes.error());
    if (auto written = stored(TransferDisk::write(files_, *bytes, statePath(id))); !written) return written;
    // A failed status here is not an error, because the record is already written. The next view
    // just reads it from disk.
    if (std::expected<FileStatus, FileError> status = files_.linkStatus(statePath(id)); status) {
        kept_.insert_or_assign(id, Kept{state, *status});
    }
    return {};
}

// Works in two ways. With a list, absent files are collected by name and the check goes on; with a
// null list, an absent file goes to verifyFile like any other. In both, the first file that fails
// its check ends the call, so a damaged file is an error and is not reported as missing.
std::expected<void, HandoffError> LocalCaptureReceiver::checkStored(const LocalCaptureManifest& manifest,
                                                                    const Path& bundle,
                                                                    std::vector<std::string>* missing) {
    for (const WatchTransferFile& descriptor : manifest.transferFiles()) {
        const Path path = bundle / subfolder(descriptor) / descriptor.name;
        if (missing != nullptr && !files_.exists(path)) {
            missing->push_back(descriptor.name);
            continue;
        }
        if (auto checked = TransferDisk::verifyFile(files_, path, descriptor); !checked) return checked;
    }
    return {};
}

// Can be called again for the same capture. If the manifest lists segments a, b and c and only b
// is stored intact, the answer is a and c, in manifest order with photos after segments.
std::expected<std::vector<std::string>, HandoffError> LocalCaptureReceiver::begin(
    const LocalCaptureManifest& manifest) {
    if (auto valid = manifest.validate(); !valid) return std::unexpected(valid.error());
    const UUID& id = manifest.captureID;
    if (files_.exists(statePath(id))) {
        std::expected<State, HandoffError> state = read(id);
        if (!state) return std::unexpected(state.error());
        // The whole manifest must be equal, including the sidecar text with its handoff record.
        // The same recording offered with a different handoff time is therefore a conflict, even
        // where the content digests agree.
        if (!(state->manifest == manifest)) return handoffFailure(LocalHandoffError::conflict);
        if (state->receipt) {
            if (!state->receipt->belongsTo(manifest)) return handoffFailure(LocalHandoffError::conflict);
            // Nothing is left to send, and finish will return the receipt already stored.
            return std::vector<std::string>();
        }
    } else if (auto saved = save(State{manifest, std::nullopt, std::nullopt}); !saved) {
        return std::unexpected(saved.error());
    }
    const Path bundle = workingBundle(id);
    if (auto made = TransferDisk::createDirectory(files_, bundle / std::string(CaptureBundle::segmentsDirectoryName));
        !made) {
        return std::unexpected(made.error());
    }
    std::vector<std::string> missing;
    if (auto checked = checkStored(manifest, bundle, &missing); !checked) return std::unexpected(checked.error());
    return missing;
}

// Needs an earlier begin, since the descriptor to check against comes from the stored manifest. A
// name the manifest does not list is refused, and so is any file once the capture has its receipt.
std::expected<void, HandoffError> LocalCaptureReceiver::receive(const UUID& captureID, std::string_view name,
                                                                std::string_view data) {
    // Looked at in place: a copy of the manifest for each of a capture's files would cost more
    // than checking the file.
    std::expected<const State*, HandoffError> state = view(captureID);
    if (!state) return std::unexpected(state.error());
    const LocalCaptureManifest& manifest = (*state)->manifest;
    const WatchTransferFile* descriptor = named(manifest.segments, name);
    if (descriptor == nullptr && manifest.photos) descriptor = named(*manifest.photos, name);
    if (descriptor == nullptr || (*state)->receipt) return invalidReceiverState();
    // The bytes are checked before anything touches the disk, so data that does not match its
    // descriptor is never stored under a segment's or photo's name.
    if (auto checked = checkFile(data, *descriptor); !checked) return checked;
    if (auto room = TransferDisk::checkStorage(files_, root_, data.size()); !room) return room;
    const Path target = bundlePath(captureID) / subfolder(*descriptor) / descriptor->name;
    // A file sent twice is not written again; the stored copy is checked against the descriptor
    // instead, so a repeat succeeds if that copy is intact.
    if (files_.exists(target)) {
        return TransferDisk::verifyFile(files_, target, *descriptor);
    }
    return stored(TransferDisk::write(files_, data, target));
}

// May be repeated. Once a receipt is stored, that same receipt is returned with its original time;
// before that, each step can be run again over what an earlier attempt left.
std::expected<LocalCaptureReceipt, HandoffError> LocalCaptureReceiver::finish(const UUID& captureID) {
    std::expected<State, HandoffError> state = read(captureID);
    if (!state) return std::unexpected(state.error());
    if (state->receipt) return *state->receipt;
    const LocalCaptureManifest& manifest = state->manifest;
    const Path source = workingBundle(captureID);
    // All segments and photos are checked from disk again, because some may have been stored long
    // before this call.
    if (auto checked = checkStored(manifest, source, nullptr); !checked) return std::unexpected(checked.error());

    const CaptureBundle bundle(source, files_);
    // The sidecar, markers and consent travel inside the manifest, not as separate files, so they
    // are written only now. Bundle validation has to follow them, and the move comes last so that
    // an incomplete bundle does not appear in the ready folder.
    if (auto written = stored(TransferDisk::write(files_, manifest.sidecar, bundle.sidecarURL())); !written) {
        return std::unexpected(written.error());
    }
    if (auto written = stored(TransferDisk::write(files_, manifest.markers, bundle.markersURL())); !written) {
        return std::unexpected(written.error());
    }
    if (manifest.consent) {
        if (auto written = stored(TransferDisk::write(files_, *manifest.consent, bundle.consentURL())); !written) {
            return std::unexpected(written.error());
        }
    }
    if (auto valid = bundle.validate(); !valid) return std::unexpected(valid.error());
    if (source != readyPath(captureID)) {
        // Never over an existing entry: then that entry was the source.
        if (auto moved = files_.renameNoReplace(source, readyPath(captureID)); !moved)
            return handoffFailure(moved.error());
        // A rename changes two directories, the one entered and the one left, and both are synced
        // before the receipt claims that the capture is held.
        if (auto synced = TransferDisk::syncDirectory(files_, inbox_); !synced) return std::unexpected(synced.error());
        if (auto synced = TransferDisk::syncDirectory(files_, partialFolder(captureID)); !synced) {
            return std::unexpected(synced.error());
        }
    }
    std::expected<std::string, HandoffError> digest = manifest.digest();
    if (!digest) return std::unexpected(digest.error());
    state->receipt = LocalCaptureReceipt::make(captureID, std::move(*digest), clock_.now());
    // Saved before it is returned, so the sender is not given a receipt that this side has no
    // record of.
    if (auto saved = save(*state); !saved) return std::unexpected(saved.error());
    return *state->receipt;
}

// The record outlives the move to the ready folder, so the folder alone does not make a capture
// partial; its bundle must still be there. A listing that fails, as when no partial folder exists
// yet, gives an empty result.
std::vector<UUID> LocalCaptureReceiver::partialCaptureIDs() {
    std::vector<UUID> ids;
    auto names = files_.listFolder(root_ / "partial", HiddenEntries::include);
    if (!names) return ids;
    for (const std::string& name : *names) {
        const std::optional<UUID> id = UUID::parse(name);
        // Comparing with the canonical text skips a folder whose name parses as a UUID but is
        // spelled differently, since the paths built from the id would not use that name.
        if (id && id->text() == name && files_.exists(bundlePath(*id))) ids.push_back(*id);
    }
    std::sort(ids.begin(), ids.end(), [](const UUID& a, const UUID& b) { return a.text() < b.text(); });
    return ids;
}

// Skips entries it cannot read, where readyCaptures fails as a whole. A capture moved here whose
// receipt was not yet saved is listed too, because only the manifest and the missing meeting are
// looked at.
std::vector<UUID> LocalCaptureReceiver::readyCaptureIDs() {
    std::vector<UUID> ids;
    auto names = files_.listFolder(inbox_, HiddenEntries::include);
    if (!names) return ids;
    for (const std::string& name : *names) {
        const std::optional<UUID> id = bundleID(name);
        if (!id) continue;
        // A plain read: a record that merely fails its checks still names an unimported capture.
        std::expected<std::string, HandoffError> bytes = TransferDisk::read(files_, statePath(*id), kMaximumStateBytes);
        if (!bytes) continue;
        auto document = JSONDocument::parse(*bytes);
        if (!document) continue;
        auto object = document->root().object();
        if (!object || !object->required<JSONObject>("manifest") || object->find("importedMeetingID")) continue;
        ids.push_back(*id);
    }
    std::sort(ids.begin(), ids.end(), [](const UUID& a, const UUID& b) { return a.text() < b.text(); });
    return ids;
}

// One record that cannot be read or fails its checks fails the whole call. The bundles come in the
// order of the folder listing, unsorted.
std::expected<std::vector<CaptureBundle>, HandoffError> LocalCaptureReceiver::readyCaptures() {
    auto names = files_.listFolder(inbox_, HiddenEntries::skip);
    if (!names) return handoffFailure(names.error());
    std::vector<CaptureBundle> bundles;
    for (const std::string& name : *names) {
        const std::optional<UUID> id = bundleID(name);
        if (!id) continue;
        std::expected<State, HandoffError> state = read(*id);
        if (!state) return std::unexpected(state.error());
        if (!state->importedMeetingID) bundles.emplace_back(inbox_ / name, files_);
    }
    return bundles;
}

// Needs a finished capture: without a receipt the answer is incomplete and nothing is written. A
// later call with another meeting replaces the earlier one.
std::expected<void, HandoffError> LocalCaptureReceiver::markImported(const UUID& captureID, const UUID& meetingID) {
    std::expected<State, HandoffError> state = read(captureID);
    if (!state) return std::unexpected(state.error());
    if (!state->receipt) return handoffFailure(LocalHandoffError::incomplete);
    state->importedMeetingID = meetingID;
    return save(*state);
}

// A record that cannot be read counts as not imported, so false does not prove that the capture is
// known here.
bool LocalCaptureReceiver::isImported(const UUID& captureID) {
    std::expected<State, HandoffError> state = read(captureID);
    return state && state->importedMeetingID.has_value();
}

}  // namespace nolt
