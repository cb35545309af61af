// This computer's side of the cloud handoff. A recorder seals each capture into
// "<UUID>.noltenc" in the synced folder's inbox; the receiver opens each complete envelope with
// the cloud key its header names, unpacks the archive in a working folder and feeds the
// bundle's files to an inner LocalCaptureReceiver (the local road's assembler, which checks
// every file against the manifest). Once the app has imported a ready capture and made it
// durable, acknowledge writes an authenticated receipt "<UUID>.ack" into the inbox, marks the
// capture imported and deletes the envelope.
//
//   received/<UUID>.json   each capture's state: key, account, envelope and content digests,
//                          then its receipt and meeting
//   .opening-<UUID>/       the working folder of one receive, removed whatever the outcome
//   captures/              the inner receiver (captures/ready holds the finished bundles)
//
// Every step is on disk before the next relies on it, so every operation may be called again
// after a failure or a restart. An envelope still arriving (shorter than its header says, or
// gone between listing and reading) is CloudHandoffError::downloading and waits for the next
// pass; another folder or a replaced identity is another account.
//
// Thread contract: a serial owner sharing the inner receiver's queue(): every operation blocks
// on the disk and runs on that queue, one at a time.
#pragma once

#include "core/base/Clock.h"
#include "core/files/FileSystem.h"
#include "handoff/CaptureBundle.h"
#include "handoff/CloudHandoffLocation.h"
#include "handoff/CloudHandoffReceipt.h"
#include "handoff/LocalCaptureReceiver.h"

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nolt {

// A finished capture to import.
struct CloudReceivedCapture {
    CaptureBundle capture;
    std::string contentSHA256;
    std::string accountFingerprint;
};

class CloudCaptureReceiver {
public:
    using Path = std::filesystem::path;

    static constexpr double receiptRetention = 2'592'000;
    static constexpr std::int64_t kMaximumRecordBytes = 1'048'576;

    // Creates `root`, "captures" and "captures/ready" when missing.
    static std::expected<std::unique_ptr<CloudCaptureReceiver>, HandoffError> make(FileSystem& files, Path root,
                                                                                   const Clock& clock);

    SerialQueue& queue() { return inner_->queue(); }

    // The "<UUID>.noltenc" files of the inbox, sorted by name.
    std::expected<std::vector<Path>, HandoffError> incoming(const CloudHandoffLocation& location);
    // Takes one envelope as far as it goes: the capture when it is ready, none when it was
    // acknowledged before (its missing receipt is published again).
    std::expected<std::optional<CloudReceivedCapture>, HandoffError> receive(const Path& envelope,
                                                                             const CloudHandoffLocation& location,
                                                                             const std::vector<CloudHandoffKey>& keys);
    // Finished captures not yet acknowledged; a ready bundle without a readable state fails.
    std::expected<std::vector<CloudReceivedCapture>, HandoffError> readyCaptures();
    // Records the import, publishes the receipt, marks the capture imported, deletes the
    // envelope. Repeating it keeps the first meeting and receipt.
    std::expected<void, HandoffError> acknowledge(const UUID& captureID, const UUID& meetingID,
                                                  const CloudHandoffLocation& location,
                                                  const std::vector<CloudHandoffKey>& keys);
    // Deletes receipts and requests last modified more than 30 days before `now` (Unix seconds).
    std::expected<int, HandoffError> removeStaleReceipts(const CloudHandoffLocation& location, double now);
    // Answers the receipt requests of acknowledged captures and deletes every request it
    // handled; one sentence per failure (a file still downloading is no failure).
    std::vector<std::string> answerReceiptRequests(const CloudHandoffLocation& location,
                                                   const std::vector<CloudHandoffKey>& keys);
    // Completes acknowledgements that a stop cut short; one sentence per failure.
    std::expected<std::vector<std::string>, HandoffError> retryAcknowledgments(
        const CloudHandoffLocation& location, const std::vector<CloudHandoffKey>& keys);

private:
    struct State {
        std::int64_t schemaVersion = 1;
        UUID captureID;
        UUID keyID;
        std::string accountFingerprint;
        std::string envelopeSHA256;
        std::string contentSHA256;
        std::optional<CloudHandoffReceipt> receipt;
        std::optional<UUID> importedMeetingID;
    };

    CloudCaptureReceiver(FileSystem& files, Path root, const Clock& clock, std::unique_ptr<LocalCaptureReceiver> inner)
        : files_(files), root_(std::move(root)), clock_(clock), inner_(std::move(inner)) {}

    Path statePath(const UUID& id) const { return root_ / "received" / (id.text() + ".json"); }
    std::expected<State, HandoffError> read(const UUID& id);
    std::expected<void, HandoffError> save(const State& state);
    std::expected<std::optional<CloudReceivedCapture>, HandoffError> unpack(std::string_view envelope, const UUID& id,
                                                                            const HandoffKey& key, const Path& working,
                                                                            State state, bool stored);
    std::optional<CaptureBundle> readyBundle(const UUID& id);

    FileSystem& files_;
    Path root_;
    const Clock& clock_;
    std::unique_ptr<LocalCaptureReceiver> inner_;
};

}  // namespace nolt
