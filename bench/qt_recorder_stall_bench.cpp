// The app's main thread while a paired recorder delivers a 10-minute capture (60 segments of
// 10 s of speech and 6 photos) over the local handoff and the app imports it as a meeting. The
// app's own objects do the work as the running app wires them: AppServices over the Linux
// layers on a Qt main loop, the devices center it makes (listener thread, the exchange, the
// receiver's inbox, the import run after the receipt) and the import center's capture
// importer. The recorder is already paired: its entry in the library's device list and its pair
// key in the keyring (a memory key store in place of libsecret, which only the listener's start
// and the admission read, on the store's own queue). It sends from a thread of its own, as the
// phone would, over loopback.
// A probe on the main thread, a 1 ms precise timer, notes the time between its consecutive
// firings from the recorder's connection until the meeting is in the library and the recorder
// holds its receipt. Target: the longest gap at most 16 ms (one frame at 60 Hz), so the window
// never stalls for a frame; the 99th percentile is shown beside it.
// NOLT_RECORDER_STALL_REPETITIONS sets the deliveries (default 3; each a fresh capture into the
// same running app); the row gives the worst of them. Run offscreen.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "app/base/PromptCenter.h"
#include "app/base/qt/QtMainLoop.h"
#include "app/recorder/RecorderDevicesCenter.h"
#include "app/shell/AppModelHooks.h"
#include "app/shell/AppServices.h"
#include "app/shell/qt/LinuxPlatform.h"
#include "core/base/SystemClock.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "core/files/FreedesktopTrash.h"
#include "core/files/PosixFileSystem.h"
#include "handoff/LocalCaptureManifest.h"
#include "handoff/RecorderDevices.h"
#include "handoff/RecorderPairKeys.h"
#include "platform/defaults/qt/SettingsDefaults.h"
#include "support/FixtureFolder.h"
#include "support/RecorderCapture.h"
#include "support/RecorderDelivery.h"
#include "support/Summary.h"
#include "support/Timing.h"
#include "support/app/FakeWindowRaiser.h"
#include "support/app/StoreServices.h"
#include "support/platform/MemoryKeyStore.h"

namespace {

using namespace nolt;
namespace fs = std::filesystem;

constexpr int kSegments = 60;
constexpr int kPhotos = 6;
constexpr double kBoundMilliseconds = 16;
constexpr double kTimeoutSeconds = 600;

const UUID kPairID = *UUID::parse("7C1D2E30-4F50-4A61-8B72-93A4B5C6D7E8");
const UUID kPhoneID = *UUID::parse("0A1B2C3D-4E5F-4061-8273-8495A6B7C8D9");
const std::vector<std::uint8_t> kPairKey(32, 0x5A);

int repetitions() {
    const char* given = std::getenv("NOLT_RECORDER_STALL_REPETITIONS");
    const int count = given ? std::atoi(given) : 3;
    return count > 0 ? count : 3;
}

// Runs the Qt event loop, as the app's does, until `done` holds (checked every 20 ms); false
// when it did not within `seconds`.
bool runLoopUntil(const std::function<bool()>& done, double seconds) {
    QEventLoop events;
    QTimer check;
    const bench::SteadyClock::time_point start = bench::SteadyClock::now();
    bool met = done();
    QObject::connect(&check, &QTimer::timeout, [&] {
        met = done();
        if (met || bench::milliseconds(start) > seconds * 1000) events.quit();
    });
    if (met) return true;
    check.start(20);
    events.exec();
    return met;
}

// The time between consecutive firings of a 1 ms precise timer on the main thread, and how
// much of it the main thread ran (its CPU time): a long gap the thread spent off the CPU was
// the scheduler's, not work on it.
class StallProbe {
public:
    struct Gap {
        double milliseconds = 0;
        double running = 0;
    };

    StallProbe() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const bench::SteadyClock::time_point now = bench::SteadyClock::now();
            const double cpu = bench::threadCPUSeconds();
            gaps_.push_back({std::chrono::duration<double, std::milli>(now - last_).count(), (cpu - lastCPU_) * 1000});
            last_ = now;
            lastCPU_ = cpu;
        });
    }
    void start() {
        gaps_.clear();
        last_ = bench::SteadyClock::now();
        lastCPU_ = bench::threadCPUSeconds();
        timer_.start();
    }
    void stop() { timer_.stop(); }
    const std::vector<Gap>& gaps() const { return gaps_; }

private:
    QTimer timer_;
    bench::SteadyClock::time_point last_;
    double lastCPU_ = 0;
    std::vector<Gap> gaps_;
};

// The running app's services over a library in `home`, with the recorder paired.
struct App {
    explicit App(const fs::path& home)
        : library(home / "library"), trash(files, home / "trash", ::getuid()), defaults(home / "config") {
        fs::create_directories(home / "trash");
        RecorderDevices list;
        list.enabled = true;
        list.peers.push_back(PairedRecorder::make(kPairID, kPhoneID, "Bench iPhone", clock.now()));
        fs::create_directories(library / "local");
        if (!list.save(files, library / "local" / "recorder-devices.json")) std::abort();

        devices.emplace(LinuxPlatform::connect(files, trash, log));
        auto keys = std::make_unique<test::MemoryKeyStore>();
        const auto saved = bench::runToEnd(RecorderPairKeys::save(*keys, kPairKey, kPairID), 10);
        if (!saved || !*saved) std::abort();
        devices->keychain = std::move(keys);
        services =
            std::make_unique<AppServices>(AppServices::Platform{.loop = loop,
                                                                .files = files,
                                                                .trash = trash,
                                                                .log = log,
                                                                .defaults = defaults,
                                                                .prompts = prompts,
                                                                .devices = *devices,
                                                                .window = raiser},
                                          AppServices::Options{.library = library,
                                                               .programFolder = std::nullopt,
                                                               .recommendations = ModelRecommendations::compiledIn(),
                                                               .appVersion = std::string("stall-bench")});
        if (!services->libraryOpened()) std::abort();
        // The hooks over the services, as the composition sets them.
        AppModelHooks::install(services->model(), {.services = *services});
        if (!runLoopUntil([&] { return !services->store().loading().get(); }, 60)) std::abort();
        // As the composition's start step does.
        center = services->model().recorderDevices.get();
        center->start();
        if (!runLoopUntil([&] { return center->port.get().has_value(); }, 30)) std::abort();
    }

    bool holds(const bench::RecorderCapture& capture) const {
        for (const Meeting& meeting : services->store().meetings().get()) {
            if (meeting.recorderCapture && meeting.recorderCapture->captureID == capture.captureID) {
                return meeting.audio.size() == kSegments && meeting.attachments.size() == kPhotos;
            }
        }
        return false;
    }

    fs::path library;
    const SystemClock clock;
    QtMainLoop loop{clock};
    PosixFileSystem files;
    FreedesktopTrash trash;
    test::LineMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, files, clock, mirror};
    SettingsDefaults defaults;
    PromptCenter prompts;
    FakeWindowRaiser raiser;
    std::optional<AppDevices> devices;
    std::unique_ptr<AppServices> services;
    RecorderDevicesCenter* center = nullptr;
};

struct Gaps {
    double longest = 0;
    double p99 = 0;
    // The main thread's own running time within the longest gap, and the longest of those.
    double longestRunning = 0;
    double mostRunning = 0;
    double seconds = 0;
};

// One delivery of a fresh capture and its import, with the probe running; none on a failure.
std::optional<Gaps> deliverAndImport(App& app, const fs::path& outbox, StallProbe& probe) {
    const bench::RecorderCapture capture = bench::makeRecorderCapture(outbox, kSegments, kPhotos);
    if (!bench::warmRecorderCapture(capture)) return std::nullopt;
    PosixFileSystem recorderFiles;
    const CaptureBundle bundle(capture.directory, recorderFiles);
    const auto manifest = LocalCaptureManifest::make(bundle);
    if (!manifest) return std::nullopt;
    const std::uint16_t port = *app.center->port.get();
    ::sync();

    probe.start();
    auto recorder = std::async(std::launch::async, [&]() -> bool {
        auto channel = LocalChannel::outgoing({"127.0.0.1", port, std::nullopt}, kPairID, kPairKey, 30);
        if (!channel) return false;
        auto receipt =
            bench::runToEnd(bench::recorderSends(**channel, kPairID, kPairKey, bundle, *manifest), kTimeoutSeconds);
        return receipt && *receipt;
    });
    const bool imported = runLoopUntil(
        [&] { return recorder.wait_for(std::chrono::seconds(0)) == std::future_status::ready && app.holds(capture); },
        kTimeoutSeconds);
    probe.stop();
    const bool received = recorder.get();
    if (!imported || !received || probe.gaps().empty()) {
        std::fprintf(stderr, "the delivery %s, the import %s\n", received ? "ended" : "failed",
                     imported ? "ended" : "did not end");
        if (const auto& error = app.center->error.get()) std::fprintf(stderr, "devices center: %s\n", error->c_str());
        return std::nullopt;
    }
    const std::vector<StallProbe::Gap>& gaps = probe.gaps();
    std::vector<double> lengths;
    for (const StallProbe::Gap& gap : gaps) lengths.push_back(gap.milliseconds);
    const auto longest = std::ranges::max_element(gaps, {}, &StallProbe::Gap::milliseconds);
    return Gaps{.longest = longest->milliseconds,
                .p99 = bench::percentile(lengths, 0.99),
                .longestRunning = longest->running,
                .mostRunning = std::ranges::max_element(gaps, {}, &StallProbe::Gap::running)->running,
                .seconds = std::accumulate(lengths.begin(), lengths.end(), 0.0) / 1000};
}

void BM_MainThreadWhileARecorderDeliversAndTheAppImports(benchmark::State& state) {
    // A folder of this process's own, so that runs of the benchmark at once keep apart.
    const fs::path work = bench::fixtureFolder("recorder-stall") / ("run-" + std::to_string(::getpid()));
    fs::remove_all(work);
    const std::string measure = "Main thread's longest stall while a recorder delivers and the app imports 10 min";
    {
        App app(work / "home");
        StallProbe probe;
        for (auto _ : state) {
            Gaps worst;
            bool succeeded = true;
            for (int run = 0; run < repetitions() && succeeded; ++run) {
                const std::optional<Gaps> gaps = deliverAndImport(app, work / "outbox", probe);
                succeeded = gaps.has_value();
                if (!gaps) break;
                std::printf(
                    "run %d: longest gap %.1f ms (the main thread ran %.1f ms of it), p99 %.2f ms; most run "
                    "between two firings %.1f ms; %zu firings over %.1f s\n",
                    run + 1, gaps->longest, gaps->longestRunning, gaps->p99, gaps->mostRunning, probe.gaps().size(),
                    gaps->seconds);
                worst.longest = std::max(worst.longest, gaps->longest);
                worst.p99 = std::max(worst.p99, gaps->p99);
                worst.mostRunning = std::max(worst.mostRunning, gaps->mostRunning);
            }
            if (!succeeded) {
                state.SkipWithError("a delivery or its import failed");
                bench::summaryRow(measure, "failed", "", "", "", false);
                break;
            }
            state.counters["longest_gap_ms"] = worst.longest;
            state.counters["p99_gap_ms"] = worst.p99;
            state.counters["most_running_ms"] = worst.mostRunning;
            bench::summaryRow(
                measure, "longest " + bench::figure(worst.longest, "ms") + ", p99 " + bench::figure(worst.p99, "ms"),
                "", "", "longest gap at most " + bench::figure(kBoundMilliseconds, "ms"),
                worst.longest <= kBoundMilliseconds);
        }
    }
    fs::remove_all(work);
}
BENCHMARK(BM_MainThreadWhileARecorderDeliversAndTheAppImports)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // As the app starts: a peer that hangs up is an error of the write, and Qt Multimedia's
    // FFmpeg back end (its GStreamer one crashes making the player).
    std::signal(SIGPIPE, SIG_IGN);
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
