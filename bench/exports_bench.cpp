// Writing a library out as Markdown notes against copying its files, the two timed as a pair in
// random interleaved order (BM_MarkdownExportAgainstCopy): 100 processed meetings, each with a
// 1 MB recording and notes, exported with copies of their audio into an empty folder, against
// `cp -r` of the same meeting folders into an empty folder. The export should stay within 1.5
// times the plain copy, median against median: the notes cost little beside the audio.
// BM_MarkdownExportAgainstDurableCopy times the same export against `cp -r` followed by
// `sync -f` of the copy, the same bytes made as durable as the export makes them; the export
// should stay within 1.5 times that. Before each run, untimed, both targets are removed and
// their file system synced, so neither side pays for the other's writes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
            meeting.enhancedNotes =
                "## Summary\n\n- The launch moves to Friday.\n\n## Action items\n\n- Dana writes the notes.\n";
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

bool succeeds(std::string program, std::vector<std::string> arguments) {
    std::expected<ChildProcess, ChildProcessError> child = ChildProcess::spawn(
        {.program = std::move(program), .arguments = std::move(arguments), .captureErrorOutput = false});
    if (!child) return false;
    child->closeInput();
    const std::expected<ExitStatus, ChildProcessError> ended = child->wait(std::chrono::minutes(1));
    return ended && ended->succeeded();
}

bool copyTree(const fs::path& from, const fs::path& to) { return succeeds("cp", {"-r", from.string(), to.string()}); }

// `sync -f`: syncfs(2) of the file system that holds `path`.
bool syncFileSystemOf(const fs::path& path) { return succeeds("sync", {"-f", path.string()}); }

// The export and the copy as a pair in random interleaved order; both targets are removed
// untimed before every run, so each run writes into an empty place. A durable copy ends with
// `sync -f`, and its emptying syncs too, so that no earlier run's removal is paid inside it.
void timeExportAgainstCopy(benchmark::State& state, const char* name, bool durable) {
    Library& source = library();
    PosixFileSystem files;
    const MarkdownVaultExport::Environment environment{files, "bench", TimeZone::utc()};
    const fs::path vault = source.root / "vault";
    const fs::path copy = source.root / "copy";
    auto exported = [&] {
        return MarkdownVaultExport::exportAll(source.meetings, vault, {}, environment).results.size() == 100;
    };
    auto copied = [&] { return copyTree(source.root / "meetings", copy) && (!durable || syncFileSystemOf(copy)); };
    auto emptied = [&] {
        std::error_code error;
        fs::remove_all(vault, error);
        fs::remove_all(copy, error);
        return !error && (!durable || syncFileSystemOf(source.root));
    };
    for (auto _ : state) bench::reportPair(state, name, bench::timePair(9, exported, copied, emptied), 1.5);
}

void BM_MarkdownExportAgainstCopy(benchmark::State& state) {
    timeExportAgainstCopy(state, "Markdown export of 100 meetings vs cp -r", false);
}
BENCHMARK(BM_MarkdownExportAgainstCopy)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MarkdownExportAgainstDurableCopy(benchmark::State& state) {
    timeExportAgainstCopy(state, "Markdown export of 100 meetings vs cp -r + sync -f", true);
}
BENCHMARK(BM_MarkdownExportAgainstDurableCopy)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace nolt
