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
    std::vector<std::filesystem::path> update(const std::map<std::filesystem::path, FileObservation>& observations,
                                              Timestamp now);

    const std::map<std::filesystem::path, State>& state() const { return state_; }
    // Lets `file` be reported again by a later poll.
    void unmark(const std::filesystem::path& file);

private:
    double quietPeriod_;
    std::map<std::filesystem::path, State> state_;
};

}  // namespace nolt
