// Exporting a reviewed story chapter of 10 clips from a one-hour M4A recording, as "Export
// folder…" does: the recording copied and hashed, ten 20-second clips cut, the page and the
// Markdown written and the folder renamed into place. Reported per export; the target is a p95
// under 2 s. The recording is made once into the build tree.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/exports/ClipExport.h"
#include "app/playback/StoryChapterPackage.h"
#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "core/async/ThreadPool.h"
#include "core/files/PosixFileSystem.h"
#include "core/model/Meeting.h"
#include "core/notes/StoryChapterSelection.h"
#include "core/process/ChildProcess.h"
#include "segments/FFmpegAudioFileOpener.h"
#include "support/Summary.h"

namespace {

using namespace nolt;
namespace fs = std::filesystem;

// The executable's path gives the place, whatever the working directory: a program at build/bin/x
// keeps its files in build/fixtures/chapter-bench. The "meeting" subfolder is made here too, since
// ffmpeg does not create missing folders for its output.
fs::path benchFolder() {
    const fs::path folder = fs::canonical("/proc/self/exe").parent_path().parent_path() / "fixtures" / "chapter-bench";
    fs::create_directories(folder / "meeting");
    return folder;
}

// An existing file is taken as it is, so changed ffmpeg arguments take effect only once the old
// recording is deleted.
void makeRecording(const fs::path& file) {
    if (fs::exists(file)) return;
    auto child = ChildProcess::spawn(
        {.program = "ffmpeg",
         .arguments = {"-nostdin", "-loglevel", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=3600", "-ac",
                       "1", "-c:a", "aac", "-b:a", "64k", file.string()},
         .captureErrorOutput = false});
    if (child) (void)child->wait(std::chrono::minutes(10));
}

void BM_ExportTenClipChapter(benchmark::State& state) {
    const fs::path folder = benchFolder();
    makeRecording(folder / "meeting" / "microphone-1.m4a");
    ManualLoop loop;
    ThreadPool pool{4, "app.nolt.Nolt.chapter-bench"};
    PosixFileSystem files;
    FFmpegAudioFileOpener audio(files);
    ClipExport clips(pool, files);
    StoryChapterPackage package({.files = files,
                                 .audio = audio,
                                 .pool = pool,
                                 .sharePhoto = [](std::string_view) { return std::optional<std::string>(); },
                                 .clips = clips});
    // The meeting is built in memory, so its audio entry has to agree by hand with what
    // makeRecording writes: the same file name in the "meeting" folder and the same 3600 seconds.
    Meeting meeting(Timestamp(0));
    meeting.audio = {AudioArtifact{
        .source = AudioArtifact::Source::microphone, .relativePath = "microphone-1.m4a", .durationSeconds = 3600}};
    StoryChapter chapter = StoryChapter::created(loop.clock(), "Ten clips");
    // One passage starts every five minutes: the first covers 0 to 20 s, the last 2700 to 2720 s,
    // well inside the hour. More passages or wider spacing must still end before 3600 s.
    for (int i = 0; i < 10; ++i) {
        meeting.transcriptSegments.push_back(TranscriptSegment{.audioArtifactID = meeting.audio[0].id,
                                                               .startSeconds = 300.0 * i,
                                                               .endSeconds = 300.0 * i + 20,
                                                               .text = "Passage " + std::to_string(i + 1)});
    }
    for (const TranscriptSegment& segment : meeting.transcriptSegments) chapter.sources.emplace_back(segment);
    TaskScope tasks(loop);
    // Empty until the task ends, so a preparation that ran out of time can be told from one that
    // returned an error.
    std::optional<std::expected<StoryChapterPackage::Prepared, std::string>> prepared;
    tasks.spawn([&]() -> Task<void> { prepared = co_await package.prepare(chapter, meeting, folder / "meeting"); });
    loop.runUntil([&] { return prepared.has_value(); }, 600);
    std::vector<double> seconds;
    // Reads the samples at the time of the call: none when preparing failed, one per export after
    // the loop.
    auto row = [&] {
        bench::keep(state, "chapter export", seconds);
        bench::keptBound("Story chapter of 10 clips exported from an hour's recording, p95", "chapter export", 0.95, 2,
                         "s");
    };
    if (!prepared || !*prepared) {
        state.SkipWithError(prepared ? prepared->error().c_str() : "preparing never ended");
        row();
        return;
    }
    // The export takes the chapter that preparing returned, marked as reviewed. The digest comes
    // last, so that it is computed from the chapter with its review time already set.
    StoryChapter reviewed = (*prepared)->chapter;
    reviewed.reviewedAt = Timestamp(1);
    reviewed.reviewSHA256 = reviewed.payloadSHA256();

    int run = 0;
    for (auto _ : state) {
        // Numbering starts at 0 again in each process, so a folder left by an interrupted run is
        // cleared first, before the clock starts.
        const fs::path destination = folder / ("export-" + std::to_string(run++));
        fs::remove_all(destination);
        std::optional<std::expected<void, std::string>> written;
        // The clock covers spawning the task and driving the loop until the result arrives;
        // removing folders before and after stays outside it.
        const auto start = std::chrono::steady_clock::now();
        tasks.spawn([&]() -> Task<void> {
            written = co_await package.exportChapter(reviewed, meeting, folder / "meeting", destination);
        });
        loop.runUntil([&] { return written.has_value(); }, 600);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(took);
        seconds.push_back(took);
        if (!written || !*written) state.SkipWithError(written ? written->error().c_str() : "the export never ended");
        fs::remove_all(destination);
    }
    row();
    // Sorted only after the row has received the samples in run order. With 20 samples the index
    // is 20 * 0.95 = 19, the slowest export.
    std::ranges::sort(seconds);
    if (!seconds.empty()) {
        state.counters["p95_s"] =
            seconds[std::min(seconds.size() - 1, static_cast<std::size_t>(seconds.size() * 0.95))];
    }
}
// Manual time makes the benchmark report what SetIterationTime is given.
BENCHMARK(BM_ExportTenClipChapter)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
