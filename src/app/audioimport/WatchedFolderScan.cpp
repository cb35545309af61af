/*
 * Sifts one listing down to the paths ready for import. poll() keeps the entries that pass
 * isCandidate(), feeds their size and modification time to the tracker, then takes back settled
 * files whose take still has a track in progress. The tracker carries its state from one poll to
 * the next, so successive listings have to go through the same object.
 */
#include "app/audioimport/WatchedFolderScan.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string_view>

#include "app/audioimport/RecorderPairing.h"
#include "core/text/CaseMapping.h"

namespace nolt {

namespace {

// What browsers and copying tools name a file while it is still arriving.
constexpr std::array<std::string_view, 5> kTemporaryExtensions = {".crdownload", ".download", ".part", ".partial",
                                                                  ".tmp"};

}  // namespace

bool WatchedFolderScan::isCandidate(const WatchedFileEntry& entry) const {
    const std::string name = entry.url.filename().string();
    if (name.starts_with(".")) return false;
    // Lowercased first, so that "talk.PART" is caught by ".part".
    const std::string extension = CaseMapping::lowercased(entry.url.extension().string());
    if (std::find(kTemporaryExtensions.begin(), kTemporaryExtensions.end(), extension) != kTemporaryExtensions.end()) {
        return false;
    }
    if (entry.isConverting) return false;
    // An entry without a birth time is judged by its modification time. One stamped exactly at the
    // baseline passes, and without a baseline age is not checked.
    if (baseline_ && entry.addedAt.value_or(entry.modifiedAt) < *baseline_) return false;
    if (entry.isDirectory) return rules_.isZoomFolder(name);
    if (extension == ".noltcapture") return true;
    return rules_.isImportable(entry.url);
}

std::vector<std::filesystem::path> WatchedFolderScan::poll(const std::vector<WatchedFileEntry>& entries,
                                                           Timestamp now) {
    FileObservations observations;
    for (const WatchedFileEntry& entry : entries) {
        if (isCandidate(entry)) observations[entry.url] = FileObservation{entry.size, entry.modifiedAt};
    }
    const std::vector<std::filesystem::path> settled = tracker_.update(observations, now);
    if (settled.empty()) return {};
    const std::set<std::filesystem::path, PathBytesLess> settledSet(settled.begin(), settled.end());
    // Take keys that a take-mate still being written (or not yet reported) holds back.
    std::set<std::string> waiting;
    for (const auto& [file, observation] : observations) {
        // Empty files hold nothing back, nor do files already reported. With track 1 settled and
        // track 2 of the same key still growing, the key lands in `waiting` and track 1 is left
        // out of this result.
        if (observation.size < 1 || settledSet.contains(file)) continue;
        const auto state = tracker_.state().find(file);
        if (state == tracker_.state().end() || !state->second.reported)
            waiting.insert(RecorderPairing::parse(file).key);
    }
    std::vector<std::filesystem::path> ready;
    for (const std::filesystem::path& file : settled) {
        if (waiting.contains(RecorderPairing::parse(file).key)) {
            tracker_.unmark(file);
        } else {
            ready.push_back(file);
        }
    }
    return ready;
}

}  // namespace nolt
