// Importing an hour capture from a recorder (360 ADTS AAC segments of 10 s of speech, 48 kHz
// mono, and 64 photos) into a real library with the capture importer: the manifest and its
// hashes, every segment probed, decoded, hashed before and after its conversion into a
// fragmented M4A, the output probed and fingerprinted, the photos checked and copied, the
// meeting inserted. The reference does the same conversions with the command-line tools: one
// `ffmpeg` per segment with the importer's encoder settings into the same container (AAC-LC,
// the fast coder, 64 kb/s, 48 kHz mono, one thread; fragmented ipod/M4A with 5 s fragments),
// one after another as the importer converts them, then one
// `sha256sum` of the segments, the photos and the converted files. Target: Nolt's p95 at most
// 1.3× the reference's p95. The segments are made once into the build tree; before every run
// of either side the previous run's output is removed, the disk is synced and the input files
// are read into the page cache, and the pair runs interleaved in random order.
// NOLT_RECORDER_IMPORT_REPETITIONS sets the runs of each side (default 5; an hour's run of
// either side takes minutes).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/recorder/CaptureImporter.h"
#include "core/process/ChildProcess.h"
#include "handoff/CaptureBundle.h"
#include "handoff/CaptureMarker.h"
#include "handoff/HandoffConsent.h"
#include "platform/photos/qt/QtPhotoCheck.h"
#include "support/FixtureFolder.h"
#include "support/FinishTask.h"
#include "support/Summary.h"
#include "support/Timing.h"
#include "support/app/StoreServices.h"

namespace {

using namespace nolt;
namespace fs = std::filesystem;

constexpr int kSegments = 360;
constexpr double kSegmentSeconds = 10.0;
constexpr int kPhotos = 64;
// The hour is made by this many ffmpeg processes at once, each speaking its own words.
constexpr int kMakers = 6;
constexpr double kTargetRatio = 1.3;
const Timestamp kStartedAt{794'412'245.0};

int repetitions() {
    const char* given = std::getenv("NOLT_RECORDER_IMPORT_REPETITIONS");
    const int count = given ? std::atoi(given) : 5;
    return count > 0 ? count : 5;
}

bool runTool(const std::string& program, std::vector<std::string> arguments) {
    auto child = ChildProcess::spawn({.program = program, .arguments = std::move(arguments), .captureErrorOutput = false});
    if (!child) return false;
    auto status = child->wait(std::chrono::minutes(30));
    return status && status->succeeded();
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The hour of segments and the photos, made once into the build tree: espeak-ng speech looped
// and cut into 10 s ADTS segments as a phone's recorder writes them, and real JPEGs.
struct Sources {
    std::vector<fs::path> segments;
    std::vector<fs::path> photos;
};

const Sources& sources() {
    static const Sources made = [] {
        const fs::path folder = bench::fixtureFolder("recorder-import") / "sources";
        const fs::path done = folder / "done";
        if (!fs::exists(done)) {
            fs::remove_all(folder);
            fs::create_directories(folder);
            static const char* const words[kMakers] = {
                "We agreed to move the launch to the second week of March.",
                "Anna will write to the vendor about the support contract before Friday.",
                "The budget for the next quarter stays as it is, with travel cut by a third.",
                "Ben asked whether the new office opens in May or in June.",
                "The customer interviews showed that the export is what people miss the most.",
                "Next time we look at the hiring plan and the numbers from the trial."};
            std::string script = "set -e\n";
            for (int maker = 0; maker < kMakers; ++maker) {
                const std::string speech = (folder / ("speech-" + std::to_string(maker) + ".wav")).string();
                const double seconds = kSegmentSeconds * kSegments / kMakers + 0.5;
                script += "espeak-ng -w '" + speech + "' '" + words[maker] + "'\n";
                script += "ffmpeg -nostdin -loglevel error -y -stream_loop -1 -i '" + speech + "' -t " +
                          std::to_string(seconds) +
                          " -ar 48000 -ac 1 -c:a aac -b:a 64k -f segment -segment_time 10 -segment_format adts '" +
                          (folder / ("part" + std::to_string(maker) + "-%03d.aac")).string() + "' &\n";
            }
            script += "wait\n";
            script += "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=1920x1080:rate=1 -frames:v " +
                      std::to_string(kPhotos) + " -q:v 3 '" + (folder / "photo-%02d.jpg").string() + "'\n";
            if (!runTool("/bin/sh", {"-c", script})) std::abort();
            std::ofstream(done) << "made\n";
        }
        Sources found;
        for (int maker = 0; maker < kMakers; ++maker) {
            for (int part = 0; part < kSegments / kMakers; ++part) {
                char name[48];
                std::snprintf(name, sizeof name, "part%d-%03d.aac", maker, part);
                found.segments.push_back(folder / name);
            }
        }
        for (int photo = 1; photo <= kPhotos; ++photo) {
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
// few markers and the consent record, finished.
struct Capture {
    fs::path directory;
    std::vector<fs::path> segments;  // in the bundle, in order
    std::vector<fs::path> photos;    // in the bundle
};

Capture makeCapture(const fs::path& parent) {
    PosixFileSystem files;
    fs::remove_all(parent);
    fs::create_directories(parent);
    const CaptureSidecar sidecar =
        CaptureSidecar::make(UUID::random(), CaptureSidecar::DeviceKind::iphone, "Bench iPhone", "1.4 (210)", kStartedAt,
                             "Europe/Berlin", CaptureSidecar::AudioDescription::adtsMono());
    CaptureBundle bundle = *CaptureBundle::create(parent, sidecar, files);
    Capture capture{bundle.directory(), {}, {}};
    std::vector<CaptureSidecar::SegmentTiming> timings;
    for (int index = 0; index < kSegments; ++index) {
        const fs::path url = *bundle.nextSegmentURL();
        fs::copy_file(sources().segments[static_cast<std::size_t>(index)], url);
        timings.push_back({.name = url.filename().string(),
                           .startedAt = kStartedAt + index * kSegmentSeconds,
                           .durationSeconds = kSegmentSeconds,
                           .estimated = std::nullopt});
        capture.segments.push_back(url);
    }
    for (int index = 0; index < kPhotos; ++index) {
        if (!bundle.addPhoto(readFile(sources().photos[static_cast<std::size_t>(index)]), index * 55.0, std::nullopt)) {
            std::abort();
        }
    }
    std::vector<CaptureMarker> markers;
    for (int index = 0; index < 12; ++index) {
        markers.push_back({index * 300.0 + 12, "Decision " + std::to_string(index + 1), CaptureMarker::Source::iphone});
    }
    if (!bundle.writeMarkers(markers)) std::abort();
    if (!bundle.writeConsent(HandoffConsent{.status = "verbalConsent", .statusChangedAt = kStartedAt + 1})) std::abort();
    CaptureSidecar finished = *bundle.readSidecar();
    finished.segmentTimings = timings;
    finished.endedAt = kStartedAt + kSegments * kSegmentSeconds;
    if (!bundle.writeSidecar(finished)) std::abort();
    for (const CapturePhoto& photo : *finished.photos) capture.photos.push_back(bundle.photoURL(photo));
    return capture;
}

// Reads every file into the page cache, so that neither side pays for the first read.
bool warm(const Capture& capture) {
    std::vector<char> chunk(1 << 20);
    auto read = [&](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()))) {
        }
        return !in.bad();
    };
    for (const fs::path& file : capture.segments) {
        if (!read(file)) return false;
    }
    for (const fs::path& file : capture.photos) {
        if (!read(file)) return false;
    }
    return true;
}

bool convertAndHash(const Capture& capture, const fs::path& folder) {
    fs::create_directories(folder);
    std::vector<std::string> hashed;
    for (std::size_t index = 0; index < capture.segments.size(); ++index) {
        char name[48];
        std::snprintf(name, sizeof name, "recorder-%04zu.m4a", index + 1);
        const std::string out = (folder / name).string();
        if (!runTool("ffmpeg", {"-nostdin", "-loglevel", "error", "-i", capture.segments[index].string(), "-ac", "1",
                                "-ar", "48000", "-c:a", "aac", "-profile:a", "aac_low", "-aac_coder", "fast", "-b:a",
                                "64k", "-threads", "1", "-movflags", "+empty_moov+default_base_moof+frag_custom",
                                "-frag_duration", "5000000", "-f", "ipod", out})) {
            return false;
        }
        hashed.push_back(capture.segments[index].string());
        hashed.push_back(out);
    }
    for (const fs::path& photo : capture.photos) hashed.push_back(photo.string());
    return runTool("sha256sum", std::move(hashed));
}

void BM_ImportAnHourCaptureAgainstFFmpegAndSha256sum(benchmark::State& state) {
    // A folder of this process's own, so that runs of the benchmark at once keep apart.
    const fs::path work = bench::fixtureFolder("recorder-import") / ("run-" + std::to_string(::getpid()));
    const Capture capture = makeCapture(work / "incoming");
    const fs::path library = work / "library";
    const fs::path reference = work / "reference";
    const fs::path trash = work / "trash";
    fs::create_directories(trash);
    test::StoreServices services{trash, test::StoreServices::Files::plain};
    QtPhotoCheck photos;
    std::unique_ptr<MeetingStore> store;
    std::unique_ptr<CaptureImporter> importer;
    std::string failure;

    auto import = [&] {
        Task<AudioImporter::Outcome> run = importer->run(capture.directory, ImportLedger::Via::device, [](std::string) {});
        const AudioImporter::Outcome outcome = test::finishTask(services.loop, std::move(run), 3600);
        if (outcome.kind != AudioImporter::Outcome::Kind::imported) {
            failure = "the import failed: " + outcome.failure;
            return false;
        }
        const Meeting* meeting = store->meeting(*outcome.meetingID);
        if (!meeting || meeting->audio.size() != kSegments || meeting->attachments.size() != kPhotos) {
            failure = "the meeting lacks recordings or photos";
            return false;
        }
        return true;
    };
    // Untimed before every run of either side: a fresh, loaded library and importer, no output
    // of the run before, its writes on the disk and the inputs in the page cache.
    auto prepare = [&] {
        importer.reset();
        store.reset();
        fs::remove_all(library);
        fs::remove_all(reference);
        ::sync();
        store = services.open(library);
        if (!store) return false;
        importer = std::make_unique<CaptureImporter>(CaptureImporter::Services{.store = *store,
                                                                               .files = services.files,
                                                                               .audio = services.audio,
                                                                               .workers = services.workers,
                                                                               .log = services.log,
                                                                               .photos = photos,
                                                                               .clock = services.loop.clock(),
                                                                               .locale = "en_US"});
        return warm(capture);
    };

    for (auto _ : state) {
        const bench::PairRuns runs =
            bench::timePair(repetitions(), import, [&] { return convertAndHash(capture, reference); }, prepare);
        if (!runs.succeeded && !failure.empty()) std::fprintf(stderr, "%s\n", failure.c_str());
        bench::reportPair(state, "Importing an hour capture (p95) vs ffmpeg per segment + sha256sum", runs, kTargetRatio,
                          bench::PairRatio::p95s);
    }
    importer.reset();
    store.reset();
    fs::remove_all(work);
}
BENCHMARK(BM_ImportAnHourCaptureAgainstFFmpegAndSha256sum)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
