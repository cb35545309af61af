/*
 * Turns sealed envelopes from a synced inbox into ready captures and, once one is imported,
 * answers it with a receipt. receive checks an envelope against the keys and any saved state,
 * unpack opens it and feeds the inner receiver, and acknowledge issues the receipt. The state file
 * of a capture ties these steps together: it is saved before the inner receiver gets a file, and
 * it gains its receipt before that receipt is published. Because of this order a step that stopped
 * midway can be repeated; receive, answerReceiptRequests and retryAcknowledgments all lead back
 * into acknowledge for that.
 */
#include "handoff/CloudCaptureReceiver.h"

#include "core/base/SHA256.h"
#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"
#include "handoff/CloudHandoff.h"
#include "handoff/CloudHandoffFiles.h"
#include "handoff/HandoffEnvelope.h"
#include "handoff/HandoffJSONMembers.h"
#include "handoff/TransferDisk.h"

#include <algorithm>

namespace nolt {

namespace {

// The result points into the caller's vector, so it holds only while that vector is unchanged.
// Null means no key has this id, which callers report as keyMissing.
const CloudHandoffKey* cloudKeyWithID(const std::vector<CloudHandoffKey>& keys, const UUID& id) {
    const auto found = std::find_if(keys.begin(), keys.end(), [&](const CloudHandoffKey& key) { return key.id == id; });
    return found == keys.end() ? nullptr : &*found;
}

// Recovers the capture's id from its folder name. A different extension or a stem that is no UUID
// gives none, and none never equals an id in the comparisons below.
std::optional<UUID> bundleID(const CaptureBundle& bundle) {
    const auto& directory = bundle.directory();
    if (directory.extension() != "." + std::string(CaptureBundle::pathExtension)) return std::nullopt;
    return UUID::parse(directory.stem().string());
}

// What follows the header of an envelope whose framing is sound.
std::uint64_t bodyBytes(std::string_view envelope) {
    // Unsigned on purpose: where plain char is signed, a byte of 0x80 or more would turn negative
    // and spoil the sum.
    const auto* raw = reinterpret_cast<const unsigned char*>(envelope.data());
    // The header length is big-endian: bytes 00 00 01 2C give 256 + 44 = 300.
    const std::uint64_t length = (std::uint64_t{raw[0]} << 24) | (std::uint64_t{raw[1]} << 16) |
                                 (std::uint64_t{raw[2]} << 8) | std::uint64_t{raw[3]};
    // 1000 bytes with a 300-byte header leave 696. The subtraction is unsigned and would wrap for
    // a length beyond the envelope, so call this only after HandoffEnvelope::header has succeeded.
    return envelope.size() - 4 - length;
}

}  // namespace

std::expected<std::unique_ptr<CloudCaptureReceiver>, HandoffError> CloudCaptureReceiver::make(FileSystem& files,
                                                                                              Path root,
                                                                                              const Clock& clock) {
    // Parents stand before their children, so each folder is made inside one that is already
    // there.
    for (const Path& folder : {root, root / "captures", root / "captures" / "ready"}) {
        if (auto made = TransferDisk::createDirectory(files, folder); !made) return std::unexpected(made.error());
    }
    auto inner = LocalCaptureReceiver::make(files, root / "captures", clock);
    if (!inner) return std::unexpected(inner.error());
    // The constructor is private, out of reach of std::make_unique. root may be moved only here,
    // after the inner receiver's path was built from it.
    return std::unique_ptr<CloudCaptureReceiver>(
        new CloudCaptureReceiver(files, std::move(root), clock, std::move(*inner)));
}

std::expected<CloudCaptureReceiver::State, HandoffError> CloudCaptureReceiver::read(const UUID& id) {
    std::expected<std::string, HandoffError> bytes = TransferDisk::read(files_, statePath(id), kMaximumRecordBytes);
    if (!bytes) return std::unexpected(bytes.error());
    auto document = JSONDocument::parse(*bytes);
    if (!document) return handoffFailure(document.error());
    RecordReader reader(document->root());
    State state;
    reader.required("schemaVersion", state.schemaVersion);
    HandoffJSON::requiredUUID(reader, "captureID", state.captureID);
    HandoffJSON::requiredUUID(reader, "keyID", state.keyID);
    reader.required("accountFingerprint", state.accountFingerprint);
    reader.required("envelopeSHA256", state.envelopeSHA256);
    reader.required("contentSHA256", state.contentSHA256);
    HandoffJSON::optionalRecord(reader, "receipt", state.receipt, CloudHandoffReceipt::read);
    HandoffJSON::optionalUUID(reader, "importedMeetingID", state.importedMeetingID);
    // Field errors are asked for once, after all members were read, so no value in state counts
    // before this point.
    if (reader.failed()) return HandoffJSON::failure(reader);

    const auto& r = state.receipt;
    // The record must name the capture its file name promised. With a receipt it must also have a
    // meeting, and the receipt must repeat its key and digests. Callers rely on this: they test
    // receipt alone and then dereference importedMeetingID.
    if (state.schemaVersion != 1 || state.captureID != id ||
        (r && (!state.importedMeetingID || r->captureID != id || r->keyID != state.keyID ||
               r->envelopeSHA256 != state.envelopeSHA256 || r->contentSHA256 != state.contentSHA256))) {
        return handoffFailure(CloudHandoffError::invalidReceipt);
    }
    return state;
}

// Writes the members in alphabetical order. A missing meeting or receipt leaves its key out
// altogether, which read accepts because it treats both as optional.
std::expected<void, HandoffError> CloudCaptureReceiver::save(const State& state) {
    JSONWriter writer(TransferDisk::kEncodingStyle);
    writer.beginObject();
    writer.key("accountFingerprint");
    writer.string(state.accountFingerprint);
    writer.key("captureID");
    writer.string(state.captureID.text());
    writer.key("contentSHA256");
    writer.string(state.contentSHA256);
    writer.key("envelopeSHA256");
    writer.string(state.envelopeSHA256);
    if (state.importedMeetingID) {
        writer.key("importedMeetingID");
        writer.string(state.importedMeetingID->text());
    }
    writer.key("keyID");
    writer.string(state.keyID.text());
    if (state.receipt) {
        writer.key("receipt");
        state.receipt->write(writer);
    }
    writer.key("schemaVersion");
    writer.integer(state.schemaVersion);
    writer.endObject();
    // finish consumes the writer, so nothing can be added after it.
    std::expected<std::string, JSONError> bytes = std::move(writer).finish();
    if (!bytes) return handoffFailure(bytes.error());
    return TransferDisk::write(files_, *bytes, statePath(state.captureID));
}

std::expected<std::vector<CloudCaptureReceiver::Path>, HandoffError> CloudCaptureReceiver::incoming(
    const CloudHandoffLocation& location) {
    return CloudHandoffFiles(files_, location.inbox).list(HandoffEnvelope::fileExtension);
}

std::expected<std::optional<CloudReceivedCapture>, HandoffError> CloudCaptureReceiver::receive(
    const Path& envelopeURL, const CloudHandoffLocation& location, const std::vector<CloudHandoffKey>& keys) {
    // The id from the file name is the first of three claims: the header and later the manifest
    // must give the same one.
    const std::optional<UUID> id =
        CloudHandoffFiles::captureOf(envelopeURL.filename().string(), HandoffEnvelope::fileExtension);
    // Both sides are normalized as text, so "/sync/./inbox" equals "/sync/inbox". No link is
    // resolved.
    if (!id || envelopeURL.parent_path().lexically_normal() != location.inbox.lexically_normal()) {
        return handoffFailure(CloudHandoffError::conflict);
    }
    std::expected<std::string, HandoffError> envelope =
        CloudHandoffFiles(files_, location.inbox).read(envelopeURL, CloudHandoff::maximumEnvelopeBytes);
    if (!envelope) return std::unexpected(envelope.error());
    // Taken over the whole envelope, header included, so a file sent again under the same name
    // with one byte changed counts as a different envelope.
    const std::string digest = SHA256::hexDigest(*envelope);
    std::expected<HandoffEnvelopeHeader, HandoffError> header = HandoffEnvelope::header(*envelope);
    if (!header) {
        // A sync tool that writes in place shows the file while its bytes still arrive.
        const auto* malformed = std::get_if<HandoffEnvelopeError>(&header.error());
        // The reasons are matched as text and must stay equal to what the envelope parser reports.
        // Other malformed headers are returned as real errors, since waiting would not mend them.
        if (malformed != nullptr && (malformed->reason == "too short" || malformed->reason == "header length"))
            return handoffFailure(CloudHandoffError::downloading);
        return std::unexpected(header.error());
    }
    // With 5000 bytes of ciphertext promised and 4200 present, the file is still arriving. A
    // negative size is raised to 0 first, because the cast would turn -1 into a huge number and
    // the envelope would seem incomplete for good.
    if (bodyBytes(*envelope) < static_cast<std::uint64_t>(std::max<std::int64_t>(header->ciphertextSize, 0))) {
        return handoffFailure(CloudHandoffError::downloading);
    }
    if (header->captureId != *id || !header->keyID) return handoffFailure(CloudHandoffError::conflict);
    const CloudHandoffKey* key = cloudKeyWithID(keys, *header->keyID);
    if (key == nullptr) return handoffFailure(CloudHandoffError::keyMissing);

    // Filled by position, so the order must follow the fields of State. The content digest stays
    // empty until unpack has a manifest to compute it from.
    State state{1, *id, key->id, location.accountFingerprint, digest, {}, std::nullopt, std::nullopt};
    const bool stored = files_.exists(statePath(*id));
    if (stored) {
        std::expected<State, HandoffError> existing = read(*id);
        if (!existing) return std::unexpected(existing.error());
        // A known capture id with another account, envelope or key is refused, so the saved state
        // is never replaced by a rival envelope.
        if (existing->accountFingerprint != location.accountFingerprint || existing->envelopeSHA256 != digest ||
            existing->keyID != key->id) {
            return handoffFailure(CloudHandoffError::conflict);
        }
        // The import was already recorded, so nothing is unpacked. acknowledge runs again with the
        // stored meeting to finish whatever is left, and the empty result tells the caller there
        // is nothing to import.
        if (existing->receipt) {
            if (auto done = acknowledge(*id, *existing->importedMeetingID, location, keys); !done) {
                return std::unexpected(done.error());
            }
            return std::optional<CloudReceivedCapture>();
        }
        // No receipt yet: an earlier receive got at least as far as saving its state. Its content
        // digest is kept and not computed again.
        state = std::move(*existing);
    }
    // The random part keeps this folder apart from one that an interrupted run left behind.
    const Path working = root_ / (".opening-" + UUID::random().text());
    if (auto made = TransferDisk::createDirectory(files_, working); !made) return std::unexpected(made.error());
    // unpack has many early returns, so its result is held here and the folder removed in one
    // place. The returned capture comes from the inner receiver's ready list, not from this
    // folder. A failed removal is ignored, as it does not change the result.
    auto result = unpack(*envelope, *id, key->key, working, std::move(state), stored);
    (void)files_.removeTree(working);
    return result;
}

// Opens, unzips and checks the archive, then passes on the files the inner receiver asks for. The
// caller owns the working folder. state comes by value because a first receive adds the content
// digest before saving it.
std::expected<std::optional<CloudReceivedCapture>, HandoffError> CloudCaptureReceiver::unpack(
    std::string_view envelope, const UUID& id, const HandoffKey& key, const Path& working, State state, bool stored) {
    const Path archive = working / "capture.zip";
    {
        auto out = files_.createExclusive(archive);
        if (!out) return handoffFailure(out.error());
        // Opened piece by piece into the file: the archive never sits in memory beside the envelope.
        std::expected<UUID, HandoffError> opened = HandoffEnvelope::openInto(envelope, key, **out);
        if (!opened) return std::unexpected(opened.error());
        // Closed by hand so that an error in the last write is reported, and before unzip reads
        // the archive back.
        if (auto closed = (*out)->close(); !closed) return handoffFailure(closed.error());
    }
    std::expected<CaptureBundle, HandoffError> bundle = CaptureBundle::unzip(archive, working, files_);
    if (!bundle) return std::unexpected(bundle.error());
    std::expected<LocalCaptureManifest, HandoffError> manifest = LocalCaptureManifest::make(*bundle);
    if (!manifest) return std::unexpected(manifest.error());
    if (manifest->captureID != id) return handoffFailure(CloudHandoffError::conflict);
    // The state must be on disk before the inner receiver can finish a bundle, because
    // readyCaptures fails on a ready bundle that has none. On a repeat the first digest stands,
    // and acknowledge later compares the bundle with it.
    if (!stored) {
        std::expected<std::string, HandoffError> content = manifest->contentDigest();
        if (!content) return std::unexpected(content.error());
        state.contentSHA256 = std::move(*content);
        if (auto saved = save(state); !saved) return std::unexpected(saved.error());
    }
    // begin answers with the names it wants. If there are none, the loop is skipped and finish
    // follows at once.
    std::expected<std::vector<std::string>, HandoffError> needed = inner_->begin(*manifest);
    if (!needed) return std::unexpected(needed.error());
    const std::vector<WatchTransferFile> entries = manifest->transferFiles();
    for (const std::string& name : *needed) {
        const auto entry =
            std::find_if(entries.begin(), entries.end(), [&](const WatchTransferFile& f) { return f.name == name; });
        // A name the manifest does not list has no kind, so there is no telling which folder holds
        // it.
        if (entry == entries.end()) return handoffFailure(LocalHandoffError::invalidMessage);
        // Anything that is not a photo is looked for among the segments.
        const Path folder =
            entry->kind == WatchTransferFile::Kind::photo ? bundle->photosDirectory() : bundle->segmentsDirectory();
        // One file at a time is held in memory, up to the inner receiver's own size limit.
        std::expected<std::string, HandoffError> bytes =
            TransferDisk::read(files_, folder / name, LocalCaptureReceiver::kMaximumFileBytes);
        if (!bytes) return std::unexpected(bytes.error());
        if (auto received = inner_->receive(id, name, *bytes); !received) return std::unexpected(received.error());
    }
    if (auto finished = inner_->finish(id); !finished) return std::unexpected(finished.error());
    // Looked up through readyCaptures so that the capture carries the digest and account from its
    // saved state.
    std::expected<std::vector<CloudReceivedCapture>, HandoffError> ready = readyCaptures();
    if (!ready) return std::unexpected(ready.error());
    for (CloudReceivedCapture& capture : *ready) {
        if (bundleID(capture.capture) == id) return std::optional<CloudReceivedCapture>(std::move(capture));
    }
    // finish succeeded but the capture is not listed as ready; the caller sees the same empty
    // result as for one acknowledged earlier.
    return std::optional<CloudReceivedCapture>();
}

std::expected<std::vector<CloudReceivedCapture>, HandoffError> CloudCaptureReceiver::readyCaptures() {
    std::expected<std::vector<CaptureBundle>, HandoffError> bundles = inner_->readyCaptures();
    if (!bundles) return std::unexpected(bundles.error());
    std::vector<CloudReceivedCapture> ready;
    for (CaptureBundle& bundle : *bundles) {
        const std::optional<UUID> id = bundleID(bundle);
        if (!id) continue;
        std::expected<State, HandoffError> state = read(*id);
        if (!state) return std::unexpected(state.error());
        // A stop between saving the receipt and marking the capture imported can leave the bundle
        // in the inner list. Offering it again would import it twice.
        if (state->receipt) continue;
        ready.push_back(CloudReceivedCapture{std::move(bundle), state->contentSHA256, state->accountFingerprint});
    }
    return ready;
}

// Asks the inner receiver directly, so no state file is read. A failed listing looks the same as
// no match, and acknowledge reports both as incomplete.
std::optional<CaptureBundle> CloudCaptureReceiver::readyBundle(const UUID& id) {
    std::expected<std::vector<CaptureBundle>, HandoffError> bundles = inner_->readyCaptures();
    if (!bundles) return std::nullopt;
    for (CaptureBundle& bundle : *bundles) {
        if (bundleID(bundle) == id) return std::move(bundle);
    }
    return std::nullopt;
}

// Works in a fixed order: save the receipt, publish it, mark the capture imported, remove the
// envelope. meetingID counts only while no receipt is stored; later calls use the recorded
// meeting.
std::expected<void, HandoffError> CloudCaptureReceiver::acknowledge(const UUID& captureID, const UUID& meetingID,
                                                                    const CloudHandoffLocation& location,
                                                                    const std::vector<CloudHandoffKey>& keys) {
    std::expected<State, HandoffError> state = read(captureID);
    if (!state) return std::unexpected(state.error());
    if (state->accountFingerprint != location.accountFingerprint)
        return handoffFailure(CloudHandoffError::accountChanged);
    const CloudHandoffKey* key = cloudKeyWithID(keys, state->keyID);
    if (key == nullptr) return handoffFailure(CloudHandoffError::keyMissing);
    if (!state->receipt) {
        // The digest is computed afresh from the bundle on disk, so a receipt is issued only for
        // the content recorded at receive. A bundle that is gone or changed ends as incomplete,
        // with nothing written.
        const std::optional<CaptureBundle> bundle = readyBundle(captureID);
        if (!bundle) return handoffFailure(LocalHandoffError::incomplete);
        std::expected<LocalCaptureManifest, HandoffError> manifest = LocalCaptureManifest::make(*bundle);
        if (!manifest) return handoffFailure(LocalHandoffError::incomplete);
        std::expected<std::string, HandoffError> content = manifest->contentDigest();
        if (!content || *content != state->contentSHA256) return handoffFailure(LocalHandoffError::incomplete);
        std::expected<CloudHandoffReceipt, HandoffError> receipt =
            CloudHandoffReceipt::make(captureID, *key, state->envelopeSHA256, state->contentSHA256, clock_.now());
        if (!receipt) return std::unexpected(receipt.error());
        // Both are set together because read refuses a receipt without a meeting. Saving before
        // publishing means that a stop after this point leaves a state retryAcknowledgments can
        // complete.
        state->receipt = std::move(*receipt);
        state->importedMeetingID = meetingID;
        if (auto saved = save(*state); !saved) return saved;
    }
    // Covers a receipt loaded from disk as well as a new one: what the key does not verify is not
    // published.
    if (auto valid = state->receipt->verify(*key); !valid) return valid;

    CloudHandoffFiles inbox(files_, location.inbox);
    const Path ackURL = location.inbox / HandoffEnvelope::ackFileName(captureID);
    // A receipt already in the inbox is checked, not overwritten. It must verify with the key and
    // match the capture and both digests; otherwise the call fails before the capture is marked or
    // the envelope removed.
    if (inbox.isPresent(ackURL)) {
        std::expected<std::string, HandoffError> bytes = inbox.read(ackURL, kMaximumRecordBytes);
        if (!bytes) return std::unexpected(bytes.error());
        std::expected<CloudHandoffReceipt, HandoffError> published = CloudHandoffReceipt::decode(*bytes);
        if (!published) return std::unexpected(published.error());
        if (auto valid = published->verify(*key); !valid) return valid;
        if (published->captureID != captureID || published->envelopeSHA256 != state->envelopeSHA256 ||
            published->contentSHA256 != state->contentSHA256) {
            return handoffFailure(CloudHandoffError::conflict);
        }
    } else {
        std::expected<std::string, HandoffError> bytes = state->receipt->encoded();
        if (!bytes) return std::unexpected(bytes.error());
        if (auto made = TransferDisk::createDirectory(files_, location.inbox); !made) return made;
        if (auto published = inbox.publish(*bytes, ackURL); !published) return published;
    }
    // Marked only once the receipt is in the inbox. retryAcknowledgments skips imported captures,
    // so an earlier mark would hide an unpublished receipt from it.
    if (auto marked = inner_->markImported(captureID, *state->importedMeetingID); !marked) return marked;
    // Last, because an envelope left by a stop does no harm: the next receive finds the stored
    // receipt and comes back here.
    return inbox.remove(location.inbox / HandoffEnvelope::fileName(captureID));
}

std::expected<int, HandoffError> CloudCaptureReceiver::removeStaleReceipts(const CloudHandoffLocation& location,
                                                                           double now) {
    CloudHandoffFiles inbox(files_, location.inbox);
    int removed = 0;
    for (const std::string_view extension :
         {HandoffEnvelope::ackFileExtension, HandoffEnvelope::receiptRequestFileExtension}) {
        std::expected<std::vector<Path>, HandoffError> listed = inbox.list(extension);
        if (!listed) return std::unexpected(listed.error());
        for (const Path& file : *listed) {
            // A file can vanish between the listing and this point; it is skipped before its time
            // is asked for.
            if (!inbox.isPresent(file)) continue;
            std::expected<double, HandoffError> modified = inbox.modified(file);
            if (!modified) return std::unexpected(modified.error());
            // 2,592,000 seconds are 30 times 86,400. A file exactly that old stays, one second
            // more and it goes; a time in the future gives a negative age and stays.
            if (now - *modified <= receiptRetention) continue;
            // An error ends the pass without a count, though files deleted before it stay deleted.
            if (auto gone = inbox.remove(file); !gone) return std::unexpected(gone.error());
            ++removed;
        }
    }
    return removed;
}

// Requests are handled one by one, so a failure adds its sentence and the loop goes on. Only a
// failed listing ends the call early.
std::vector<std::string> CloudCaptureReceiver::answerReceiptRequests(const CloudHandoffLocation& location,
                                                                     const std::vector<CloudHandoffKey>& keys) {
    CloudHandoffFiles inbox(files_, location.inbox);
    std::vector<std::string> issues;
    std::expected<std::vector<Path>, HandoffError> listed = inbox.list(HandoffEnvelope::receiptRequestFileExtension);
    if (!listed) return {handoffMessage(listed.error())};
    for (const Path& file : *listed) {
        const std::optional<UUID> id =
            CloudHandoffFiles::captureOf(file.filename().string(), HandoffEnvelope::receiptRequestFileExtension);
        // A request for a capture with no state here is left in place, until removeStaleReceipts
        // finds it too old.
        if (!id || !files_.exists(statePath(*id))) continue;
        const auto handled = [&]() -> std::expected<void, HandoffError> {
            std::expected<State, HandoffError> state = read(*id);
            if (!state) return std::unexpected(state.error());
            // Success without deleting the file: the request stays and can be answered in a later
            // pass, once the capture is acknowledged.
            if (!state->receipt || state->accountFingerprint != location.accountFingerprint) return {};
            std::expected<std::string, HandoffError> bytes = inbox.read(file, kMaximumRecordBytes);
            // Only a request still arriving is kept for later. Any other read error is carried
            // into request below, which skips the answer and deletes the file.
            if (!bytes && std::get_if<CloudHandoffError>(&bytes.error()) != nullptr &&
                std::get<CloudHandoffError>(bytes.error()) == CloudHandoffError::downloading) {
                return std::unexpected(bytes.error());
            }
            std::expected<CloudReceiptRequest, HandoffError> request =
                bytes ? CloudReceiptRequest::decode(*bytes) : std::unexpected(bytes.error());
            if (request && request->schemaVersion == 1 && request->captureID == *id &&
                request->envelopeSHA256 == state->envelopeSHA256) {
                // acknowledge publishes the receipt again if it is missing. If it fails, the
                // request is not removed and is tried again next time.
                if (auto done = acknowledge(*id, *state->importedMeetingID, location, keys); !done) return done;
            }
            return inbox.remove(file);
        }();
        if (!handled && handled.error() != HandoffError(CloudHandoffError::downloading)) {
            issues.push_back(handoffMessage(handled.error()));
        }
    }
    return issues;
}

std::expected<std::vector<std::string>, HandoffError> CloudCaptureReceiver::retryAcknowledgments(
    const CloudHandoffLocation& location, const std::vector<CloudHandoffKey>& keys) {
    const Path received = root_ / "received";
    // Without this folder no state was ever saved, so there is nothing to complete.
    if (!files_.exists(received)) return std::vector<std::string>();
    std::expected<std::vector<std::string>, FileError> names = files_.listFolder(received, HiddenEntries::skip);
    if (!names) return handoffFailure(names.error());
    std::vector<std::string> issues;
    for (const std::string& name : *names) {
        const std::optional<UUID> id = CloudHandoffFiles::captureOf(name, "json");
        if (!id) continue;
        std::expected<State, HandoffError> state = read(*id);
        // One unreadable state is reported and does not keep the others from being completed.
        if (!state) {
            issues.push_back(handoffMessage(state.error()));
            continue;
        }
        // What remains has a stored receipt but no imported mark, so the stop fell between the
        // two. A stop after the mark, with only the envelope left, is finished by receive instead.
        if (!state->receipt || state->accountFingerprint != location.accountFingerprint || inner_->isImported(*id))
            continue;
        if (auto done = acknowledge(*id, *state->importedMeetingID, location, keys); !done) {
            issues.push_back(handoffMessage(done.error()));
        }
    }
    return issues;
}

}  // namespace nolt
