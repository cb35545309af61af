// Writing a library out as Markdown notes against copying its files:
//   BM_MarkdownExport100Meetings  100 processed meetings, each with a 1 MB recording and notes,
//                                 exported with copies of their audio into an empty folder
//   BM_CopyTree100Meetings        `cp -r` of the same meeting folders, in the same run
// The export should stay within 1.5 times the plain copy, median against median: the notes cost
// little beside the audio.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/exports/MarkdownVaultExport.h"
#include "core/files/PosixFileSystem.h"
#include "core/process/ChildProcess.h"
#include "support/Summary.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;

struct Library {
    Library() {
        root = fs::temp_directory_path() / ("nolt-exports-bench-" + UUID::random().text());
        const std::string audio(1 << 20, 'a');
        for (int i = 0; i < 100; ++i) {
            Meeting meeting{Timestamp::fromUnixSeconds(1714550400 + i * 3600)};
            meeting.title = "Weekly sync " + std::to_string(i);
            meeting.startedAt = meeting.createdAt;
            meeting.state = Meeting::State::ready;
            meeting.enhancedNotes = "## Summary\n\n- The launch moves to Friday.\n\n## Action items\n\n- Dana writes the notes.\n";
            AudioArtifact mic;
            mic.source = AudioArtifact::Source::microphone;
            mic.relativePath = "audio/mic.m4a";
            meeting.audio.push_back(mic);
            for (int p = 0; p < 60; ++p) {
                TranscriptSegment passage;
                passage.audioArtifactID = mic.id;
                passage.source = mic.source;
                passage.startSeconds = p * 5.0;
                passage.endSeconds = p * 5.0 + 4;
                passage.text = "We talked about the launch and who writes the release notes.";
                meeting.transcriptSegments.push_back(passage);
            }
            const fs::path folder = root / "meetings" / meeting.id.text();
            fs::create_directories(folder / "audio");
            std::ofstream(folder / "audio" / "mic.m4a", std::ios::binary) << audio;
            meetings.emplace_back(std::move(meeting), folder);
        }
    }
    ~Library() { fs::remove_all(root); }

    fs::path root;
    std::vector<MarkdownVaultExport::Pair> meetings;
};

Library& library() {
    static Library made;
    return made;
}

// Keeps one side's runs; the pair is judged when the program ends.
void keepSide(const benchmark::State& state, const std::string& side, const bench::Runs& runs) {
    bench::keep(state, side, runs);
    bench::keptPair("Markdown export of 100 meetings vs cp -r", "markdown export", "cp -r", 1.5);
}

void BM_MarkdownExport100Meetings(benchmark::State& state) {
    Library& source = library();
    PosixFileSystem files;
    const MarkdownVaultExport::Environment environment{files, "bench", TimeZone::utc()};
    bench::Runs runs;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path vault = source.root / "vault";
        fs::remove_all(vault);
        state.ResumeTiming();
        const bench::SteadyClock::time_point start = bench::SteadyClock::now();
        const MarkdownExportSummary summary = MarkdownVaultExport::exportAll(source.meetings, vault, {}, environment);
        runs.milliseconds.push_back(bench::milliseconds(start));
        if (summary.results.size() != 100) {
            state.SkipWithError("not every meeting was exported");
        }
    }
    keepSide(state, "markdown export", runs);
}
BENCHMARK(BM_MarkdownExport100Meetings)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyTree100Meetings(benchmark::State& state) {
    Library& source = library();
    bench::Runs runs;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path copy = source.root / "copy";
        fs::remove_all(copy);
        state.ResumeTiming();
        const bench::SteadyClock::time_point start = bench::SteadyClock::now();
        std::expected<ChildProcess, ChildProcessError> cp = ChildProcess::spawn(
            {.program = "cp", .arguments = {"-r", (source.root / "meetings").string(), copy.string()}, .captureErrorOutput = false});
        if (!cp) {
            state.SkipWithError("cp did not start");
            break;
        }
        cp->closeInput();
        const std::expected<ExitStatus, ChildProcessError> ended = cp->wait(std::chrono::minutes(1));
        runs.milliseconds.push_back(bench::milliseconds(start));
        if (!ended || !ended->succeeded()) {
            state.SkipWithError("cp failed");
        }
    }
    keepSide(state, "cp -r", runs);
}
BENCHMARK(BM_CopyTree100Meetings)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace nolt
