// Recorder capture bundles for the import tests, made the way a recorder makes them (through
// the bundle's recording side) from real audio: espeak-ng speech encoded by FFmpeg into ADTS
// AAC segments, JPEG photos drawn by FFmpeg, and the bad files a recorder or a disk can leave
// (a corrupt segment, a photo that is no image, an oversize photo).
//
// Blocks on espeak-ng and ffmpeg; any one thread. Speech is made once per maker.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/files/FileSystem.h"
#include "handoff/CaptureBundle.h"
#include "handoff/CaptureSidecar.h"

namespace nolt::test {

struct CapturePhotoShape {
    enum class Kind { image, notAnImage, oversize };
    double at = 0;
    Kind kind = Kind::image;
    std::optional<std::string> caption;
};

struct CaptureShape {
    UUID id = UUID::random();
    std::string deviceName = "Test recorder";
    CaptureSidecar::DeviceKind deviceKind = CaptureSidecar::DeviceKind::iphone;
    Timestamp startedAt{794'412'245.0};  // 2026-03-05 14:04:05 UTC
    std::string timezone = "Europe/Berlin";
    // Seconds of audio in each segment, in order.
    std::vector<double> segments{3.0, 2.0};
    // Seconds after the start; segments after a pause start after its end.
    std::vector<std::pair<double, double>> pauses;
    // Without timings the importer estimates them.
    bool timings = true;
    std::optional<std::string> title;
    std::optional<CaptureSidecar::CalendarStamp> calendar;
    std::vector<std::pair<double, std::string>> markers;
    std::vector<CapturePhotoShape> photos;
    // The one-based segment whose bytes are not audio.
    std::optional<int> corruptSegment;
    // Spoken words, so that two captures can differ in content.
    std::string words = "Planning call about the launch.";
};

class CaptureMaker {
public:
    explicit CaptureMaker(std::filesystem::path workFolder);

    // A finished bundle "<UUID>.noltcapture" in `parent`.
    CaptureBundle make(FileSystem& files, const std::filesystem::path& parent, const CaptureShape& capture);
    // The bundle packed as one archive file at `archive`.
    void zip(const CaptureBundle& bundle, const std::filesystem::path& archive);

    // A real JPEG of width × height pixels.
    std::string jpeg(int width, int height);

private:
    std::filesystem::path speech(const std::string& words);
    std::string segment(const std::string& words, double seconds);

    std::filesystem::path work_;
    int made_ = 0;
};

}  // namespace nolt::test
