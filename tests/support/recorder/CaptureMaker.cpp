/*
 * Builds capture bundles by running espeak-ng and ffmpeg and passing their output through the
 * bundle's own calls. make() creates the bundle, adds segments, photos, markers and consent, and
 * last rewrites the sidecar with the pauses, timings and end. One cursor, in seconds after the
 * start, ties the segment lengths to the pauses. The audio and photos made on the way stay in the
 * work folder. A bundle call that fails, or a tool that leaves no file, ends the test process.
 */
#include "support/recorder/CaptureMaker.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "handoff/CaptureMarker.h"
#include "handoff/HandoffConsent.h"
#include "support/TestSupport.h"
#include "support/ToolOutput.h"

namespace nolt::test {

namespace {

void require(bool condition, const std::string& what) {
    if (condition) return;
    ADD_FAILURE() << what;
    // Callers use the value or file straight afterwards, so recording the failure and returning
    // would let them read what is not there.
    std::abort();
}

template <class T>
T required(std::expected<T, HandoffError> value, const std::string& what) {
    // The message is built on success too, so error() is asked only when there is no value.
    require(value.has_value(), what + ": " + (value ? std::string() : handoffMessage(value.error())));
    return std::move(*value);
}

void required(std::expected<void, HandoffError> done, const std::string& what) {
    require(done.has_value(), what + ": " + (done ? std::string() : handoffMessage(done.error())));
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

}  // namespace

CaptureMaker::CaptureMaker(std::filesystem::path workFolder) : work_(std::move(workFolder)) {
    std::filesystem::create_directories(work_);
}

std::filesystem::path CaptureMaker::speech(const std::string& words) {
    // The name depends on the words alone, so segments that say the same share one recording, even
    // one already in the folder before this maker was created.
    const std::filesystem::path wave = work_ / ("speech-" + std::to_string(std::hash<std::string>{}(words)) + ".wav");
    if (!std::filesystem::exists(wave)) {
        (void)toolOutput("espeak-ng", {"-w", wave.string(), words});
        require(std::filesystem::exists(wave), "espeak-ng made no speech");
    }
    return wave;
}

// apad adds endless silence and -t cuts the result, so the segment lasts about `seconds` whether
// the words take less time or more; without -t, ffmpeg would not end. The counter, shared with
// jpeg(), gives each output of this maker its own name.
std::string CaptureMaker::segment(const std::string& words, double seconds) {
    const std::filesystem::path out = work_ / ("segment-" + std::to_string(++made_) + ".aac");
    (void)toolOutput("ffmpeg", {"-nostdin",  "-loglevel",
                                "error",     "-y",
                                "-i",        speech(words).string(),
                                "-af",       "apad",
                                "-t",        number(seconds),
                                "-ar",       "48000",
                                "-ac",       "1",
                                "-c:a",      "aac",
                                "-b:a",      "64k",
                                "-f",        "adts",
                                out.string()});
    require(std::filesystem::exists(out), "ffmpeg made no segment");
    return readFile(out);
}

std::string CaptureMaker::jpeg(int width, int height) {
    const std::filesystem::path out = work_ / ("photo-" + std::to_string(++made_) + ".jpg");
    (void)toolOutput("ffmpeg", {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                "testsrc=size=" + std::to_string(width) + "x" + std::to_string(height) + ":rate=1",
                                "-frames:v", "1", "-q:v", "31", out.string()});
    require(std::filesystem::exists(out), "ffmpeg made no photo");
    return readFile(out);
}

CaptureBundle CaptureMaker::make(FileSystem& files, const std::filesystem::path& parent, const CaptureShape& capture) {
    CaptureSidecar sidecar =
        CaptureSidecar::make(capture.id, capture.deviceKind, capture.deviceName, "1.4 (210)", capture.startedAt,
                             capture.timezone, CaptureSidecar::AudioDescription::adtsMono());
    CaptureBundle bundle = required(CaptureBundle::create(parent, sidecar, files), "bundle");
    std::vector<CaptureSidecar::SegmentTiming> timings;
    double cursor = 0;
    std::size_t pause = 0;
    for (std::size_t index = 0; index < capture.segments.size(); ++index) {
        // Skips the pauses the cursor has reached, with half a second of tolerance. With segments
        // 3.0 and 2.0 and a pause from 3.0 to 10.0, the second segment sees 3.0 >= 2.5, starts at
        // 10 and ends at 12. Pauses must be in order of their start, since the loop stops at the
        // first one not yet reached; max() keeps the cursor from moving back.
        while (pause < capture.pauses.size() && cursor >= capture.pauses[pause].first - 0.5) {
            cursor = std::max(cursor, capture.pauses[pause].second);
            ++pause;
        }
        const std::filesystem::path url = required(bundle.nextSegmentURL(), "segment name");
        const bool corrupt = capture.corruptSegment && *capture.corruptSegment == static_cast<int>(index + 1);
        // A corrupt segment still counts with its planned length in the timings and the cursor, so
        // the segments after it start where they otherwise would.
        writeFile(url, corrupt ? std::string(4'000, 'x') : segment(capture.words, capture.segments[index]));
        timings.push_back({.name = url.filename().string(),
                           .startedAt = capture.startedAt + cursor,
                           .durationSeconds = capture.segments[index],
                           .estimated = std::nullopt});
        cursor += capture.segments[index];
    }
    for (const CapturePhotoShape& photo : capture.photos) {
        std::string bytes;
        switch (photo.kind) {
            case CapturePhotoShape::Kind::image: bytes = jpeg(320, 240); break;
            case CapturePhotoShape::Kind::oversize: bytes = jpeg(8'193, 16); break;
            case CapturePhotoShape::Kind::notAnImage:
                // Begins and ends with JPEG markers but has only filler between them, so it looks
                // like a JPEG by its first bytes and cannot be decoded as one.
                bytes = "\xFF\xD8\xFF" + std::string(2'000, 'n') + "\xFF\xD9";
                break;
        }
        (void)required(bundle.addPhoto(bytes, photo.at, photo.caption), "photo");
    }
    std::vector<CaptureMarker> markers;
    for (const auto& [at, label] : capture.markers) markers.push_back({at, label, CaptureMarker::Source::iphone});
    required(bundle.writeMarkers(markers), "markers");
    required(bundle.writeConsent(HandoffConsent{.status = "verbalConsent", .statusChangedAt = capture.startedAt + 1}),
             "consent");
    // Read back rather than reusing `sidecar`, so that whatever the bundle has stored in it since
    // creation survives the rewrite.
    CaptureSidecar finished = required(bundle.readSidecar(), "sidecar");
    // Pauses are stored as points in time, while the markers above keep their offsets from the
    // start. All pauses are written, including one after the last segment, which the cursor never
    // skips and which therefore does not move endedAt.
    for (const auto& [from, to] : capture.pauses)
        finished.pauses.push_back({capture.startedAt + from, capture.startedAt + to});
    if (capture.timings) finished.segmentTimings = timings;
    finished.recordingTitle = capture.title;
    finished.calendar = capture.calendar;
    finished.endedAt = capture.startedAt + cursor;
    required(bundle.writeSidecar(finished), "finished sidecar");
    return bundle;
}

void CaptureMaker::zip(const CaptureBundle& bundle, const std::filesystem::path& archive) {
    required(bundle.zip(archive), "archive");
}

}  // namespace nolt::test
