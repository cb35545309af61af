// The watch transfer's answer to one packet, and the packet itself.
//
// A receipt names the descriptor it answers, as received; it carries the digest of the
// capture's manifest file only when the receiving side holds and has published the whole
// capture, which is what lets the watch delete its copy. A packet is one whole file: its
// descriptor and where its bytes lie. Plain values: any thread.
#pragma once

#include "handoff/HandoffError.h"
#include "handoff/WatchTransferFile.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nolt {

struct WatchTransferReceipt {
    std::int64_t schemaVersion = 1;
    WatchTransferFile file;
    std::optional<std::string> completedManifestSHA256;

    static WatchTransferReceipt make(WatchTransferFile file, std::optional<std::string> completedManifestSHA256);

    // TransferDisk's encoding; the digest's key is left out when absent.
    std::expected<std::string, HandoffError> encoded() const;
    static std::expected<WatchTransferReceipt, HandoffError> decode(std::string_view bytes);

    friend bool operator==(const WatchTransferReceipt&, const WatchTransferReceipt&) = default;
};

struct WatchTransferPacket {
    WatchTransferFile file;
    std::filesystem::path url;

    friend bool operator==(const WatchTransferPacket&, const WatchTransferPacket&) = default;
};

}  // namespace nolt
