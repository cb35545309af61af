// The processing pipeline's own cost for a one-hour meeting recorded as two tracks, with
// engines that answer at once: each track's silence check reads a full hour of samples (from a
// reader that makes them without decoding), the transcriber returns an hour of passages
// (one every 6 s), the writer a page of notes. What is measured is everything else: the reads
// and writes of the meeting, the stored transcription records and merged transcript, the
// writer's prompt, usage records and the log.
//
// BM_ProcessOneHourMeeting reports, besides the time of one run, the longest slice of main
// thread work between two suspensions (longest_main_task_ms), timed around every job the
// model's and the store's loop runs, and the most processor time one job took
// (longest_main_cpu_ms; a slice far longer than its processor time waited for a core).
// Targets: under 200 ms per run beyond the engines' time; no main-thread slice over 16 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "app/base/FilePanels.h"
#include "app/capture/FakeAudioSystem.h"
#include "app/capture/MemoryDefaults.h"
#include "app/pipeline/AppModel.h"
#include "app/pipeline/FakeAudioPlayer.h"
#include "support/AsyncTesting.h"
#include "support/ScratchFolder.h"
#include "support/Summary.h"
#include "support/app/StoreServices.h"
#include "support/app/FakeLocalWriterFacts.h"
#include "support/app/FakeMachineFacts.h"
#include "support/app/LiveFakes.h"

namespace nolt {
namespace {

constexpr double kHour = 3600;
constexpr double kPassageSeconds = 6;

// The model's loop: the test's ManualLoop, with every job timed.
class TimingLoop final : public MainLoop {
public:
    explicit TimingLoop(ManualLoop& inner) : inner_(inner) {}
    void post(Job job) override { inner_.post(timed(std::move(job))); }
    TimerID after(double seconds, Precision precision, Job job) override {
        return inner_.after(seconds, precision, timed(std::move(job)));
    }
    void cancel(TimerID timer) override { inner_.cancel(timer); }
    bool isCurrent() const override { return inner_.isCurrent(); }
    const Clock& clock() const override { return inner_.clock(); }

    double longestSeconds = 0;
    // The same slice's own processor time: the rest of a long slice was spent waiting for a core.
    double longestCPUSeconds = 0;

private:
    static double threadSeconds() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    }
    Job timed(Job job) {
        return [this, job = std::move(job)]() mutable {
            const auto begin = std::chrono::steady_clock::now();
            const double cpuBegin = threadSeconds();
            job();
            longestCPUSeconds = std::max(longestCPUSeconds, threadSeconds() - cpuBegin);
            longestSeconds = std::max(longestSeconds,
                                      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        };
    }
    ManualLoop& inner_;
};

// Every file is an hour of mono 48 kHz speech-level samples, made as they are read.
class HourLongFiles final : public AudioFileOpener {
public:
    std::expected<std::unique_ptr<AudioFileReader>, AudioFileError> open(const std::filesystem::path&) override {
        return std::make_unique<Reader>();
    }

private:
    struct Reader final : AudioFileReader {
        double sampleRate() const override { return 48000; }
        int channelCount() const override { return 1; }
        std::int64_t length() const override { return static_cast<std::int64_t>(kHour * 48000); }
        std::int64_t framePosition() const override { return position; }
        std::expected<std::int64_t, AudioFileError> read(std::span<float* const> planes, std::int64_t frames) override {
            const std::int64_t count = std::min(frames, length() - position);
            std::fill_n(planes[0], count, 0.1f);
            position += count;
            return count;
        }
        std::int64_t position = 0;
    };
};

class InstantEngines final : public MeetingAIService {
public:
    InstantEngines() {
        for (double at = 0; at < kHour; at += kPassageSeconds) {
            transcript.timedSpans.push_back(
                {at, at + kPassageSeconds,
                 "We went through the launch plan and agreed on the next steps for the team."});
            transcript.text += transcript.timedSpans.back().text + " ";
        }
        notes.text = "## Summary\n" + std::string(3000, 'x') + "\n## Decisions\n- Ship on Monday.";
    }
    Task<std::expected<TranscriptionResult, AIError>> transcribe(std::filesystem::path, ModelChoice,
                                                                 TranscriptionLanguage,
                                                                 std::vector<std::string>) override {
        co_return transcript;
    }
    Task<std::expected<AIResult, AIError>> complete(std::string, std::string, ModelChoice) override { co_return notes; }

    TranscriptionResult transcript;
    AIResult notes;
};

void BM_ProcessOneHourMeeting(benchmark::State& state) {
    bench::ScratchFolder scratch("nolt-pipeline-bench");
    test::StoreServices services(scratch.path() / "Trash", test::StoreServices::Files::plain);
    // The store runs on the timed loop too: its saves' outcomes are main-thread work as well.
    TimingLoop loop(services.loop);
    const test::FixedTranscriptionEngines noEngines;
    auto store = std::make_unique<MeetingStore>(MeetingStore::Services{.loop = loop,
                                                                       .workers = services.workers,
                                                                       .files = services.files,
                                                                       .trash = services.trash,
                                                                       .audio = services.audio,
                                                                       .log = services.log,
                                                                       .engines = noEngines},
                                                scratch.path() / "library");
    if (!services.loop.runUntil([&] { return !store->loading().get(); }, 30)) {
        state.SkipWithError("the store did not load");
        return;
    }
    InstantEngines engines;
    HourLongFiles audio;
    test::FakeAudioSystem audioSystem(services.loop.clock());
    test::MemoryDefaults recordingDefaults;
    test::MemoryDefaults defaults;
    PromptCenter prompts;
    FilePanels panels(prompts);
    PassageIssues passageIssues(*store, loop.clock());
    // Nothing is imported here.
    ImportCenter imports({.loop = loop,
                          .store = *store,
                          .files = services.files,
                          .audio = audio,
                          .workers = services.workers,
                          .panels = panels});
    test::FakeLiveTranscription noLiveTranscript;
    test::FakeLiveSpeakers noLiveSpeakers;
    test::FakeLocalWriterFacts noLocalWriters;
    test::FakeMachineFacts machine;
    test::PlayerLog noChecks;
    test::FakeAudioPlayerMaker noCheckPlayers(noChecks);
    LiveRecording live({.loop = loop, .store = *store, .transcript = noLiveTranscript, .speakers = noLiveSpeakers});
    AppModel model({.loop = loop,
                    .store = *store,
                    .ai = engines,
                    .workers = services.workers,
                    .files = services.files,
                    .audio = audio,
                    .audioSystem = audioSystem,
                    .recordingDefaults = recordingDefaults,
                    .defaults = defaults,
                    .prompts = prompts,
                    .log = services.log,
                    .passageIssues = passageIssues,
                    .imports = imports,
                    .makeCapture = nullptr,
                    .executableFingerprint = std::nullopt,
                    .machine = machine,
                    .localWriters = noLocalWriters,
                    .vettedOllamaTags = {},
                    .live = live,
                    .checkPlayers = noCheckPlayers});

    const UUID id = store->create(MeetingCaptureMode::thisComputer).id;
    store->modify(
        id,
        [](Meeting& meeting) {
            meeting.roughNotes = "Launch plan, owners, dates";
            for (const AudioArtifact::Source& source :
                 {AudioArtifact::Source::microphone, AudioArtifact::Source::system}) {
                AudioArtifact artifact;
                artifact.source = source;
                artifact.relativePath = source.rawValue + "-run-000.m4a";
                artifact.durationSeconds = kHour;
                meeting.audio.push_back(artifact);
            }
        },
        MeetingStore::SaveTiming::immediate);
    const Meeting recorded = *store->meeting(id);

    double longest = 0;
    double longestCPU = 0;
    // Each run's milliseconds from the start of processing to its end, as the benchmark's clock counts them.
    bench::Runs runs;
    for (auto _ : state) {
        state.PauseTiming();
        store->update(recorded, MeetingStore::SaveTiming::immediate);
        store->finishWrites();
        loop.longestSeconds = 0;
        loop.longestCPUSeconds = 0;
        bool done = false;
        TaskScope scope(loop);
        scope.spawn(test::markDone(model.process(id, true, std::nullopt, false), done));
        state.ResumeTiming();
        const bench::SteadyClock::time_point began = bench::SteadyClock::now();
        if (!services.loop.runUntil([&] { return done; }, 120)) {
            state.SkipWithError("processing did not finish");
            bench::summaryRow("Processing of a one-hour meeting beyond the engines' time", "failed", "", "", "", false);
            return;
        }
        runs.milliseconds.push_back(bench::milliseconds(began));
        state.PauseTiming();
        longest = std::max(longest, loop.longestSeconds);
        longestCPU = std::max(longestCPU, loop.longestCPUSeconds);
        if (store->meeting(id)->state != Meeting::State::ready) {
            state.SkipWithError("processing failed");
            bench::summaryRow("Processing of a one-hour meeting beyond the engines' time", "failed", "", "", "", false);
            return;
        }
        state.ResumeTiming();
    }
    state.counters["longest_main_task_ms"] = longest * 1000;
    state.counters["longest_main_cpu_ms"] = longestCPU * 1000;
    state.counters["passages"] = static_cast<double>(store->meeting(id)->transcriptSegments.size());
    bench::summaryBound("Processing of a one-hour meeting beyond the engines' time", runs.median(), 200, "ms");
    bench::summaryBound("Longest main-thread slice while processing a one-hour meeting", longest * 1000, 16, "ms");
}
BENCHMARK(BM_ProcessOneHourMeeting)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace nolt
