// Receiving an hour capture over the local handoff (360 segments of 80 kB and 64 photos):
// the receiver's begin, one receive per file (checked, stored durably) and finish (every file
// checked again, the bundle validated and published), next to writing the same bytes to new
// files with an fsync each and then `sha256sum` of them, the least a durable, checked store
// must do. Target: Nolt's p95 at most 1.3× the reference's p95. The capture and its bytes are
// made before any timing; the pair runs interleaved in random order.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "core/base/SystemClock.h"
#include "core/files/PosixFileSystem.h"
#include "core/process/ChildProcess.h"
#include "handoff/CaptureBundle.h"
#include "handoff/LocalCaptureManifest.h"
#include "handoff/LocalCaptureReceiver.h"
#include "support/FixtureFolder.h"
#include "support/DeterministicSequence.h"
#include "support/Summary.h"
#include "support/Timing.h"

namespace {

using namespace nolt;
namespace fs = std::filesystem;

// Times a full receive of a capture against plainly writing and hashing the same bytes.
// hourCapture builds a real bundle on disk once and reads it back into memory, so neither side
// pays for reading the source. receive and writeAndHash each do one complete pass and report only
// success or failure, which is the form timePair takes. Both write to folders of their own that
// have to be cleared between passes, and the last callback given to timePair does that.
constexpr int kSegments = 360;
constexpr std::size_t kSegmentBytes = 80'000;
constexpr int kPhotos = 64;
constexpr std::size_t kPhotoBytes = 200'000;
constexpr int kRepetitions = 7;
constexpr double kTargetRatio = 1.3;

// The manifest announces the files and the list holds their contents; receive compares its length
// with what begin asks for, so the two must describe the same set.
struct Capture {
    LocalCaptureManifest manifest;
    std::vector<std::pair<std::string, std::string>> files;  // name, bytes, in manifest order
};

const Capture& hourCapture() {
    static const Capture capture = [] {
        PosixFileSystem files;
        // A recorder folder left by an earlier run is removed first, so the bundle is created from
        // nothing.
        fs::remove_all(bench::fixtureFolder("handoff-receiver") / "recorder");
        const CaptureSidecar sidecar =
            CaptureSidecar::make(UUID::random(), CaptureSidecar::DeviceKind::iphone, "Bench iPhone", "1.0",
                                 Timestamp(800'000'000), "Europe/Berlin", CaptureSidecar::AudioDescription::adtsMono());
        CaptureBundle bundle =
            *CaptureBundle::create(bench::fixtureFolder("handoff-receiver") / "recorder", sidecar, files);
        // One sequence runs on through all files, so segments and photos differ from each other
        // yet come out the same in every run.
        bench::DeterministicSequence sequence;
        auto noise = [&](std::size_t size) {
            std::string bytes(size, '\0');
            for (char& c : bytes) c = static_cast<char>(sequence.next() & 0xFF);
            return bytes;
        };
        for (int i = 0; i < kSegments; ++i) {
            // Segment names count from 1. The temporary stream closes at the end of the statement,
            // so the bytes are written out before the manifest is made.
            std::ofstream(bundle.segmentsDirectory() / CaptureBundle::segmentFileName(i + 1), std::ios::binary)
                << noise(kSegmentBytes);
        }
        for (int i = 0; i < kPhotos; ++i) {
            std::string jpeg = noise(kPhotoBytes);
            // The noise gets the opening and closing bytes of a JPEG. They overwrite existing
            // bytes, so the size stays 200,000.
            jpeg.replace(0, 3, "\xFF\xD8\xFF");
            jpeg.replace(jpeg.size() - 2, 2, "\xFF\xD9");
            // Photos are 50 seconds apart: the last, number 63, falls at 3,150 seconds, inside the
            // 3,600 second capture.
            if (!bundle.addPhoto(jpeg, i * 50.0, std::nullopt)) std::abort();
        }
        CaptureSidecar finished = *bundle.readSidecar();
        finished.endedAt = Timestamp(800'003'600);
        if (!bundle.writeSidecar(finished)) std::abort();
        // The manifest is made last, once all segments and photos and the end time are in the
        // bundle it describes.
        Capture made{*LocalCaptureManifest::make(bundle), {}};
        for (const WatchTransferFile& file : made.manifest.transferFiles()) {
            const fs::path folder =
                file.kind == WatchTransferFile::Kind::photo ? bundle.photosDirectory() : bundle.segmentsDirectory();
            std::ifstream in(folder / file.name, std::ios::binary);
            made.files.emplace_back(file.name, std::string(std::istreambuf_iterator<char>(in), {}));
        }
        return made;
    }();
    return capture;
}

// Each pass makes a new receiver over the root and follows the order begin, receive for each file,
// finish. Any failing step ends the pass with false.
bool receive(const Capture& capture, const fs::path& root) {
    PosixFileSystem files;
    SystemClock clock;
    auto receiver = LocalCaptureReceiver::make(files, root, clock);
    if (!receiver) return false;
    auto names = (*receiver)->begin(capture.manifest);
    // begin has to name as many files as the capture holds; a shorter list would mean a pass that
    // moves less than the reference does.
    if (!names || names->size() != capture.files.size()) return false;
    for (const auto& [name, bytes] : capture.files) {
        if (!(*receiver)->receive(capture.manifest.captureID, name, bytes)) return false;
    }
    return (*receiver)->finish(capture.manifest.captureID).has_value();
}

bool writeAndHash(const Capture& capture, const fs::path& folder) {
    fs::create_directories(folder);
    std::vector<std::string> paths;
    for (const auto& [name, bytes] : capture.files) {
        const std::string path = (folder / name).string();
        // O_EXCL makes the open fail if the file exists, so each pass writes new files and never
        // overwrites old ones.
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (descriptor < 0) return false;
        // A short write counts as failure and skips the fsync; the descriptor is closed in either
        // case.
        const bool written = ::write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                             ::fsync(descriptor) == 0;
        ::close(descriptor);
        if (!written) return false;
        paths.push_back(path);
    }
    // Hashing starts only after every file is written and synced, with all paths in one sha256sum
    // call.
    auto child =
        ChildProcess::spawn({.program = "sha256sum", .arguments = std::move(paths), .captureErrorOutput = false});
    if (!child) return false;
    auto status = child->wait(std::chrono::minutes(5));
    return status && status->succeeded();
}

void BM_ReceiveAnHourCaptureAgainstWriteFsyncAndSha256sum(benchmark::State& state) {
    const Capture& capture = hourCapture();
    const fs::path nolt = bench::fixtureFolder("handoff-receiver") / "inbox";
    const fs::path reference = bench::fixtureFolder("handoff-receiver") / "reference";
    for (auto _ : state) {
        const bench::PairRuns runs = bench::timePair(
            kRepetitions, [&] { return receive(capture, nolt); }, [&] { return writeAndHash(capture, reference); },
            [&] {
                // Both folders go, whichever side ran last, and sync writes out what is still
                // pending so that one pass's leftovers do not slow the fsyncs of the next.
                fs::remove_all(nolt);
                fs::remove_all(reference);
                ::sync();
                return true;
            });
        bench::reportPair(state, "Receiving an hour capture (p95) vs write + fsync + sha256sum", runs, kTargetRatio,
                          bench::PairRatio::p95s);
    }
}
// One iteration is enough, since timePair does the repeating inside it.
BENCHMARK(BM_ReceiveAnHourCaptureAgainstWriteFsyncAndSha256sum)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
