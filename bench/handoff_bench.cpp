// The receiving side of a capture handoff: unpacking a one-hour capture archive (360 segments of
// ten seconds at 64 kbit/s and 64 photos) with its screening, extraction, CRC checks and final
// validation, next to `unzip -t` of the same archive plus `sha256sum` of the same files (the
// least any checked unpacking must do). The archive is made once with the recorder side's own
// operations into the build tree and reused.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "core/files/PosixFileSystem.h"
#include "core/process/ChildProcess.h"
#include "handoff/CaptureBundle.h"
#include "support/DeterministicSequence.h"

namespace {

using namespace nolt;
namespace fs = std::filesystem;

constexpr int kSegments = 360;
constexpr std::size_t kSegmentBytes = 80'000;  // ten seconds at 64 kbit/s
constexpr int kPhotos = 64;
constexpr std::size_t kPhotoBytes = 400'000;

fs::path benchFolder() {
    const fs::path folder = fs::canonical("/proc/self/exe").parent_path().parent_path() / "fixtures" / "handoff";
    fs::create_directories(folder);
    return folder;
}

// Bytes that look like compressed audio or JPEG data to deflate: nearly incompressible.
std::string noise(bench::DeterministicSequence& sequence, std::size_t size) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(sequence.next() & 0xFF);
    return bytes;
}

struct Fixture {
    fs::path archive;
    fs::path unpacked;  // the same files, for the reference tools
    std::vector<std::string> files;
};

const Fixture& hourArchive() {
    static const Fixture fixture = [] {
        PosixFileSystem files;
        Fixture made{benchFolder() / "hour.zip", benchFolder() / "reference", {}};
        fs::remove_all(benchFolder() / "recorder");
        fs::remove_all(made.unpacked);
        const CaptureSidecar sidecar =
            CaptureSidecar::make(UUID::random(), CaptureSidecar::DeviceKind::iphone, "Bench iPhone", "1.0",
                                 Timestamp(800'000'000), "Europe/Berlin", CaptureSidecar::AudioDescription::adtsMono());
        CaptureBundle bundle = *CaptureBundle::create(benchFolder() / "recorder", sidecar, files);
        bench::DeterministicSequence sequence;
        for (int i = 0; i < kSegments; ++i) {
            std::ofstream(bundle.segmentsDirectory() / CaptureBundle::segmentFileName(i + 1), std::ios::binary)
                << noise(sequence, kSegmentBytes);
        }
        for (int i = 0; i < kPhotos; ++i) {
            std::string jpeg = noise(sequence, kPhotoBytes);
            jpeg.replace(0, 3, "\xFF\xD8\xFF");
            jpeg.replace(jpeg.size() - 2, 2, "\xFF\xD9");
            if (!bundle.addPhoto(jpeg, i * 50.0, std::nullopt)) std::abort();
        }
        CaptureSidecar finished = *bundle.readSidecar();
        finished.endedAt = Timestamp(800'003'600);
        if (!bundle.writeSidecar(finished) || !bundle.zip(made.archive)) std::abort();
        auto reference = CaptureBundle::unzip(made.archive, made.unpacked, files);
        if (!reference) std::abort();
        for (const auto& entry : fs::recursive_directory_iterator(reference->directory())) {
            if (entry.is_regular_file()) made.files.push_back(entry.path().string());
        }
        return made;
    }();
    return fixture;
}

bool run(const std::string& program, std::vector<std::string> arguments) {
    auto child =
        ChildProcess::spawn({.program = program, .arguments = std::move(arguments), .captureErrorOutput = false});
    if (!child) return false;
    auto status = child->wait(std::chrono::minutes(5));
    return status && status->succeeded();
}

void BM_UnzipAndValidateAnHourCapture(benchmark::State& state) {
    const Fixture& fixture = hourArchive();
    PosixFileSystem files;
    const fs::path inbox = benchFolder() / "inbox";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(inbox);
        state.ResumeTiming();
        auto bundle = CaptureBundle::unzip(fixture.archive, inbox, files);
        if (!bundle) state.SkipWithError(handoffMessage(bundle.error()).c_str());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(fixture.archive)));
}
BENCHMARK(BM_UnzipAndValidateAnHourCapture)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_UnzipTestPlusSha256sumOfTheSameFiles(benchmark::State& state) {
    const Fixture& fixture = hourArchive();
    for (auto _ : state) {
        if (!run("unzip", {"-tqq", fixture.archive.string()}) || !run("sha256sum", fixture.files)) {
            state.SkipWithError("unzip or sha256sum failed");
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(fixture.archive)));
}
BENCHMARK(BM_UnzipTestPlusSha256sumOfTheSameFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
