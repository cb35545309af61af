// The reviewed follow-ups at the library's scale.
//   BM_ReviewedFollowUpsItems: the pending list over 1,000 meetings with five confirmed actions
//   each (the demo meeting's notes with three more actions, every action confirmed); p95 target
//   under 20 ms. /0 parses every meeting's notes; /1 is a redraw of the window, whose cache keeps
//   the notes of unchanged meetings parsed.
//   BM_ReviewedFollowUpsMainThread: what of that list is left to the main thread now that the
//   workers parse the notes (ReviewedFollowUpsWork): finding each candidate's confirming passage
//   and asking about its recording; p95 target under 20 ms.
//   BM_TaskCopyFullScan: copying an action with no receipt into a vdir folder of 2,000 tasks (the
//   scan of every task file for the action's link, then the new task written and linked in),
//   against a plain libical parse of the same files in the same run; the p95 ratio's target is
//   at most 1.5. The new task is removed after each iteration.
// Each iteration is timed; the task folder is made in a fresh temporary folder for each run.

#include "app/followups/ReviewedFollowUps.h"
#include "app/followups/VdirTaskFolder.h"
#include "app/onboarding/DemoMeeting.h"
#include "core/files/PosixFileSystem.h"
#include "core/notes/EvidenceReview.h"
#include "support/Summary.h"
#include "support/Timing.h"

#include <benchmark/benchmark.h>
#include <libical/ical.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace nolt;
using bench::milliseconds;
using bench::percentile;
using bench::SteadyClock;

Meeting withFiveConfirmedActions(double createdAt) {
    Meeting meeting = DemoMeeting::make(Timestamp(createdAt));
    const std::string marker = "## Open questions";
    meeting.enhancedNotes.insert(meeting.enhancedNotes.find(marker),
                                 "- Maya will increase the status label's contrast.\n"
                                 "- The team will collect pilot feedback from ten volunteers.\n"
                                 "- Priya will review the onboarding data with the product team.\n\n");
    std::size_t passage = 0;
    for (const EvidenceClaim& claim : EvidenceReview::claims(meeting.enhancedNotes)) {
        if (claim.kind != EvidenceClaim::Kind::action) continue;
        meeting.evidenceLinks.push_back(EvidenceLink::make(claim.key, meeting.transcriptSegments[passage++ % 10].id,
                                                           Timestamp(createdAt), claim.text, "action"));
    }
    return meeting;
}

void BM_ReviewedFollowUpsItems(benchmark::State& state) {
    std::vector<std::shared_ptr<const Meeting>> meetings;
    for (int i = 0; i < 1000; ++i)
        meetings.push_back(std::make_shared<const Meeting>(withFiveConfirmedActions(1000.0 + i)));
    const ReviewedFollowUps::HasAudio playable = [](const TranscriptSegment&, const Meeting&) { return true; };
    // /0: each computation parses every meeting's notes; /1: the window's redraws, whose cache
    // keeps the notes parsed while a meeting stays as it was (warmed by one computation first).
    ReviewedFollowUps::ActionCache cache;
    ReviewedFollowUps::ActionCache* const kept = state.range(0) == 1 ? &cache : nullptr;
    if (kept) ReviewedFollowUps::items(meetings, false, "", playable, {}, kept);
    std::vector<double> measured;
    std::size_t listed = 0;
    for (auto _ : state) {
        const auto start = SteadyClock::now();
        const std::vector<ReviewedFollowUps::Item> items =
            ReviewedFollowUps::items(meetings, false, "", playable, {}, kept);
        measured.push_back(milliseconds(start));
        listed = items.size();
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["items"] = static_cast<double>(listed);
    state.counters["p50_ms"] = percentile(measured, 0.50);
    state.counters["p95_ms"] = percentile(measured, 0.95);
    bench::summaryBound(kept ? "Follow-ups: pending list of 1,000 meetings, redrawn with its cache, p95"
                             : "Follow-ups: pending list of 1,000 meetings, every note parsed, p95",
                        percentile(measured, 0.95), 20, "ms");
}
BENCHMARK(BM_ReviewedFollowUpsItems)->Arg(0)->Arg(1)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReviewedFollowUpsMainThread(benchmark::State& state) {
    std::vector<std::shared_ptr<const Meeting>> meetings;
    for (int i = 0; i < 1000; ++i)
        meetings.push_back(std::make_shared<const Meeting>(withFiveConfirmedActions(1000.0 + i)));
    const ReviewedFollowUps::HasAudio playable = [](const TranscriptSegment&, const Meeting&) { return true; };
    const std::vector<ReviewedFollowUps::Candidate> candidates = ReviewedFollowUps::candidates(meetings, false, "");
    std::vector<double> measured;
    std::size_t listed = 0;
    for (auto _ : state) {
        const auto start = SteadyClock::now();
        const std::vector<ReviewedFollowUps::Item> items = ReviewedFollowUps::confirmed(candidates, false, playable);
        measured.push_back(milliseconds(start));
        listed = items.size();
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["items"] = static_cast<double>(listed);
    state.counters["p95_ms"] = percentile(measured, 0.95);
    bench::summaryBound("Follow-ups: main thread's part of the pending list of 1,000 meetings, p95",
                        percentile(measured, 0.95), 20, "ms");
}
BENCHMARK(BM_ReviewedFollowUpsMainThread)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TaskCopyFullScan(benchmark::State& state) {
    PosixFileSystem files;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("nolt-followups-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const Meeting meeting = withFiveConfirmedActions(1000);
    const ReviewedFollowUps::HasAudio playable = [](const TranscriptSegment&, const Meeting&) { return true; };
    const ReviewedFollowUps::Item item =
        ReviewedFollowUps::items(std::vector<Meeting>{meeting}, false, "", playable).front();
    for (int i = 0; i < 2000; ++i) {
        ReviewedFollowUps::Item other = item;
        Meeting copy = *item.meeting;
        copy.id = UUID::random();
        copy.followUpDetails.push_back(FollowUpDetails::make(item.claim.key, "Owner " + std::to_string(i), "2026-10-06",
                                                             "Legal review", Timestamp(1)));
        other.meeting = std::make_shared<const Meeting>(std::move(copy));
        if (!VdirTaskFolder::create(files, folder, FollowUpReminderPayload::of(other))) {
            state.SkipWithError("could not write the task folder");
            return;
        }
    }
    const FollowUpReminderPayload payload = FollowUpReminderPayload::of(item);
    std::vector<double> measured;
    std::vector<double> floor;
    for (auto _ : state) {
        auto start = SteadyClock::now();
        const auto found = VdirTaskFolder::find(files, folder, payload.sourceURL, std::nullopt,
                                                SteadyClock::now() + std::chrono::seconds(60));
        const auto created = VdirTaskFolder::create(files, folder, payload);
        measured.push_back(milliseconds(start));
        if (!found || *found || !created) {
            state.SkipWithError("the scan found a copy or the task was not written");
            break;
        }
        std::filesystem::remove(folder / created->identifier);

        start = SteadyClock::now();
        std::size_t parsed = 0;
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
            const std::string text = files.readFile(entry.path(), 1 << 20).value_or("");
            icalcomponent* calendar = icalparser_parse_string(text.c_str());
            parsed += calendar != nullptr;
            icalcomponent_free(calendar);
        }
        floor.push_back(milliseconds(start));
        benchmark::DoNotOptimize(parsed);
    }
    std::filesystem::remove_all(folder);
    bench::PairRuns runs{
        .nolt = {measured}, .reference = {floor}, .succeeded = !measured.empty() && floor.size() == measured.size()};
    bench::reportPair(state, "Follow-up copied into a folder of 2,000 tasks vs libical parsing them", runs, 1.5,
                      bench::PairRatio::p95s);
    if (!runs.succeeded) return;
    state.counters["p95_ms"] = percentile(measured, 0.95);
    state.counters["floor_p95_ms"] = percentile(floor, 0.95);
    state.counters["p95_ratio"] = percentile(measured, 0.95) / percentile(floor, 0.95);
}
BENCHMARK(BM_TaskCopyFullScan)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
