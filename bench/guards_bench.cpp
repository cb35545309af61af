// The recording guards' hot paths: the recovery list over a 1,000-meeting library (target: p95
// under 20 ms), and removing the other side of a two-hour two-track recording, its 1,440
// call-side passages, records and markers with the meeting saved (target: p95 under 50 ms). Each
// p95 is over single runs, across all repetitions, in make bench's table.
#include "app/guards/ConsentActions.h"
#include "app/guards/RecordingRecovery.h"
#include "support/Summary.h"
#include "support/app/StoreServices.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <unistd.h>
#include <unordered_set>

namespace {

using namespace nolt;
using Source = AudioArtifact::Source;

// Picks by rank, without interpolating: the index is 0.95 times the count, cut to a whole number
// and held to the last element. 100 values give index 95, while 20 give index 19 and 10 give index
// 9, both the largest value. The list must not be empty, since size() - 1 would wrap around.
double p95(const std::vector<double>& values) {
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(0.95 * static_cast<double>(sorted.size())))];
}

void recoveryList(benchmark::State& state) {
    std::vector<Meeting> meetings;
    std::unordered_set<std::string> present;
    // Keyed by meeting id and part id together, so the lookup during the timed list is a hash
    // probe and no disk access is measured.
    for (int i = 0; i < 1'000; ++i) {
        Meeting& meeting = meetings.emplace_back(Timestamp(i));
        meeting.title = "Weekly sync " + std::to_string(i);
        meeting.state = Meeting::State::ready;
        for (const Source& source : {Source::microphone, Source::system}) {
            meeting.audio.push_back(AudioArtifact{.source = source, .relativePath = source.rawValue + "-001.m4a"});
            // The two remainders mix the cases: meeting 3 has files but no transcribed parts,
            // meeting 7 has transcribed parts but no files, and meeting 21 has neither. Both
            // tracks of a meeting share the same case.
            if (i % 3 != 0) meeting.transcribedArtifactIDs.push_back(meeting.audio.back().id);
            if (i % 7 != 0) present.insert(meeting.id.text() + meeting.audio.back().id.text());
        }
        meeting.generatedTranscript = "[00:01 Mic] hello";
        if (i % 2 == 0) meeting.enhancedNotes = "## Summary";
    }
    // The pointers are taken only once the vector has stopped growing, because a reallocation in
    // emplace_back would leave them dangling.
    std::vector<const Meeting*> all;
    for (const Meeting& meeting : meetings) all.push_back(&meeting);
    const auto hasFile = [&present](const Meeting& meeting, const AudioArtifact& part) {
        return present.contains(meeting.id.text() + part.id.text());
    };
    std::vector<double> runs;
    for (auto _ : state) {
        const bench::SteadyClock::time_point start = bench::SteadyClock::now();
        benchmark::DoNotOptimize(RecordingRecovery::items(all, "", hasFile));
        runs.push_back(bench::milliseconds(start));
    }
    bench::keep(state, "recovery list", runs);
    // The label must match the one given to keep() just above, as it names the runs this bound is
    // judged on.
    bench::keptBound("Recording recovery: list over 1,000 meetings p95", "recovery list", 0.95, 20);
}
BENCHMARK(recoveryList)->Unit(benchmark::kMillisecond)->Repetitions(20)->ComputeStatistics("p95", p95);

void removeOtherSide(benchmark::State& state) {
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("nolt-guards-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    test::StoreServices services{scratch / "Trash", test::StoreServices::Files::plain};
    std::unique_ptr<MeetingStore> store = services.open(scratch / "library");
    Meeting meeting(Timestamp(0));
    meeting.state = Meeting::State::ready;
    for (const Source& source : {Source::microphone, Source::system}) {
        meeting.audio.push_back(AudioArtifact{.source = source, .relativePath = source.rawValue + "-R-001.m4a"});
    }
    // Even passages go to the microphone and odd ones to the system track, so each side gets
    // 1,440. The integer division gives both halves of a pair the same times: passages 2878 and
    // 2879 run from 7195 to 7199 seconds, just inside two hours.
    for (int i = 0; i < 2'880; ++i) {
        const AudioArtifact& part = meeting.audio[static_cast<std::size_t>(i % 2)];
        meeting.transcriptSegments.push_back(
            TranscriptSegment{.audioArtifactID = part.id,
                              .source = part.source,
                              .startSeconds = 5.0 * (i / 2),
                              .endSeconds = 5.0 * (i / 2) + 4,
                              .text = "a passage of about ten words said in the call"});
    }
    const UUID id = meeting.id;
    (void)store->insertImported(meeting, false);
    const std::filesystem::path folder = store->repository().directory(id);
    ConsentActions actions(*store, services.files);
    std::vector<double> runs;
    for (auto _ : state) {
        state.PauseTiming();
        // Each run removes the system side, so the untouched local meeting is saved again first;
        // otherwise later runs would have nothing left to remove.
        store->update(meeting, MeetingStore::SaveTiming::immediate);
        std::filesystem::create_directories(folder);
        // The temporary stream closes at the end of this statement, so the 1 MB file is fully
        // written before the clock starts.
        std::ofstream(folder / meeting.audio[1].relativePath) << std::string(1 << 20, 'a');
        state.ResumeTiming();
        const bench::SteadyClock::time_point start = bench::SteadyClock::now();
        benchmark::DoNotOptimize(actions.removeOtherParticipants(id, Timestamp(1)));
        // Kept inside the timed span so that the cost of saving the meeting counts.
        store->finishWrites();
        runs.push_back(bench::milliseconds(start));
    }
    store.reset();
    // Repetitions share one process id and so the same scratch path; removing it lets the next one
    // start from an empty library.
    std::filesystem::remove_all(scratch);
    bench::keep(state, "other side removed", runs);
    bench::keptBound("Consent: remove the other side of a two-hour recording, meeting saved, p95", "other side removed",
                     0.95, 50);
}
// The fixed iteration count means the costly setup runs once per repetition, and 10 repetitions of
// 10 iterations give 100 single runs.
BENCHMARK(removeOtherSide)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(10)
    ->ComputeStatistics("p95", p95);

}  // namespace
