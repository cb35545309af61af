// Which listed entries of a watched folder are imported, and when: candidates are recordings
// (audio, video, recorder capture bundles, converted Zoom folders) not hidden, not temporary
// and not older than the baseline (the moment watching began); a candidate is handed over once
// the tracker finds it settled, but held back while another track of the same multi-track
// take is still being written, so that the tracks of a take are imported together.
//
// A plain value owned by the import center and polled on its thread, one poll at a time.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "app/audioimport/FolderStabilityTracker.h"
#include "app/audioimport/WatchedFileEntry.h"
#include "app/audioimport/WatchedFolderRules.h"
#include "core/base/Timestamp.h"

namespace nolt {

class WatchedFolderScan {
public:
    WatchedFolderScan(FolderStabilityTracker tracker, std::optional<Timestamp> baseline, WatchedFolderRules rules)
        : tracker_(std::move(tracker)), baseline_(baseline), rules_(std::move(rules)) {}

    // The files to import now, of the entries of one listing made at `now`.
    std::vector<std::filesystem::path> poll(const std::vector<WatchedFileEntry>& entries, Timestamp now);

    const FolderStabilityTracker& tracker() const { return tracker_; }
    const std::optional<Timestamp>& baseline() const { return baseline_; }

private:
    bool isCandidate(const WatchedFileEntry& entry) const;

    FolderStabilityTracker tracker_;
    std::optional<Timestamp> baseline_;
    WatchedFolderRules rules_;
};

}  // namespace nolt
