/*
 * Reads the update list and picks the update to offer. parse() turns the feed's text into items
 * and drops unusable ones, so newest() can compare builds without checking the fields again.
 * Whether a build is newer is left to AppPlacement::compareBuilds in both of its uses.
 */
#include "app/updates/UpdateFeed.h"

#include <algorithm>

#include "app/updates/AppPlacement.h"
#include "app/settings/UpdateAvailability.h"
#include "app/settings/UpdateSettings.h"
#include "core/json/JSONDocument.h"

namespace nolt::UpdateFeed {

namespace {

using AppPlacement::BuildComparison;

// 64 hexadecimal digits are the 32 bytes of a SHA-256 digest.
bool isHexDigest(std::string_view text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

// The same address rule as the feed's own.
bool usableURL(const std::string& url) {
    return UpdateAvailability::of(UpdateSettings{url, std::string(64, '0')}).isOn();
}

std::optional<UpdateItem> itemOf(const JSONElement& element) {
    auto object = element.object();
    if (!object) return std::nullopt;
    // A missing value and one that cannot be read as text both become empty. That rejects the item
    // for version, build, url and sha256, but is accepted for channel and notes.
    auto text = [&](std::string_view key) -> std::string {
        auto value = object->optional<std::string_view>(key);
        return value && *value ? std::string(**value) : std::string();
    };
    UpdateItem item{text("version"), text("build"), text("channel"), text("url"), 0, text("sha256"), text("notes")};
    auto length = object->optional<std::int64_t>("length");
    // Tested while still signed, since a negative length would turn into a huge one in the cast
    // below.
    if (!length || !*length || **length <= 0) return std::nullopt;
    item.length = static_cast<std::uint64_t>(**length);
    if (item.version.empty() || item.build.empty() || !usableURL(item.url) || !isHexDigest(item.sha256)) {
        return std::nullopt;
    }
    // Brings the digest to lower case, so later comparisons meet one form.
    std::transform(item.sha256.begin(), item.sha256.end(), item.sha256.begin(),
                   [](char c) { return static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c); });
    return item;
}

}  // namespace

// None means the list itself is unreadable. An empty vector means a readable list without a usable
// item.
std::optional<std::vector<UpdateItem>> parse(std::string_view text) {
    if (text.size() > maxFeedBytes) return std::nullopt;
    auto document = JSONDocument::parse(text, 8);
    if (!document) return std::nullopt;
    auto root = document->root().object();
    if (!root) return std::nullopt;
    auto list = root->find("items");
    if (!list) return std::nullopt;
    auto items = list->array();
    if (!items) return std::nullopt;
    std::vector<UpdateItem> parsed;
    for (JSONElement element : *items) {
        // One bad item is skipped and the rest of the list still counts.
        if (std::optional<UpdateItem> item = itemOf(element)) parsed.push_back(std::move(*item));
    }
    return parsed;
}

std::optional<UpdateItem> newest(const std::vector<UpdateItem>& items, std::string_view currentBuild,
                                 const std::set<std::string>& channels,
                                 const std::optional<std::string>& skippedBuild) {
    const std::optional<std::string> current{std::string(currentBuild)};
    const UpdateItem* best = nullptr;
    for (const UpdateItem& item : items) {
        // An item without a channel is open to everyone; a named channel must be among `channels`.
        if (!item.channel.empty() && !channels.contains(item.channel)) continue;
        // Skips exactly that build: with 12 and 15 listed and 15 skipped, 12 can still be offered.
        if (skippedBuild && *skippedBuild == item.build) continue;
        if (AppPlacement::compareBuilds(current, item.build) != BuildComparison::incomingNewer) continue;
        // Only a strictly newer build replaces the best one, so of two equal builds the first
        // listed stays.
        if (best && AppPlacement::compareBuilds(best->build, item.build) != BuildComparison::incomingNewer) continue;
        best = &item;
    }
    if (!best) return std::nullopt;
    // Returns a copy, as `best` points into the caller's list.
    return *best;
}

}  // namespace nolt::UpdateFeed
