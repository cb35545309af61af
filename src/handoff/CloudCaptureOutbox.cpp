/*
 * Keeps captures on disk from sealing to confirmed delivery. enqueue() writes the envelope and its
 * record; publishPending() and checkReceipts() then load the records afresh through uploads(), act
 * on those of the current account and write every change back with save(). The object itself keeps
 * no list of uploads, so the folder is the whole state. Which optional fields of a record are set
 * tells how far it has come: published, receipt requested, receipt recorded.
 */
#include "handoff/CloudCaptureOutbox.h"

#include "core/base/SHA256.h"
#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"
#include "handoff/CloudHandoff.h"
#include "handoff/CloudHandoffFiles.h"
#include "handoff/HandoffJSONMembers.h"
#include "handoff/LocalCaptureManifest.h"
#include "handoff/TransferDisk.h"

#include <algorithm>

namespace nolt {

namespace {

// The presence of this file is what makes a folder an upload: enqueue() and uploads() both test
// for it before they read a record.
constexpr std::string_view kStateFileName = "state.json";
// One MiB, the most that checkReceipts() reads of a receipt file from the inbox.
constexpr std::int64_t kMaximumAcknowledgementBytes = 1'048'576;

// An unset date leaves its key out, which decode() reads back as unset. Dates here are plain
// numbers of seconds, not the ISO-8601 text of the sidecar.
void writeDate(JSONWriter& writer, std::string_view key, const std::optional<Timestamp>& date) {
    if (!date) return;
    writer.key(key);
    writer.number(date->secondsSinceReferenceDate());
}

// Copies a bundle folder (its files and one level of subfolders: segments, photos) without
// following links; the copy is staging, made durable only by what is written from it.
std::expected<void, HandoffError> copyFolder(FileSystem& files, const std::filesystem::path& from,
                                             const std::filesystem::path& to) {
    // A failure at any point leaves a partial copy behind; enqueue() removes it together with the
    // staging folder.
    if (auto made = files.createFolder(to); !made) return handoffFailure(made.error());
    // Hidden entries are not copied, so they do not get into the archive either.
    std::expected<std::vector<std::string>, FileError> names = files.listFolder(from, HiddenEntries::skip);
    if (!names) return handoffFailure(names.error());
    for (const std::string& name : *names) {
        // Asks about the entry itself, not a link's target. A link to a folder is thus not taken
        // for a directory; it goes on to openForReading(), which refuses it.
        std::expected<FileStatus, FileError> status = files.linkStatus(from / name);
        if (!status) return handoffFailure(status.error());
        if (status->isDirectory()) {
            if (auto copied = copyFolder(files, from / name, to / name); !copied) return copied;
            continue;
        }
        auto source = files.openForReading(from / name, SymbolicLinks::refuse);
        if (!source) return handoffFailure(source.error());
        auto target = files.createExclusive(to / name);
        if (!target) return handoffFailure(target.error());
        // The length comes from the opened file, not from the earlier linkStatus(), so it belongs
        // to the very file being copied.
        auto copied = (*target)->copyFrom(**source, (*source)->status().size);
        if (!copied) return handoffFailure(copied.error());
        // Closing is checked because a write error may show up only then.
        if (auto closed = (*target)->close(); !closed) return handoffFailure(closed.error());
    }
    return {};
}

// Returns a pointer into the caller's vector, valid only while that vector is unchanged, or
// nullptr when no key has the id.
const CloudHandoffKey* keyWithID(const std::vector<CloudHandoffKey>& keys, const UUID& id) {
    const auto found = std::find_if(keys.begin(), keys.end(), [&](const CloudHandoffKey& key) { return key.id == id; });
    return found == keys.end() ? nullptr : &*found;
}

}  // namespace

// The keys must match those in decode(). They are written in alphabetical order, so a new one goes
// in its sorted place.
std::expected<std::string, HandoffError> CloudCaptureUpload::encoded() const {
    JSONWriter writer(TransferDisk::kEncodingStyle);
    writer.beginObject();
    writer.key("accountFingerprint");
    writer.string(accountFingerprint);
    writer.key("captureID");
    writer.string(captureID.text());
    writer.key("contentSHA256");
    writer.string(contentSHA256);
    writer.key("envelopeSHA256");
    writer.string(envelopeSHA256);
    writer.key("keyID");
    writer.string(keyID.text());
    writeDate(writer, "publishedAt", publishedAt);
    writer.key("queuedAt");
    writer.number(queuedAt.secondsSinceReferenceDate());
    if (receipt) {
        writer.key("receipt");
        receipt->write(writer);
    }
    writeDate(writer, "receiptRequestedAt", receiptRequestedAt);
    writer.key("schemaVersion");
    writer.integer(schemaVersion);
    writer.endObject();
    return HandoffJSON::finished(std::move(writer));
}

// Checks only the form of the record. Whether it belongs to its folder, has a known version and
// agrees with its receipt is tested in CloudCaptureOutbox::read().
std::expected<CloudCaptureUpload, HandoffError> CloudCaptureUpload::decode(std::string_view bytes) {
    auto document = JSONDocument::parse(bytes);
    if (!document) return handoffFailure(document.error());
    RecordReader reader(document->root());
    CloudCaptureUpload upload;
    reader.required("schemaVersion", upload.schemaVersion);
    HandoffJSON::requiredUUID(reader, "captureID", upload.captureID);
    HandoffJSON::requiredUUID(reader, "keyID", upload.keyID);
    reader.required("accountFingerprint", upload.accountFingerprint);
    reader.required("envelopeSHA256", upload.envelopeSHA256);
    reader.required("contentSHA256", upload.contentSHA256);
    reader.required("queuedAt", upload.queuedAt);
    HandoffJSON::optionalRecord(reader, "receipt", upload.receipt, CloudHandoffReceipt::read);
    reader.optional("publishedAt", upload.publishedAt);
    reader.optional("receiptRequestedAt", upload.receiptRequestedAt);
    return HandoffJSON::finished(std::move(reader), std::move(upload));
}

std::expected<std::unique_ptr<CloudCaptureOutbox>, HandoffError> CloudCaptureOutbox::make(FileSystem& files, Path root,
                                                                                          const Clock& clock) {
    if (auto made = TransferDisk::createDirectory(files, root); !made) return std::unexpected(made.error());
    // The constructor is private, so std::make_unique cannot reach it. The outbox keeps references
    // to `files` and `clock`; both must outlive it.
    return std::unique_ptr<CloudCaptureOutbox>(new CloudCaptureOutbox(files, std::move(root), clock));
}

std::expected<CloudCaptureUpload, HandoffError> CloudCaptureOutbox::read(const UUID& id) {
    std::expected<std::string, HandoffError> bytes =
        TransferDisk::read(files_, folderOf(id) / kStateFileName, kMaximumRecordBytes);
    if (!bytes) return std::unexpected(bytes.error());
    std::expected<CloudCaptureUpload, HandoffError> upload = CloudCaptureUpload::decode(*bytes);
    if (!upload) return upload;
    const auto& receipt = upload->receipt;
    // Ties the record to its place: a state.json copied into another capture's folder is refused
    // because captureID differs from the folder's id. A stored receipt must name the same capture,
    // key and two digests as the record. The receipt's proof is not tested here; checkReceipts()
    // does that with the key.
    if (upload->schemaVersion != 1 || upload->captureID != id ||
        (receipt &&
         (receipt->captureID != id || receipt->keyID != upload->keyID ||
          receipt->envelopeSHA256 != upload->envelopeSHA256 || receipt->contentSHA256 != upload->contentSHA256))) {
        return handoffFailure(CloudHandoffError::invalidReceipt);
    }
    return upload;
}

// The one place that writes state.json. Encoding comes first, so a record that cannot be encoded
// leaves the file on disk as it was.
std::expected<void, HandoffError> CloudCaptureOutbox::save(const CloudCaptureUpload& upload) {
    std::expected<std::string, HandoffError> bytes = upload.encoded();
    if (!bytes) return std::unexpected(bytes.error());
    return TransferDisk::write(files_, *bytes, folderOf(upload.captureID) / kStateFileName);
}

std::expected<std::vector<CloudCaptureUpload>, HandoffError> CloudCaptureOutbox::uploads() {
    std::expected<std::vector<std::string>, FileError> names = files_.listFolder(root_, HiddenEntries::skip);
    if (!names) return handoffFailure(names.error());
    std::vector<CloudCaptureUpload> uploads;
    for (const std::string& name : *names) {
        const std::optional<UUID> id = UUID::parse(name);
        // Passes over folders that are not uploads: names that are not UUIDs, and a folder holding
        // an envelope whose sealing ended before the record was written.
        if (!id || !files_.exists(folderOf(*id) / kStateFileName)) continue;
        std::expected<CloudCaptureUpload, HandoffError> upload = read(*id);
        if (!upload) return std::unexpected(upload.error());
        uploads.push_back(std::move(*upload));
    }
    // The stable sort keeps listing order for equal times: queue times of 10, 5 and 10 seconds
    // come out as 5, then the two tens in the order they were listed.
    std::stable_sort(uploads.begin(), uploads.end(), [](const CloudCaptureUpload& a, const CloudCaptureUpload& b) {
        return a.queuedAt.secondsSinceReferenceDate() < b.queuedAt.secondsSinceReferenceDate();
    });
    return uploads;
}

std::expected<CloudCaptureUpload, HandoffError> CloudCaptureOutbox::enqueue(const CaptureBundle& bundle,
                                                                            const CloudHandoffKey& key,
                                                                            const std::string& accountFingerprint) {
    const Path& directory = bundle.directory();
    // extension() includes the dot, which is why one is put in front of pathExtension. The stem
    // must then parse as a UUID, and that becomes the capture's id.
    const std::optional<UUID> id = directory.extension() == "." + std::string(CaptureBundle::pathExtension)
                                       ? UUID::parse(directory.stem().string())
                                       : std::nullopt;
    if (!id) return handoffFailure(LocalHandoffError::invalidMessage);
    // A repeated call ends in this branch without sealing again. `key` is not used here: the
    // queued envelope stays under the key it was sealed with, even if the caller now passes
    // another.
    if (files_.exists(folderOf(*id) / kStateFileName)) {
        std::expected<CloudCaptureUpload, HandoffError> queued = read(*id);
        if (!queued) return queued;
        if (queued->accountFingerprint != accountFingerprint) return handoffFailure(CloudHandoffError::accountChanged);
        // The digest is taken from the caller's bundle, while the stored one came from the stamped
        // copy. The comparison therefore needs contentDigest() to give the same value with and
        // without the handoff stamp.
        std::expected<LocalCaptureManifest, HandoffError> manifest = LocalCaptureManifest::make(bundle);
        if (!manifest) return std::unexpected(manifest.error());
        std::expected<std::string, HandoffError> content = manifest->contentDigest();
        if (!content) return std::unexpected(content.error());
        if (*content != queued->contentSHA256) return handoffFailure(CloudHandoffError::conflict);
        return queued;
    }
    // The leading dot makes the folder hidden, so uploads() does not list it, even if a stopped
    // run leaves it behind. The random part keeps two attempts apart.
    const Path staging = root_ / (".preparing-" + UUID::random().text());
    if (auto made = TransferDisk::createDirectory(files_, staging); !made) return std::unexpected(made.error());
    // seal() has many early returns, so its result is held here and the staging folder is removed
    // on success and failure alike.
    std::expected<CloudCaptureUpload, HandoffError> upload = seal(bundle, *id, staging, key, accountFingerprint);
    (void)files_.removeTree(staging);
    return upload;
}

std::expected<CloudCaptureUpload, HandoffError> CloudCaptureOutbox::seal(const CaptureBundle& bundle, const UUID& id,
                                                                         const Path& staging,
                                                                         const CloudHandoffKey& key,
                                                                         const std::string& accountFingerprint) {
    // Tests the source before any copying. The manifest is dropped, because the stamped copy needs
    // its own.
    if (auto checked = LocalCaptureManifest::make(bundle); !checked) return std::unexpected(checked.error());
    // The copy keeps the bundle's folder name, and with it the capture id, inside the staging
    // folder.
    const CaptureBundle copy(staging / bundle.directory().filename(), files_);
    if (auto copied = copyFolder(files_, bundle.directory(), copy.directory()); !copied)
        return std::unexpected(copied.error());
    std::expected<CaptureSidecar, HandoffError> sidecar = copy.readSidecar();
    if (!sidecar) return std::unexpected(sidecar.error());
    sidecar->handoff = CaptureSidecar::HandoffRecord{CaptureSidecar::HandoffPath::icloud, clock_.now(), std::nullopt};
    if (auto written = copy.writeSidecar(*sidecar); !written) return std::unexpected(written.error());
    // Made after the stamp, so it describes the files that go into the archive.
    std::expected<LocalCaptureManifest, HandoffError> manifest = LocalCaptureManifest::make(copy);
    if (!manifest) return std::unexpected(manifest.error());

    const Path archive = staging / "capture.zip";
    if (auto zipped = copy.zip(archive); !zipped) return std::unexpected(zipped.error());
    std::expected<FileStatus, FileError> size = files_.status(archive);
    if (!size) return handoffFailure(size.error());
    // Tested before the archive is read into memory. An archive of exactly the maximum passes; one
    // byte more is tooLarge.
    if (size->size > static_cast<std::uint64_t>(CloudHandoff::maximumArchiveBytes)) {
        return handoffFailure(CloudHandoffError::tooLarge);
    }
    std::expected<std::string, HandoffError> archiveBytes =
        TransferDisk::read(files_, archive, CloudHandoff::maximumArchiveBytes);
    if (!archiveBytes) return std::unexpected(archiveBytes.error());
    std::expected<std::string, HandoffError> envelope = HandoffEnvelope::seal(*archiveBytes, id, key.key, key.id);
    if (!envelope) return std::unexpected(envelope.error());
    // clear() alone keeps the buffer's capacity. shrink_to_fit() asks for it back, so that the
    // archive need not stay in memory beside its envelope during the steps below.
    archiveBytes->clear();
    archiveBytes->shrink_to_fit();
    if (auto room = TransferDisk::checkStorage(files_, root_, envelope->size()); !room)
        return std::unexpected(room.error());
    if (auto written = TransferDisk::write(files_, *envelope, folderOf(id) / HandoffEnvelope::fileName(id)); !written) {
        return std::unexpected(written.error());
    }
    std::expected<std::string, HandoffError> content = manifest->contentDigest();
    if (!content) return std::unexpected(content.error());

    CloudCaptureUpload upload;
    upload.captureID = id;
    upload.keyID = key.id;
    upload.accountFingerprint = accountFingerprint;
    // Taken over the sealed bytes. publishPending() tests the stored envelope against it, and a
    // receipt must repeat it.
    upload.envelopeSHA256 = SHA256::hexDigest(*envelope);
    upload.contentSHA256 = std::move(*content);
    upload.queuedAt = clock_.now();
    // Written after the envelope: an envelope without a record is no upload and is sealed anew.
    if (auto saved = save(upload); !saved) return std::unexpected(saved.error());
    return upload;
}

// Takes each upload at most one step further per call. For one upload: the first call publishes
// the envelope and returns 1; once that has been taken, the next publishes a receipt request and
// returns 0; if the request is then gone too and no receipt is recorded, another call publishes
// the envelope again and returns 1.
std::expected<int, HandoffError> CloudCaptureOutbox::publishPending(const CloudHandoffLocation& location) {
    std::expected<std::vector<CloudCaptureUpload>, HandoffError> all = uploads();
    if (!all) return std::unexpected(all.error());
    CloudHandoffFiles inbox(files_, location.inbox);
    int published = 0;
    for (CloudCaptureUpload& upload : *all) {
        if (upload.receipt || upload.accountFingerprint != location.accountFingerprint) continue;
        const UUID& id = upload.captureID;
        const Path envelopeURL = location.inbox / HandoffEnvelope::fileName(id);
        if (upload.publishedAt) {
            // This computer has not taken it yet, or a receipt request is pending.
            if (inbox.isPresent(envelopeURL)) continue;
            const Path requestURL = location.inbox / HandoffEnvelope::receiptRequestFileName(id);
            if (inbox.isPresent(requestURL)) continue;
            if (!upload.receiptRequestedAt) {
                // One time serves both the request and the record, so the two agree.
                const Timestamp now = clock_.now();
                std::expected<std::string, HandoffError> request =
                    CloudReceiptRequest::make(id, upload.keyID, upload.envelopeSHA256, now).encoded();
                if (!request) return std::unexpected(request.error());
                if (auto made = TransferDisk::createDirectory(files_, location.inbox); !made)
                    return std::unexpected(made.error());
                if (auto sent = inbox.publish(*request, requestURL); !sent) return std::unexpected(sent.error());
                upload.receiptRequestedAt = now;
                // Saved after the request is out. If saving fails, the next call finds the request
                // still in the inbox and waits, or finds it gone and asks again.
                if (auto saved = save(upload); !saved) return std::unexpected(saved.error());
                continue;
            }
            // The request left unanswered: this computer lost the capture, so send it again.
            upload.receiptRequestedAt.reset();
        }
        // Sending again uses the stored envelope, so its digest stays the same and a receipt for
        // either sending fits the record. The cleared receiptRequestedAt is so far only in memory:
        // if a step below fails, the record on disk still leads the next call back here.
        std::expected<std::string, HandoffError> envelope = TransferDisk::read(
            files_, folderOf(id) / HandoffEnvelope::fileName(id), CloudHandoff::maximumEnvelopeBytes);
        if (!envelope) return std::unexpected(envelope.error());
        // Stops a stored envelope that has changed since sealing before it reaches the inbox.
        if (SHA256::hexDigest(*envelope) != upload.envelopeSHA256) return handoffFailure(CloudHandoffError::conflict);
        if (auto made = TransferDisk::createDirectory(files_, location.inbox); !made)
            return std::unexpected(made.error());
        if (auto sent = inbox.publish(*envelope, envelopeURL); !sent) return std::unexpected(sent.error());
        upload.publishedAt = clock_.now();
        // If this fails on a first sending, publishedAt stays unset on disk and the next call
        // publishes the same bytes again.
        if (auto saved = save(upload); !saved) return std::unexpected(saved.error());
        ++published;
    }
    return published;
}

std::expected<CloudReceiptCheck, HandoffError> CloudCaptureOutbox::checkReceipts(
    const CloudHandoffLocation& location, const std::vector<CloudHandoffKey>& keys) {
    std::expected<std::vector<CloudCaptureUpload>, HandoffError> all = uploads();
    if (!all) return std::unexpected(all.error());
    CloudHandoffFiles inbox(files_, location.inbox);
    CloudReceiptCheck check;
    for (CloudCaptureUpload& upload : *all) {
        if (upload.accountFingerprint != location.accountFingerprint) continue;
        const UUID& id = upload.captureID;
        const Path ackURL = location.inbox / HandoffEnvelope::ackFileName(id);
        // An upload with a recorded receipt goes on even without a receipt file, so it is named as
        // delivered again and an unfinished cleanup gets another try. One with neither is still
        // waiting, which is not an issue.
        if (!upload.receipt && !inbox.isPresent(ackURL)) continue;
        // The lambda is called at once, so a return inside it ends the check of this upload and
        // not the whole pass.
        const auto verified = [&]() -> std::expected<void, HandoffError> {
            const CloudHandoffKey* key = keyWithID(keys, upload.keyID);
            // The receipt file stays in the inbox, so a later call that brings the key can still
            // use it.
            if (key == nullptr) return handoffFailure(CloudHandoffError::keyMissing);
            CloudHandoffReceipt receipt;
            if (upload.receipt) {
                receipt = *upload.receipt;
            } else {
                std::expected<std::string, HandoffError> bytes = inbox.read(ackURL, kMaximumAcknowledgementBytes);
                if (!bytes) return std::unexpected(bytes.error());
                std::expected<CloudHandoffReceipt, HandoffError> decoded = CloudHandoffReceipt::decode(*bytes);
                if (!decoded) return std::unexpected(decoded.error());
                receipt = std::move(*decoded);
            }
            // A recorded receipt is verified again on each call, so a delivered capture is named
            // only while its key is among `keys`.
            if (auto valid = receipt.verify(*key); !valid) return valid;
            // A receipt can verify under the right key and still speak of another capture or
            // envelope; these comparisons tie it to this upload.
            if (receipt.captureID != id || receipt.envelopeSHA256 != upload.envelopeSHA256 ||
                receipt.contentSHA256 != upload.contentSHA256) {
                return handoffFailure(CloudHandoffError::invalidReceipt);
            }
            if (!upload.receipt) {
                upload.receipt = receipt;
                // The receipt must be on disk before the envelope copy is deleted below. If saving
                // fails, both the copy and the receipt file remain and the next call starts over.
                if (auto saved = save(upload); !saved) return saved;
            }
            return {};
        }();
        if (!verified) {
            // Nothing is deleted for an upload that failed its check, and the loop goes on with
            // the next one.
            check.issues.push_back(handoffMessage(verified.error()));
            continue;
        }
        (void)files_.removeFile(folderOf(id) / HandoffEnvelope::fileName(id));
        (void)inbox.remove(ackURL);
        // Reached even when the two removals fail, since the recorded receipt already proves
        // delivery.
        check.delivered.insert(id);
    }
    return check;
}

}  // namespace nolt
