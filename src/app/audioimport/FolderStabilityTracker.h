// Decides when a file being written has settled: it is reported once it has kept the same
// size and modification date for the quiet period, counted from the poll that first saw them,
// and then not again until it changes and settles anew. A zero-byte file is never reported.
// A plain value driven by its owner's polls; one thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

#include "core/base/Timestamp.h"

namespace nolt {

struct FileObservation {
    std::int64_t size = 0;
    Timestamp modifiedAt;

    bool operator==(const FileObservation&) const = default;
};

// Paths in the order of their bytes, which is much cheaper to keep than a path's own ordering
// by component: a poll of a large folder compares paths many thousand times.
struct PathBytesLess {
    bool operator()(const std::filesystem::path& a, const std::filesystem::path& b) const {
        return a.native() < b.native();
    }
};

using FileObservations = std::map<std::filesystem::path, FileObservation, PathBytesLess>;

class FolderStabilityTracker {
public:
    struct State {
        FileObservation observation;
        // The poll that first saw this observation.
        Timestamp since;
        bool reported = false;
    };

    explicit FolderStabilityTracker(double quietPeriod) : quietPeriod_(quietPeriod) {}

    // Forgets the files not observed, and returns the files settled in this poll, by path.
    std::vector<std::filesystem::path> update(const FileObservations& observations, Timestamp now);

    const std::map<std::filesystem::path, State, PathBytesLess>& state() const { return state_; }
    // Lets `file` be reported again by a later poll.
    void unmark(const std::filesystem::path& file);

private:
    double quietPeriod_;
    std::map<std::filesystem::path, State, PathBytesLess> state_;
};

}  // namespace nolt
