// The computer's store of capture deliveries under one root folder: it takes a delivery
// described by a manifest, stores its segment and photo files one at a time, resumes a broken
// delivery asking only for what is not on disk, and publishes the complete bundle into
// "ready/" with a receipt. It also records which meeting each capture was imported into.
//
//   ready/<UUID>.noltcapture/            published captures
//   partial/<UUID>/state.json            each capture's record (manifest, receipt, meeting)
//   partial/<UUID>/<UUID>.noltcapture/   the bundle while its files arrive
//
// Every step that changes the disk is durable before the next starts, so after a crash the
// disk shows one of the capture's states and the next begin or finish carries on. Nothing is
// ever deleted. A full volume while storing is storageFull.
//
// Thread contract: a serial owner. Its operations block on the disk and must run on queue()
// one at a time (tasks await them with runOn(receiver.queue(), …)); inbox() may be read from
// any thread. Each capture's state record is kept once read and read again only when its file
// changed, so a delivery costs one parse of it, not one per file.
#pragma once

#include "core/base/Clock.h"
#include "core/base/SerialQueue.h"
#include "core/base/UUID.h"
#include "core/files/FileSystem.h"
#include "handoff/CaptureBundle.h"
#include "handoff/HandoffError.h"
#include "handoff/LocalCaptureManifest.h"

#include <expected>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

class LocalCaptureReceiver {
public:
    using Path = std::filesystem::path;

    static constexpr std::int64_t kMaximumStateBytes = 5'242'880;
    static constexpr std::int64_t kMaximumFileBytes = 8'388'608;

    // Creates `root` and `root/ready` when missing. `files` and `clock` must outlive it.
    static std::expected<std::unique_ptr<LocalCaptureReceiver>, HandoffError> make(FileSystem& files, Path root,
                                                                                   const Clock& clock);
    LocalCaptureReceiver(const LocalCaptureReceiver&) = delete;
    LocalCaptureReceiver& operator=(const LocalCaptureReceiver&) = delete;

    SerialQueue& queue() { return queue_; }
    // root/ready, the published captures.
    const Path& inbox() const { return inbox_; }

    // Starts, resumes or confirms a delivery; the names still to be sent, segments then
    // photos in the manifest's order (none for a capture already received under it). A
    // different manifest under a known capture id is conflict; a stored file that no longer
    // checks out is segmentUnverified.
    std::expected<std::vector<std::string>, HandoffError> begin(const LocalCaptureManifest& manifest);
    // Checks one file against its descriptor and stores it; a file already stored is checked
    // instead. A name outside the manifest, or a capture already published, is invalidMessage.
    std::expected<void, HandoffError> receive(const UUID& captureID, std::string_view name, std::string_view data);
    // Checks every file, writes the JSON records, moves the bundle to ready/ and records the
    // receipt; once done it returns that same receipt.
    std::expected<LocalCaptureReceipt, HandoffError> finish(const UUID& captureID);

    // Captures whose bundle is still being received, sorted; never fails.
    std::vector<UUID> partialCaptureIDs();
    // Published captures not yet imported, sorted; never fails.
    std::vector<UUID> readyCaptureIDs();
    // The same as bundles to import, in listing order; a state that cannot be read fails.
    std::expected<std::vector<CaptureBundle>, HandoffError> readyCaptures();
    // Records the meeting made from a published capture (incomplete before its receipt).
    std::expected<void, HandoffError> markImported(const UUID& captureID, const UUID& meetingID);
    bool isImported(const UUID& captureID);

private:
    struct State {
        LocalCaptureManifest manifest;
        std::optional<LocalCaptureReceipt> receipt;
        std::optional<UUID> importedMeetingID;
    };
    // A state as last read or written, with the status its file had then.
    struct Kept {
        State state;
        FileStatus file;
    };

    LocalCaptureReceiver(FileSystem& files, Path root, const Clock& clock);

    Path partialFolder(const UUID& id) const;
    Path statePath(const UUID& id) const;
    Path bundlePath(const UUID& id) const;
    Path readyPath(const UUID& id) const;
    Path workingBundle(const UUID& id) const;

    // The capture's checked state as kept; valid until the next view, read or save.
    std::expected<const State*, HandoffError> view(const UUID& id);
    std::expected<State, HandoffError> read(const UUID& id);
    std::expected<void, HandoffError> save(const State& state);
    // Every transfer file in `bundle` checked against its descriptor; `missing` collects the
    // absent ones, or (when null) an absent one fails.
    std::expected<void, HandoffError> checkStored(const LocalCaptureManifest& manifest, const Path& bundle,
                                                  std::vector<std::string>* missing);

    FileSystem& files_;
    const Path root_;
    const Path inbox_;
    const Clock& clock_;
    std::map<UUID, Kept> kept_;
    // A state whose file could not be stamped after reading: kept for the one view that read it.
    std::optional<State> unkept_;
    SerialQueue queue_;
};

}  // namespace nolt
