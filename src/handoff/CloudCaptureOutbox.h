// The recorder's queue of captures for the cloud handoff, in a folder its caller gives:
//   <UUID>/state.json      the upload record (CloudCaptureUpload)
//   <UUID>/<UUID>.noltenc  the sealed envelope, kept until a receipt for it is recorded
//   .preparing-<UUID>/     a staging folder that lives only while enqueue runs
// Each capture is sealed once; publishPending puts envelopes into the synced folder's inbox and
// asks for a receipt once this computer has taken an envelope; checkReceipts verifies the
// receipts and names the delivered captures. Each step is recorded before the next relies on
// it, so every operation may be repeated after a failure or a restart.
//
// A serial owner: one operation at a time, each blocking on the disk and the sealing. The
// archive and its envelope are held in memory while sealing (at most 256 MiB each).
#pragma once

#include "core/base/Clock.h"
#include "core/files/FileSystem.h"
#include "handoff/CaptureBundle.h"
#include "handoff/CloudHandoffLocation.h"
#include "handoff/CloudHandoffReceipt.h"
#include "handoff/HandoffError.h"

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace nolt {

struct CloudCaptureUpload {
    std::int64_t schemaVersion = 1;
    UUID captureID;
    UUID keyID;
    std::string accountFingerprint;
    std::string envelopeSHA256;
    std::string contentSHA256;
    Timestamp queuedAt;
    std::optional<CloudHandoffReceipt> receipt;
    std::optional<Timestamp> publishedAt;
    std::optional<Timestamp> receiptRequestedAt;

    std::expected<std::string, HandoffError> encoded() const;
    static std::expected<CloudCaptureUpload, HandoffError> decode(std::string_view bytes);

    friend bool operator==(const CloudCaptureUpload&, const CloudCaptureUpload&) = default;
};

struct CloudReceiptCheck {
    std::set<UUID> delivered;
    // One sentence per upload whose check failed, in upload order.
    std::vector<std::string> issues;
};

class CloudCaptureOutbox {
public:
    using Path = std::filesystem::path;

    static constexpr std::int64_t kMaximumRecordBytes = 1'048'576;

    // Creates the folder when missing.
    static std::expected<std::unique_ptr<CloudCaptureOutbox>, HandoffError> make(FileSystem& files, Path root,
                                                                                 const Clock& clock);

    // Every upload record, earliest queuedAt first; one damaged record fails the whole list.
    std::expected<std::vector<CloudCaptureUpload>, HandoffError> uploads();

    // Seals a copy of the bundle (its sidecar stamped with a cloud handoff sent now; the
    // recorder's own bundle is never changed) and records the upload. A capture queued before
    // returns its record unchanged: under another fingerprint CloudHandoffError::accountChanged,
    // with other content CloudHandoffError::conflict. A bundle named otherwise than
    // "<UUID>.noltcapture" is LocalHandoffError::invalidMessage; an archive over 256 MiB
    // CloudHandoffError::tooLarge. Any failure leaves no staging folder and no record.
    std::expected<CloudCaptureUpload, HandoffError> enqueue(const CaptureBundle& bundle, const CloudHandoffKey& key,
                                                            const std::string& accountFingerprint);

    // Publishes each envelope not yet published (or whose receipt request went unanswered), and
    // a receipt request for each envelope this computer has taken; uploads of another account
    // wait. Returns how many envelopes it published; the first failure ends the pass.
    std::expected<int, HandoffError> publishPending(const CloudHandoffLocation& location);

    // Verifies the receipts in the inbox against the records, keeps each verified one, deletes
    // the envelope copy and the receipt file, and names every delivered capture (again on every
    // later call). Fails only when the records cannot be listed.
    std::expected<CloudReceiptCheck, HandoffError> checkReceipts(const CloudHandoffLocation& location,
                                                                 const std::vector<CloudHandoffKey>& keys);

private:
    CloudCaptureOutbox(FileSystem& files, Path root, const Clock& clock)
        : files_(files), root_(std::move(root)), clock_(clock) {}

    std::expected<CloudCaptureUpload, HandoffError> read(const UUID& id);
    std::expected<void, HandoffError> save(const CloudCaptureUpload& upload);
    std::expected<CloudCaptureUpload, HandoffError> seal(const CaptureBundle& bundle, const UUID& id,
                                                         const Path& staging, const CloudHandoffKey& key,
                                                         const std::string& accountFingerprint);
    Path folderOf(const UUID& id) const { return root_ / id.text(); }

    FileSystem& files_;
    Path root_;
    const Clock& clock_;
};

}  // namespace nolt
