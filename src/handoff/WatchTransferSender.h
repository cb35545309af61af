// The watch's end of the packet-by-packet transfer of its captures to the phone.
//
// The recorder keeps each capture as a bundle in `captures`. register() describes the
// bundle's audio segments while the recording goes on and, once it has ended, seals the
// capture with a manifest; nextPacket() then hands out one whole file at a time (each
// unacknowledged file again 60 seconds after it was last sent, or at once after
// retryPending()), and acknowledge() applies the phone's receipts: an acknowledged segment is
// deleted at once, and a receipt carrying the manifest's digest completes the capture and
// deletes its bundle. Everything it knows lives in "<root>/<UUID>/state.json" (and the sealed
// manifest beside it), read afresh and written durably by every operation, so it can be
// stopped anywhere and rebuilt from disk.
//
// No lock and no state in memory besides the two folders: the caller runs one operation at a
// time per pair of folders; every operation blocks on the disk.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/files/FileSystem.h"
#include "handoff/CaptureBundle.h"
#include "handoff/HandoffError.h"
#include "handoff/WatchTransferFile.h"
#include "handoff/WatchTransferReceipt.h"

#include <cstddef>
#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

class WatchTransferSender {
public:
    using Path = std::filesystem::path;

    static constexpr std::size_t segmentLimit = 4096;
    static constexpr double retryInterval = 60;  // seconds

    // One capture's transfer, as "state.json" holds it.
    struct State {
        std::int64_t schemaVersion = 1;
        UUID captureID;
        std::vector<WatchTransferFile> segments;  // ascending by name
        std::set<std::string> acknowledged;       // names of segments the phone confirmed
        std::optional<WatchTransferFile> manifest;
        std::map<std::string, Timestamp> lastSent;  // file name → when it was last handed out
        bool completed = false;

        std::expected<std::string, HandoffError> encoded() const;
        static std::expected<State, HandoffError> decode(std::string_view bytes);
        // The rules every state read from disk keeps, for the capture `id`: invalidCapture, or
        // invalidPacket from a descriptor's own check.
        std::expected<void, HandoffError> check(const UUID& id) const;

        friend bool operator==(const State&, const State&) = default;
    };

    // Creates `root` (not `captures`), then loads every state and cleans up after it.
    [[nodiscard]] static std::expected<WatchTransferSender, HandoffError> open(Path root, Path captures,
                                                                               FileSystem& files);

    // Adds the bundle's segments so far and seals a finished recording; repeatable.
    [[nodiscard]] std::expected<void, HandoffError> registerCapture(const CaptureBundle& bundle);
    [[nodiscard]] std::expected<std::size_t, HandoffError> pendingCaptureCount() const;
    [[nodiscard]] std::expected<void, HandoffError> retryPending();
    // The first due file, captures in the order of their UUID text, or nothing. Changes nothing.
    [[nodiscard]] std::expected<std::optional<WatchTransferPacket>, HandoffError> nextPacket(Timestamp now) const;
    [[nodiscard]] std::expected<void, HandoffError> markSent(const WatchTransferFile& file, Timestamp now);
    [[nodiscard]] std::expected<bool, HandoffError> isPending(const WatchTransferFile& file) const;
    [[nodiscard]] std::expected<void, HandoffError> acknowledge(const WatchTransferReceipt& receipt);

    // A capture's state as stored (a fresh one when nothing is stored), checked.
    [[nodiscard]] std::expected<State, HandoffError> load(const UUID& id) const;

private:
    WatchTransferSender(Path root, Path captures, FileSystem& files);

    Path stateURL(const UUID& id) const { return root_ / id.text() / "state.json"; }
    Path manifestURL(const UUID& id) const { return root_ / id.text() / "manifest.json"; }
    Path bundleURL(const UUID& id) const { return captures_ / CaptureBundle::directoryName(id); }

    [[nodiscard]] std::expected<std::vector<State>, HandoffError> states() const;
    [[nodiscard]] std::expected<void, HandoffError> save(const State& state) const;
    [[nodiscard]] std::expected<void, HandoffError> cleanup(const State& state) const;
    [[nodiscard]] std::expected<void, HandoffError> seal(const CaptureBundle& bundle, const CaptureSidecar& sidecar,
                                                         State& state) const;

    Path root_;
    Path captures_;
    FileSystem* files_;
};

}  // namespace nolt
