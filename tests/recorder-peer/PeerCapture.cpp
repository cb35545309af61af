// A finished capture as a phone (or a watch) records one, made with the capture bundle's own operations:
// espeak-ng speaks a sentence, FFmpeg encodes it as AAC (ADTS) segments of at most 10 seconds,
// each with its start time; FFmpeg also draws the JPEG photos; the markers come from the
// command line.
#include "RecorderPeer.h"

#include "core/base/SystemClock.h"
#include "handoff/CaptureBundle.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace nolt::peer {

namespace {

// Used both for FFmpeg's cutting and for the segment count and timings below, which have to agree.
constexpr int kSegmentSeconds = 10;

// True only when the command exits with 0. Its output is thrown away, so callers name the step
// that failed in their own message.
bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// A file that cannot be opened gives an empty string, not an error.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

// Takes the seconds, the photo count and then any number of markers: "25 2 12.5=Decision" asks for
// 25 seconds, two photos and one marker at 12.5 seconds.
void makeCapture(Peer& peer, const std::vector<std::string>& words) {
    if (words.size() < 2) return fail("make-capture needs seconds and a photo count.");
    const int seconds = std::stoi(words[0]);
    const int photos = std::stoi(words[1]);
    if (seconds < 1 || photos < 0) return fail("make-capture needs at least one second.");
    std::vector<CaptureMarker> markers;
    for (std::size_t at = 2; at < words.size(); ++at) {
        // Splits at the first equals sign, so a label may hold more of them: "3=a=b" is the label
        // "a=b" at 3 seconds.
        const std::size_t equals = words[at].find('=');
        if (equals == std::string::npos) return fail("A marker is <seconds>=<label>.");
        markers.push_back(
            {std::stod(words[at].substr(0, equals)), words[at].substr(equals + 1), CaptureMarker::Source::iphone});
    }
    auto id = recordCapture(peer, peer.capturesFolder(), CaptureSidecar::DeviceKind::iphone, seconds, photos, markers);
    if (!id) return fail(id.error());
    answer("capture " + id->text());
}

// Gives the capture's id only once the finished bundle has passed its own validation. Later steps
// need the files of earlier ones, so the first failure ends the work.
std::expected<UUID, std::string> recordCapture(Peer& peer, const std::filesystem::path& folder,
                                               CaptureSidecar::DeviceKind device, int seconds, int photos,
                                               const std::vector<CaptureMarker>& markers) {
    const auto failure = [](std::string why) { return std::unexpected(std::move(why)); };
    const std::filesystem::path work = peer.home / "work";
    // A run that failed leaves its work folder behind; clearing it here means each run starts from
    // an empty one.
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    std::filesystem::create_directories(folder);
    const std::string speech = (work / "speech.wav").string();
    if (!run("espeak-ng -w '" + speech +
             "' 'Welcome to the planning meeting. We agreed to ship the release on Friday.'")) {
        return failure("espeak-ng failed.");
    }
    // Padded with silence to the length asked for, cut into ADTS segments 0001.aac, 0002.aac, ...
    if (!run("ffmpeg -nostdin -y -i '" + speech + "' -af apad -t " + std::to_string(seconds) +
             " -ac 1 -ar 48000 -c:a aac -b:a 64k -f segment -segment_time " + std::to_string(kSegmentSeconds) +
             " -segment_format adts -segment_start_number 1 '" + (work / "%04d.aac").string() + "'")) {
        return failure("FFmpeg could not encode the audio.");
    }

    SystemClock clock;
    // Set back by the length, so that the capture seems to have ended just now.
    const Timestamp start = clock.now() - seconds;
    CaptureSidecar sidecar = CaptureSidecar::make(UUID::random(), device, "Test recorder", "1.0 (1)", start, "UTC",
                                                  CaptureSidecar::AudioDescription::adtsMono());
    auto bundle = CaptureBundle::create(folder, sidecar, peer.files);
    if (!bundle) return failure(handoffMessage(bundle.error()));
    // Rounds up, so a shorter rest gets its own segment: 25 seconds give (25 + 9) / 10 = 3, and 30
    // seconds also give 3.
    const int segments = (seconds + kSegmentSeconds - 1) / kSegmentSeconds;
    std::vector<CaptureSidecar::SegmentTiming> timings;
    for (int index = 1; index <= segments; ++index) {
        // This name has to equal the one FFmpeg gave the segment, four digits counted from 1, or
        // the rename below finds no file and throws.
        const std::string name = CaptureBundle::segmentFileName(index);
        auto target = bundle->nextSegmentURL();
        if (!target) return failure(handoffMessage(target.error()));
        // A rename cannot cross file systems, so the work folder and the capture's folder have to
        // be on the same one.
        std::filesystem::rename(work / name, *target);
        const double from = (index - 1) * kSegmentSeconds;
        // The last segment takes what is left: of 25 seconds, the third starts at 20 and lasts
        // min(10, 5) = 5.
        timings.push_back({name, start + from, std::min<double>(kSegmentSeconds, seconds - from), std::nullopt});
    }
    for (int index = 0; index < photos; ++index) {
        const std::filesystem::path jpeg = work / ("photo" + std::to_string(index) + ".jpg");
        // The decimal digits are read as a hex colour, so each photo gets a slightly different
        // one: 0x100000, then 0x100037, then 0x100074.
        if (!run("ffmpeg -nostdin -y -f lavfi -i color=c=0x" + std::to_string(100000 + index * 37) +
                 ":s=320x240 -frames:v 1 '" + jpeg.string() + "'")) {
            return failure("FFmpeg could not draw a photo.");
        }
        // Photos are 7 seconds apart and wrap round to stay inside the capture: in 20 seconds the
        // first four are at 0, 7, 14 and 1.
        auto photo =
            bundle->addPhoto(readAll(jpeg), std::fmod(index * 7.0, seconds), "Whiteboard " + std::to_string(index + 1));
        if (!photo) return failure(handoffMessage(photo.error()));
    }
    if (auto written = bundle->writeMarkers(markers); !written) return failure(handoffMessage(written.error()));
    // Read back from the bundle instead of using the local copy, so that anything the steps above
    // stored in it is kept when it is written again.
    auto finished = bundle->readSidecar();
    if (!finished) return failure(handoffMessage(finished.error()));
    finished->segmentTimings = std::move(timings);
    finished->endedAt = start + seconds;
    if (auto written = bundle->writeSidecar(*finished); !written) return failure(handoffMessage(written.error()));
    // Comes last, since the timings and the end time are in the bundle only after the write above.
    if (auto valid = bundle->validate(); !valid) return failure(handoffMessage(valid.error()));
    std::filesystem::remove_all(work);
    return sidecar.captureId;
}

}  // namespace nolt::peer
