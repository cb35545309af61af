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
#include <memory>
#include <string>
#include <vector>

#include "app/recorder/CaptureImporter.h"
#include "platform/photos/qt/QtPhotoCheck.h"
#include "support/FixtureFolder.h"
#include "support/FinishTask.h"
#include "support/RecorderCapture.h"
#include "support/Summary.h"
#include "support/Timing.h"
#include "support/app/StoreServices.h"

namespace {

using namespace nolt;
namespace fs = std::filesystem;

constexpr int kSegments = bench::kRecorderSegments;
constexpr int kPhotos = bench::kRecorderPhotos;
constexpr double kTargetRatio = 1.3;

int repetitions() {
    const char* given = std::getenv("NOLT_RECORDER_IMPORT_REPETITIONS");
    const int count = given ? std::atoi(given) : 5;
    return count > 0 ? count : 5;
}

bool convertAndHash(const bench::RecorderCapture& capture, const fs::path& folder) {
    fs::create_directories(folder);
    std::vector<std::string> hashed;
    for (std::size_t index = 0; index < capture.segments.size(); ++index) {
        char name[48];
        std::snprintf(name, sizeof name, "recorder-%04zu.m4a", index + 1);
        const std::string out = (folder / name).string();
        if (!bench::runTool("ffmpeg", {"-nostdin",
                                       "-loglevel",
                                       "error",
                                       "-i",
                                       capture.segments[index].string(),
                                       "-ac",
                                       "1",
                                       "-ar",
                                       "48000",
                                       "-c:a",
                                       "aac",
                                       "-profile:a",
                                       "aac_low",
                                       "-aac_coder",
                                       "fast",
                                       "-b:a",
                                       "64k",
                                       "-threads",
                                       "1",
                                       "-movflags",
                                       "+empty_moov+default_base_moof+frag_custom",
                                       "-frag_duration",
                                       "5000000",
                                       "-f",
                                       "ipod",
                                       out})) {
            return false;
        }
        hashed.push_back(capture.segments[index].string());
        hashed.push_back(out);
    }
    for (const fs::path& photo : capture.photos) hashed.push_back(photo.string());
    return bench::runTool("sha256sum", std::move(hashed));
}

void BM_ImportAnHourCaptureAgainstFFmpegAndSha256sum(benchmark::State& state) {
    // A folder of this process's own, so that runs of the benchmark at once keep apart.
    const fs::path work = bench::fixtureFolder("recorder-import") / ("run-" + std::to_string(::getpid()));
    const bench::RecorderCapture capture = bench::makeRecorderCapture(work / "incoming");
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
        Task<AudioImporter::Outcome> run =
            importer->run(capture.directory, ImportLedger::Via::device, ImportStart::arrival, [](std::string) {});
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
        return bench::warmRecorderCapture(capture);
    };

    for (auto _ : state) {
        const bench::PairRuns runs = bench::timePair(
            repetitions(), import, [&] { return convertAndHash(capture, reference); }, prepare);
        if (!runs.succeeded && !failure.empty()) std::fprintf(stderr, "%s\n", failure.c_str());
        bench::reportPair(state, "Importing an hour capture (p95) vs ffmpeg per segment + sha256sum", runs,
                          kTargetRatio, bench::PairRatio::p95s);
    }
    importer.reset();
    store.reset();
    fs::remove_all(work);
}
BENCHMARK(BM_ImportAnHourCaptureAgainstFFmpegAndSha256sum)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
