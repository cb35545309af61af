// The merged transcript of a long meeting: four tracks (microphone, system audio and two
// imported recorders) of 5,000 passages each, in 600-second segments, placed on the meeting
// clock and merged into one reading order and into the stored transcript text; and searches of
// the merged passages as the find field runs them while a person types. The meeting is held in
// English, with a name with accents in about one passage of twenty; the same searches run on a
// meeting held in French, where most passages have accented letters.
#include "core/model/Meeting.h"
#include "core/transcript/TranscriptSearch.h"
#include "core/transcript/TranscriptTimeline.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace nolt;

// Deterministic pseudo-random numbers, so every run measures the same meeting.
class Sequence {
public:
    // `n` must not be 0, as it is the divisor. The C++ standard fixes what the engine yields but
    // not what its distributions do, so a plain remainder gives the same numbers with every
    // standard library.
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(engine_() % n); }

private:
    // The seed is fixed, so each new Sequence starts the same series over.
    std::mt19937_64 engine_{20'260'916};
};

// What the passages are drawn from. `words` and `names` must not be empty and `namesOneIn` must
// not be 0: each ends up as the divisor in Sequence::below.
struct Language {
    std::vector<const char*> words;
    // Added to a passage now and then.
    std::vector<const char*> names;
    std::size_t namesOneIn;
};

// Plain ASCII words, so accents in this meeting come from the names alone.
const Language kEnglish = {{"the",      "roadmap", "budget", "ship",  "release", "we",      "should", "review",
                            "customer", "numbers", "and",    "plan",  "quarter", "launch",  "team",   "design",
                            "feedback", "Nolt",    "it's",   "next",  "week",    "meeting", "agenda", "risk",
                            "action",   "owner",   "I",      "think", "that",    "is",      "on",     "track"},
                           {"Zürich", "José", "Müller"},
                           20};
// Nine of the 24 words have accented letters, so even a passage of four words has one about 85
// times in 100. `namesOneIn` equals the English one, so both meetings use up the random numbers
// alike and their passages agree in word count and times.
const Language kFrench = {{"le",       "budget", "décision", "équipe", "réunion",   "prochaine", "semaine", "projet",
                           "révision", "client", "et",       "plan",   "trimestre", "lancement", "à",       "été",
                           "il",       "faut",   "vérifier", "les",    "chiffres",  "ça",        "marche",  "très"},
                          {"Zürich"},
                          20};

constexpr int kTracks = 4;
constexpr int kPassagesPerTrack = 5'000;
constexpr double kSegmentSeconds = 600;

// Writes the tracks one after another, so the passages are stored by track and their interleaving
// is left to the merge. A passage and the pause after it take 3.9 s on average, so a track runs
// for about 19,500 s, or some 33 segments.
Meeting longMeeting(const Language& language) {
    Sequence random;
    Meeting meeting;
    meeting.startedAt = Timestamp(794'000'000);
    const AudioArtifact::Source sources[kTracks] = {AudioArtifact::Source::microphone, AudioArtifact::Source::system,
                                                    AudioArtifact::Source::imported,
                                                    AudioArtifact::Source("field recorder")};
    for (int track = 0; track < kTracks; ++track) {
        // The tracks start at 0, 0.7, 1.4 and 2.1 s, so they do not begin in step.
        double seconds = track * 0.7;
        AudioArtifact* artifact = nullptr;
        for (int i = 0; i < kPassagesPerTrack; ++i) {
            const auto segment = static_cast<std::int64_t>(seconds / kSegmentSeconds);
            // `seconds` only grows, by at most 6.8 s a passage, so a track opens its segments in
            // order, each once and none skipped.
            if (!artifact || artifact->segment != segment) {
                AudioArtifact next;
                next.source = sources[track];
                next.segment = segment;
                next.relativePath = sources[track].rawValue + "-" + std::to_string(segment) + ".m4a";
                // The imported recorders carry no start, so their segments count ten minutes each.
                if (track < 2) {
                    // Segment 2 is recorded 1,200 s after the start. This needs `startedAt` to be
                    // set, as it is above.
                    next.recordedAt = *meeting.startedAt + static_cast<double>(segment) * kSegmentSeconds;
                }
                meeting.audio.push_back(next);
                TranscriptionRecord record;
                record.audioArtifactID = next.id;
                record.source = next.source;
                record.segment = next.segment;
                record.recordedAt = next.recordedAt;
                meeting.transcriptionRecords.push_back(record);
                // Taken again after each push, since growing the vector may move its elements and
                // leave the old pointer dangling.
                artifact = &meeting.audio.back();
            }
            std::string text;
            // 4 to 19 words; the count is drawn once, before the first word.
            for (std::size_t words = 4 + random.below(16); words > 0; --words) {
                if (!text.empty()) {
                    text += ' ';
                }
                text += language.words[random.below(language.words.size())];
            }
            if (random.below(language.namesOneIn) == 0) {
                text += ' ';
                text += language.names[random.below(language.names.size())];
            }
            // Times count from the start of the segment: a passage at 1,250 s is in segment 2 at
            // 50 s. One that begins just before the boundary keeps its segment and ends past 600.
            const double start = seconds - static_cast<double>(segment) * kSegmentSeconds;
            const double length = 1.0 + static_cast<double>(random.below(40)) / 10.0;
            meeting.transcriptSegments.push_back(TranscriptSegment{.audioArtifactID = artifact->id,
                                                                   .source = artifact->source,
                                                                   .startSeconds = start,
                                                                   .endSeconds = start + length,
                                                                   .text = std::move(text)});
            // The pause is 0 to 1.9 s, so passages of one track never overlap, while those of
            // different tracks can.
            seconds += length + static_cast<double>(random.below(20)) / 10.0;
        }
    }
    return meeting;
}

// Built on the first call, then shared by the benchmarks, which only read it.
const Meeting& meeting() {
    static const Meeting instance = longMeeting(kEnglish);
    return instance;
}

const Meeting& frenchMeeting() {
    static const Meeting instance = longMeeting(kFrench);
    return instance;
}

void BM_MergeTracksInOrder(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(TranscriptTimeline::orderedSegments(meeting()));
    }
    // Counts passages, 20,000 an iteration, so the rate shown is passages per second.
    state.SetItemsProcessed(state.iterations() * kTracks * kPassagesPerTrack);
}
BENCHMARK(BM_MergeTracksInOrder)->Unit(benchmark::kMillisecond);

void BM_RenderMergedTranscript(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(TranscriptTimeline::render(meeting()));
    }
    state.SetItemsProcessed(state.iterations() * kTracks * kPassagesPerTrack);
}
BENCHMARK(BM_RenderMergedTranscript)->Unit(benchmark::kMillisecond);

// The caller's meeting is built before this is entered, so building it is not part of the timed
// loop.
void search(benchmark::State& state, const Meeting& subject, const char* query) {
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    std::size_t hits = 0;
    for (auto _ : state) {
        const std::vector<TranscriptHit> found = TranscriptSearch::hits(subject, query);
        // Overwritten, not summed: the counter shows the hits of one search, however many
        // iterations ran.
        hits = found.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["hits"] = static_cast<double>(hits);
    state.SetItemsProcessed(state.iterations() * kTracks * kPassagesPerTrack);
}

void BM_Search(benchmark::State& state, const char* query) { search(state, meeting(), query); }
BENCHMARK_CAPTURE(BM_Search, oneWord, "budget")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, twoWords, "budget review")->Unit(benchmark::kMillisecond);
// A name in one passage of twenty, and this one of three: about 333 of the 20,000 passages.
BENCHMARK_CAPTURE(BM_Search, accentedName, "Zürich")->Unit(benchmark::kMillisecond);
// In neither word list, so this times a search for a word that no passage contains.
BENCHMARK_CAPTURE(BM_Search, rareWord, "postmortem")->Unit(benchmark::kMillisecond);
// Each passage has at least four words, so each contains a space.
BENCHMARK_CAPTURE(BM_Search, allPassages, " ")->Unit(benchmark::kMillisecond);

void BM_SearchFrench(benchmark::State& state, const char* query) { search(state, frenchMeeting(), query); }
// The query itself has an accent, and its word is one of the 24 common ones, unlike the English
// meeting's rare name.
BENCHMARK_CAPTURE(BM_SearchFrench, oneWord, "décision")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchFrench, twoWords, "révision budget")->Unit(benchmark::kMillisecond);

}  // namespace
