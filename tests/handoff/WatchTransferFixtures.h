// What the watch transfer's tests share: a watch recording kept as the recorder keeps it (a
// bundle in the watch's captures folder, segments written one by one, then ended), and the
// bytes each of its segments holds.
#pragma once

#include "core/files/FileSystem.h"
#include "handoff/CaptureBundle.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace nolt::test {

class WatchRecording {
public:
    // A running watch recording in `captures` with markers and, when asked, consent.
    WatchRecording(FileSystem& files, const std::filesystem::path& captures, bool consent = true);

    // Writes the next segment ("0001.aac" onward, by its own count) of `size` bytes drawn from `seed`.
    void addSegment(std::size_t size, std::uint32_t seed);
    // Gives the sidecar its end time.
    void finish();

    const CaptureBundle& bundle() const { return bundle_; }
    UUID id() const { return id_; }
    // Segment name → the bytes written.
    const std::map<std::string, std::string>& segments() const { return segments_; }

private:
    UUID id_;
    CaptureBundle bundle_;
    std::map<std::string, std::string> segments_;
};

}  // namespace nolt::test
