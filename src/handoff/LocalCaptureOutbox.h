// The recorder's record of the captures it offers to the computer over the local network.
//
// For each capture it freezes the manifest once, after stamping the bundle's sidecar with a
// local handoff sent now, so every later delivery attempt offers the very same bytes; and it
// keeps the computer's receipt only when the receipt names exactly that manifest's digest.
// Under `root`, one folder per capture named by its upper-case UUID, holding "manifest.json"
// and, once delivered, "receipt.json", each written durably in one step. It sends nothing and
// deletes nothing.
//
// A serial owner: one operation at a time (a second caller waits); its disk work blocks the
// calling thread. Two outboxes over one folder are not coordinated.
#pragma once

#include "core/base/Clock.h"
#include "core/base/Mutex.h"
#include "core/base/UUID.h"
#include "core/files/FileSystem.h"
#include "handoff/CaptureBundle.h"
#include "handoff/HandoffError.h"
#include "handoff/LocalCaptureManifest.h"

#include <expected>
#include <filesystem>
#include <memory>
#include <set>

namespace nolt {

class LocalCaptureOutbox {
public:
    using Path = std::filesystem::path;

    static constexpr std::int64_t kManifestReadLimit = 5'242'880;
    static constexpr std::int64_t kReceiptReadLimit = 1'048'576;

    // Creates `root` when missing. `files` and `clock` must outlive the outbox.
    [[nodiscard]] static std::expected<std::unique_ptr<LocalCaptureOutbox>, HandoffError> open(Path root,
                                                                                               FileSystem& files,
                                                                                               const Clock& clock);

    // The capture's frozen manifest; on the first call the sidecar gets its handoff record and
    // the manifest is built from the bundle and stored. A bundle not named "<UUID>.noltcapture"
    // is LocalHandoffError::invalidMessage.
    [[nodiscard]] std::expected<LocalCaptureManifest, HandoffError> snapshot(const CaptureBundle& bundle);
    // Stores the receipt when it belongs to the stored manifest (version 1, same capture, the
    // manifest's exact digest); otherwise invalidMessage and an earlier receipt stays.
    [[nodiscard]] std::expected<void, HandoffError> acknowledge(const LocalCaptureReceipt& receipt);
    // Every capture with a stored receipt that matches its manifest. One damaged delivered
    // entry fails the whole call.
    [[nodiscard]] std::expected<std::set<UUID>, HandoffError> deliveredCaptureIDs();

private:
    LocalCaptureOutbox(Path root, FileSystem& files, const Clock& clock);

    Path captureFolder(const UUID& id) const { return root_ / id.text(); }
    [[nodiscard]] std::expected<LocalCaptureManifest, HandoffError> readManifest(const UUID& id) const
        REQUIRES(serial_);

    Path root_;
    FileSystem& files_;
    const Clock& clock_;
    // Held for each whole operation: it guards the folder's records rather than a member.
    Mutex serial_;
};

}  // namespace nolt
