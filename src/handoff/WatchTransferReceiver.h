// The phone's end of the watch transfer: it takes each packet (a file and its descriptor),
// checks it, stages it under "<root>/<UUID>/", and once it holds the manifest and every
// segment the manifest lists, verifies them all again and publishes the whole capture bundle
// into `captures` in one move. Each packet is answered with a receipt, which carries the
// manifest's digest once the capture is published; repeated packets are answered the same way,
// checked against what is held, so a watch that lost a receipt can finish. Packets may come in
// any order; the manifest fixes the set of segments once accepted.
//
// No lock and no state in memory besides the two folders: the caller runs one operation at a
// time per pair of folders; all disk work blocks inside receive().
#pragma once

#include "core/base/UUID.h"
#include "core/files/FileSystem.h"
#include "handoff/CaptureBundle.h"
#include "handoff/HandoffError.h"
#include "handoff/WatchTransferFile.h"
#include "handoff/WatchTransferManifest.h"
#include "handoff/WatchTransferReceipt.h"

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

class WatchTransferReceiver {
public:
    using Path = std::filesystem::path;

    static constexpr std::size_t kSegmentLimit = 4096;

    // One capture's reception, as "state.json" holds it.
    struct State {
        std::int64_t schemaVersion = 1;
        UUID captureID;
        std::vector<WatchTransferFile> segments;  // received and stored, in arrival order
        std::optional<WatchTransferFile> manifestFile;
        std::optional<WatchTransferManifest> manifest;
        bool completed = false;

        std::expected<std::string, HandoffError> encoded() const;
        static std::expected<State, HandoffError> decode(std::string_view bytes);

        friend bool operator==(const State&, const State&) = default;
    };

    // Creates `root`, then `captures`.
    [[nodiscard]] static std::expected<WatchTransferReceiver, HandoffError> open(Path root, Path captures,
                                                                                 FileSystem& files);

    // Checks and stores the packet whose bytes lie at `packet` (left where it is), publishes the
    // capture when it is complete, and answers the receipt. A failure gives no receipt.
    [[nodiscard]] std::expected<WatchTransferReceipt, HandoffError> receive(const Path& packet,
                                                                            const WatchTransferFile& descriptor);

    Path publishedURL(const UUID& id) const { return captures_ / CaptureBundle::directoryName(id); }

private:
    WatchTransferReceiver(Path root, Path captures, FileSystem& files);

    Path stateURL(const UUID& id) const { return root_ / id.text() / "state.json"; }
    Path stagingURL(const UUID& id) const { return root_ / id.text() / CaptureBundle::directoryName(id); }

    [[nodiscard]] std::expected<State, HandoffError> load(const UUID& id) const;
    [[nodiscard]] std::expected<void, HandoffError> save(const State& state) const;
    [[nodiscard]] std::expected<void, HandoffError> acceptManifest(std::string_view bytes,
                                                                   const WatchTransferFile& descriptor,
                                                                   State& state) const;
    [[nodiscard]] std::expected<void, HandoffError> acceptSegment(std::string_view bytes,
                                                                  const WatchTransferFile& descriptor,
                                                                  bool wasCompleted, State& state) const;
    [[nodiscard]] std::expected<void, HandoffError> publishIfComplete(State& state) const;
    [[nodiscard]] std::expected<void, HandoffError> matchesPublished(const WatchTransferManifest& manifest,
                                                                     const Path& bundle) const;
    [[nodiscard]] std::expected<void, HandoffError> publish(const WatchTransferManifest& manifest,
                                                            const Path& staging) const;

    Path root_;
    Path captures_;
    FileSystem* files_;
};

}  // namespace nolt
