// A recorder's capture bundle as the benchmarks of the recorder's delivery and import use it:
// speech segments of 10 s (espeak-ng speech looped and cut into ADTS AAC at 48 kHz mono, as a
// phone's recorder writes them) and real JPEGs, made once into the build tree, then copied
// into a finished bundle of the wanted length with its timings, photos, markers and consent.
// Header-only; any thread, one capture at a time.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/files/PosixFileSystem.h"
#include "core/process/ChildProcess.h"
#include "handoff/CaptureBundle.h"
#include "handoff/CaptureMarker.h"
#include "handoff/HandoffConsent.h"
#include "FixtureFolder.h"

namespace nolt::bench {

// The most the made sources hold: an hour of segments and 64 photos.
constexpr int kRecorderSegments = 360;
constexpr int kRecorderPhotos = 64;
constexpr double kRecorderSegmentSeconds = 10.0;
const Timestamp kRecorderStartedAt{794'412'245.0};

// Runs a tool to its end (at most 30 minutes); whether it succeeded.
inline bool runTool(const std::string& program, std::vector<std::string> arguments) {
    auto child =
        ChildProcess::spawn({.program = program, .arguments = std::move(arguments), .captureErrorOutput = false});
    if (!child) return false;
    auto status = child->wait(std::chrono::minutes(30));
    return status && status->succeeded();
}

inline std::string readWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct RecorderSources {
    std::vector<std::filesystem::path> segments;
    std::vector<std::filesystem::path> photos;
};

// The hour of segments and the photos, made once by six ffmpeg processes at once, each
// speaking its own words.
inline const RecorderSources& recorderSources() {
    namespace fs = std::filesystem;
    constexpr int makers = 6;
    static const RecorderSources made = [] {
        const fs::path folder = fixtureFolder("recorder-import") / "sources";
        const fs::path done = folder / "done";
        if (!fs::exists(done)) {
            fs::remove_all(folder);
            fs::create_directories(folder);
            static const char* const words[makers] = {
                "We agreed to move the launch to the second week of March.",
                "Anna will write to the vendor about the support contract before Friday.",
                "The budget for the next quarter stays as it is, with travel cut by a third.",
                "Ben asked whether the new office opens in May or in June.",
                "The customer interviews showed that the export is what people miss the most.",
                "Next time we look at the hiring plan and the numbers from the trial."};
            std::string script = "set -e\n";
            for (int maker = 0; maker < makers; ++maker) {
                const std::string speech = (folder / ("speech-" + std::to_string(maker) + ".wav")).string();
                const double seconds = kRecorderSegmentSeconds * kRecorderSegments / makers + 0.5;
                script += "espeak-ng -w '" + speech + "' '" + words[maker] + "'\n";
                script += "ffmpeg -nostdin -loglevel error -y -stream_loop -1 -i '" + speech + "' -t " +
                          std::to_string(seconds) +
                          " -ar 48000 -ac 1 -c:a aac -b:a 64k -f segment -segment_time 10 -segment_format adts '" +
                          (folder / ("part" + std::to_string(maker) + "-%03d.aac")).string() + "' &\n";
            }
            script += "wait\n";
            script += "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=1920x1080:rate=1 -frames:v " +
                      std::to_string(kRecorderPhotos) + " -q:v 3 '" + (folder / "photo-%02d.jpg").string() + "'\n";
            if (!runTool("/bin/sh", {"-c", script})) std::abort();
            std::ofstream(done) << "made\n";
        }
        RecorderSources found;
        for (int maker = 0; maker < makers; ++maker) {
            for (int part = 0; part < kRecorderSegments / makers; ++part) {
                char name[48];
                std::snprintf(name, sizeof name, "part%d-%03d.aac", maker, part);
                found.segments.push_back(folder / name);
            }
        }
        for (int photo = 1; photo <= kRecorderPhotos; ++photo) {
            char name[48];
            std::snprintf(name, sizeof name, "photo-%02d.jpg", photo);
            found.photos.push_back(folder / name);
        }
        for (const fs::path& file : found.segments) {
            if (!fs::exists(file)) std::abort();
        }
        for (const fs::path& file : found.photos) {
            if (!fs::exists(file)) std::abort();
        }
        return found;
    }();
    return made;
}

// The capture bundle a recorder hands over: the segments with their timings, the photos, a
// marker every five minutes and the consent record, finished.
struct RecorderCapture {
    std::filesystem::path directory;
    UUID captureID;
    std::vector<std::filesystem::path> segments;  // in the bundle, in order
    std::vector<std::filesystem::path> photos;    // in the bundle
};

// A fresh capture (a new capture id) of the first `segments` sources and `photos` photos in
// `parent`, which is emptied first.
inline RecorderCapture makeRecorderCapture(const std::filesystem::path& parent, int segments = kRecorderSegments,
                                           int photos = kRecorderPhotos) {
    namespace fs = std::filesystem;
    PosixFileSystem files;
    fs::remove_all(parent);
    fs::create_directories(parent);
    const UUID captureID = UUID::random();
    const CaptureSidecar sidecar =
        CaptureSidecar::make(captureID, CaptureSidecar::DeviceKind::iphone, "Bench iPhone", "1.4 (210)",
                             kRecorderStartedAt, "Europe/Berlin", CaptureSidecar::AudioDescription::adtsMono());
    CaptureBundle bundle = *CaptureBundle::create(parent, sidecar, files);
    RecorderCapture capture{bundle.directory(), captureID, {}, {}};
    std::vector<CaptureSidecar::SegmentTiming> timings;
    for (int index = 0; index < segments; ++index) {
        const fs::path url = *bundle.nextSegmentURL();
        fs::copy_file(recorderSources().segments[static_cast<std::size_t>(index)], url);
        timings.push_back({.name = url.filename().string(),
                           .startedAt = kRecorderStartedAt + index * kRecorderSegmentSeconds,
                           .durationSeconds = kRecorderSegmentSeconds,
                           .estimated = std::nullopt});
        capture.segments.push_back(url);
    }
    for (int index = 0; index < photos; ++index) {
        if (!bundle.addPhoto(readWholeFile(recorderSources().photos[static_cast<std::size_t>(index)]), index * 55.0,
                             std::nullopt)) {
            std::abort();
        }
    }
    const double seconds = segments * kRecorderSegmentSeconds;
    std::vector<CaptureMarker> markers;
    for (int index = 0; index * 300.0 + 300 <= seconds; ++index) {
        markers.push_back({index * 300.0 + 12, "Decision " + std::to_string(index + 1), CaptureMarker::Source::iphone});
    }
    if (!bundle.writeMarkers(markers)) std::abort();
    if (!bundle.writeConsent(HandoffConsent{.status = "verbalConsent", .statusChangedAt = kRecorderStartedAt + 1})) {
        std::abort();
    }
    CaptureSidecar finished = *bundle.readSidecar();
    finished.segmentTimings = timings;
    finished.endedAt = kRecorderStartedAt + seconds;
    if (!bundle.writeSidecar(finished)) std::abort();
    for (const CapturePhoto& photo : *finished.photos) capture.photos.push_back(bundle.photoURL(photo));
    return capture;
}

// Reads every file of the capture into the page cache, so that no run pays for the first read.
inline bool warmRecorderCapture(const RecorderCapture& capture) {
    std::vector<char> chunk(1 << 20);
    auto read = [&](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()))) {
        }
        return !in.bad();
    };
    for (const std::filesystem::path& file : capture.segments) {
        if (!read(file)) return false;
    }
    for (const std::filesystem::path& file : capture.photos) {
        if (!read(file)) return false;
    }
    return true;
}

}  // namespace nolt::bench
