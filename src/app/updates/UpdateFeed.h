// The signed list of published updates. The feed is one JSON object,
//   {"items": [{"version": "1.4", "build": "52", "channel": "beta", "url": "https://…",
//               "length": 123456, "sha256": "<64 hex digits>", "notes": "…"}]}
// ("channel" and "notes" optional; without a channel an item is on the default channel), and
// its detached Ed25519 signature over the exact bytes of the feed lies beside it (the feed's
// address followed by ".sig"). A download is used only when its length and SHA-256 are the
// ones the signed feed names, so the one key vouches for everything the updater takes in.
// Plain values and pure functions.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

struct UpdateItem {
    std::string version;
    std::string build;
    std::string channel;
    std::string url;
    std::uint64_t length = 0;
    std::string sha256;
    std::string notes;

    bool operator==(const UpdateItem&) const = default;
};

namespace UpdateFeed {

// Largest feed and signature read; anything longer is not a feed.
inline constexpr std::size_t maxFeedBytes = 1 << 20;

// The items of a feed whose signature has been checked; none when the text is not a feed. An
// item without a version, build, "https" address (or loopback "http"), length or well-formed
// SHA-256 is left out.
std::optional<std::vector<UpdateItem>> parse(std::string_view text);

// The item to offer: the newest build that is newer than `currentBuild`, on the default channel
// or one of `channels`, other than `skippedBuild`; none when there is nothing newer.
std::optional<UpdateItem> newest(const std::vector<UpdateItem>& items, std::string_view currentBuild,
                                 const std::set<std::string>& channels, const std::optional<std::string>& skippedBuild);

}  // namespace UpdateFeed

}  // namespace nolt
