// Attribution of a long meeting's passages: 5,000 passages over three recordings (a room
// microphone, call audio and an imported recorder), each recording diarized into 2,000 turns
// of four voices with a little crosstalk, two of the voices claimed by named stored speakers.
// Readers rebuild the roster whenever a meeting changes, so building it must stay cheap: the
// target is under 10 ms. Measured from plain inputs, and from a meeting as readers build it.
// The review window's presentation of that meeting, rebuilt after a rename (target p95 under
// 10 ms) and not rebuilt after an edit of the notes (the rebuilds counter stays 0); and the
// names offered for a speaker of a three-hour meeting (target p95 under 20 ms). And what the
// roster of a meeting of 100,000 passages holds while it is open: at most 32 bytes a passage,
// so that the roster of a transcript of hundreds of thousands of passages stays a small share
// of the app's memory.
#include "app/speakers/CapitalizedNameTagger.h"
#include "app/speakers/SpeakerNameSuggestions.h"
#include "app/speakers/SpeakerReviewPresentation.h"
#include "core/model/Meeting.h"
#include "core/speakers/MeetingSpeakers.h"
#include "core/speakers/SpeakerRoster.h"
#include "core/speakers/SpeakerVoice.h"
#include "support/Summary.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace nolt;

constexpr int kRecordings = 3;
constexpr int kTurnsPerRecording = 2'000;
constexpr int kPassages = 5'000;
constexpr double kTurnSeconds = 3.0;

Meeting diarizedMeeting() {
    std::mt19937_64 random(20'261'101);
    const auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    Meeting meeting;
    meeting.captureMode = MeetingCaptureMode::otherDevice;
    const char* sources[kRecordings] = {"microphone", "system", "imported"};
    for (int r = 0; r < kRecordings; ++r) {
        AudioArtifact recording;
        recording.source = AudioArtifact::Source(sources[r]);
        recording.relativePath = sources[r];
        recording.relativePath += ".m4a";
        if (r == 2) {
            recording.label = "Recorder";
        }
        meeting.audio.push_back(recording);

        SpeakerAnalysis analysis{.audioArtifactID = recording.id, .engine = "offlineVBx", .analyzedAt = Timestamp(1)};
        double at = 0;
        for (int t = 0; t < kTurnsPerRecording; ++t) {
            const double length = uniform(0.5, 2 * kTurnSeconds);
            // Now and then a turn starts before the previous one ended.
            const double start = std::max(0.0, at - (t % 7 == 0 ? 0.4 : 0.0));
            std::string voice = "S";
            voice += std::to_string(random() % 4 + 1);
            analysis.turns.push_back({std::move(voice), start, start + length, std::nullopt});
            at = start + length;
        }
        meeting.speakerAnalyses.push_back(std::move(analysis));
    }
    const double length = kTurnsPerRecording * kTurnSeconds;
    for (int p = 0; p < kPassages; ++p) {
        const AudioArtifact& recording = meeting.audio[static_cast<std::size_t>(p % kRecordings)];
        const double start = uniform(0, length);
        meeting.transcriptSegments.push_back(TranscriptSegment{.audioArtifactID = recording.id,
                                                               .source = recording.source,
                                                               .startSeconds = start,
                                                               .endSeconds = start + uniform(1, 8),
                                                               .text = "words"});
    }
    meeting.speakers = {{UUID::random(), "Dana", {SpeakerVoice::voice(meeting.audio[1].id, "S1")}},
                        {UUID::random(), "Eli", {SpeakerVoice::voice(meeting.audio[0].id, "S2"), "others"}}};
    return meeting;
}

// The 95th percentile of the iterations' times, in milliseconds.
double p95(std::vector<double> milliseconds) {
    std::ranges::sort(milliseconds);
    return milliseconds.empty() ? 0 : milliseconds[std::min(milliseconds.size() - 1, milliseconds.size() * 95 / 100)];
}

// Each iteration timed alone; the counter "p95_ms" is their 95th percentile. Returns the times
// in milliseconds.
template <typename Step>
std::vector<double> timed(benchmark::State& state, Step&& step) {
    std::vector<double> milliseconds;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step();
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["p95_ms"] = p95(milliseconds);
    return milliseconds;
}

void BM_AttributePassages(benchmark::State& state) {
    const Meeting meeting = diarizedMeeting();
    std::vector<SpeakerRoster::Passage> passages;
    for (const TranscriptSegment& s : meeting.transcriptSegments) {
        passages.push_back({s.id, s.audioArtifactID, s.source.rawValue, s.startSeconds, s.endSeconds});
    }
    std::vector<SpeakerRoster::Track> tracks;
    for (const AudioArtifact& a : meeting.audio) {
        tracks.push_back({a.id, a.source.rawValue, a.label});
    }
    std::vector<SpeakerRoster::Analysis> analyses;
    for (const SpeakerAnalysis& a : meeting.speakerAnalyses) {
        SpeakerRoster::Analysis copied{a.audioArtifactID, {}};
        for (const SpeakerTurn& turn : a.turns) {
            copied.turns.push_back({turn.speakerID, turn.startSeconds, turn.endSeconds});
        }
        analyses.push_back(std::move(copied));
    }
    const std::vector<double> milliseconds = timed(state, [&] {
        SpeakerRoster roster(passages, tracks, analyses, meeting.speakers, meeting.speakerAssignments, "Me", true);
        benchmark::DoNotOptimize(roster.speakers().data());
    });
    bench::keep(state, "plain inputs", milliseconds);
    bench::keptBound("Speaker roster of 5,000 passages from plain inputs, median", "plain inputs", 0.5, 10);
    state.SetItemsProcessed(state.iterations() * kPassages);
}
BENCHMARK(BM_AttributePassages)->Unit(benchmark::kMillisecond);

void BM_MeetingRoster(benchmark::State& state) {
    const Meeting meeting = diarizedMeeting();
    const std::vector<double> milliseconds = timed(state, [&] {
        SpeakerRoster roster = MeetingSpeakers::speakerRoster(meeting, "Me");
        benchmark::DoNotOptimize(roster.speakers().data());
    });
    bench::keep(state, "meeting roster", milliseconds);
    bench::keptBound("Speaker roster of a 5,000-passage meeting, median", "meeting roster", 0.5, 10);
    state.SetItemsProcessed(state.iterations() * kPassages);
}
BENCHMARK(BM_MeetingRoster)->Unit(benchmark::kMillisecond);

void BM_RosterBytesAPassage(benchmark::State& state) {
    constexpr std::size_t kLongPassages = 100'000;
    Meeting meeting = diarizedMeeting();
    const std::vector<TranscriptSegment> pattern = meeting.transcriptSegments;
    meeting.transcriptSegments.clear();
    for (std::size_t p = 0; p < kLongPassages; ++p) {
        TranscriptSegment passage = pattern[p % pattern.size()];
        passage.id = UUID::random();
        meeting.transcriptSegments.push_back(std::move(passage));
    }
    double bytes = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        const SpeakerRoster roster = MeetingSpeakers::speakerRoster(meeting, "Me");
        const std::size_t held = mallinfo2().uordblks - before;
        benchmark::DoNotOptimize(roster.speakers().data());
        bytes = static_cast<double>(held) / kLongPassages;
    }
    state.counters["bytes_per_passage"] = bytes;
    bench::keep(state, "roster bytes a passage", std::vector<double>{bytes});
    bench::keptBound("Speaker roster of a 100,000-passage meeting, bytes a passage", "roster bytes a passage", 0.5, 32,
                     "B");
}
BENCHMARK(BM_RosterBytesAPassage)->Iterations(1);

void BM_ReviewPresentationAfterARename(benchmark::State& state) {
    Meeting meeting = diarizedMeeting();
    SpeakerReviewPresentationCache cache;
    bool other = false;
    const std::vector<double> milliseconds = timed(state, [&] {
        other = !other;
        meeting.speakers[0].name = other ? "Dee" : "Dana";
        benchmark::DoNotOptimize(cache.presentation(meeting, "Me").groups.data());
    });
    bench::keep(state, "review after a rename", milliseconds);
    bench::keptBound("Speaker review rebuilt after a rename, p95", "review after a rename", 0.95, 10);
}
BENCHMARK(BM_ReviewPresentationAfterARename)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_ReviewPresentationAfterANotesEdit(benchmark::State& state) {
    Meeting meeting = diarizedMeeting();
    SpeakerReviewPresentationCache cache;
    const void* first = cache.presentation(meeting, "Me").groups.data();
    int rebuilds = 0;
    timed(state, [&] {
        meeting.roughNotes += "x";
        const void* shown = cache.presentation(meeting, "Me").groups.data();
        rebuilds += shown != first ? 1 : 0;
        first = shown;
    });
    state.counters["rebuilds"] = rebuilds;
    bench::keep(state, "rebuilds after notes edits", std::vector<double>{static_cast<double>(rebuilds)});
    bench::keptBound("Speaker review rebuilds after notes edits", "rebuilds after notes edits", 0.5, 0, "");
}
BENCHMARK(BM_ReviewPresentationAfterANotesEdit)->Unit(benchmark::kMillisecond)->Iterations(200);

// Three hours of passages of four seconds, naming people now and then, with a page of notes.
Meeting threeHourMeeting() {
    const char* names[] = {"Dana", "Omar", "Priya", "Lee", "Sarah Chen", "Mateo"};
    Meeting meeting = diarizedMeeting();
    meeting.transcriptSegments.resize(2'700);
    for (std::size_t index = 0; index < meeting.transcriptSegments.size(); ++index) {
        TranscriptSegment& passage = meeting.transcriptSegments[index];
        passage.startSeconds = static_cast<double>(index) * 4;
        passage.endSeconds = passage.startSeconds + 3.8;
        passage.text = index % 50 == 0 ? std::string("Hi, I'm ") + names[index % 6] + " from the platform team."
                       : index % 3 == 0
                           ? std::string("I think ") + names[index % 6] + " should take the next step, right?"
                           : "we will check the numbers and come back to it before friday";
    }
    for (int line = 0; line < 60; ++line)
        meeting.roughNotes += std::string("Follow up with ") + names[line % 6] + ".\n";
    meeting.attendees.push_back({.name = "Dana Smith", .email = "dana@example.org"});
    return meeting;
}

void BM_NameSuggestionsForAThreeHourMeeting(benchmark::State& state) {
    const Meeting meeting = threeHourMeeting();
    const SpeakerRoster roster = MeetingSpeakers::speakerRoster(meeting, "Me");
    const CapitalizedNameTagger tagger;
    std::size_t offered = 0;
    const std::vector<double> milliseconds = timed(state, [&] {
        offered =
            SpeakerNameSuggestions::suggestions(&roster.speakers().back(), meeting, roster, "Me", 6, tagger).size();
    });
    bench::keep(state, "names offered", milliseconds);
    bench::keptBound("Names offered for a speaker of a three-hour meeting, p95", "names offered", 0.95, 20);
    state.counters["offered"] = static_cast<double>(offered);
}
BENCHMARK(BM_NameSuggestionsForAThreeHourMeeting)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
