// The grounding review of written notes: 4,000 words of notes (action items, decisions, open
// questions, attendees) held against a 3-hour transcript of 30,000 words, beside a plain ICU word
// iteration over the same texts. Target: the review's p95 within 3 times the iteration's.
#include "app/review/MeetingNoteQuality.h"
#include "support/Summary.h"

#include <benchmark/benchmark.h>
#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace nolt {
namespace {

std::string transcript() {
    static const char* const kSentences[] = {
        "We decided to use Postgres for storage in the second quarter.",
        "Alice will send the Q3 deck to finance by Friday.",
        "Maybe we could revisit the onboarding flow next month if time allows.",
        "Who owns the migration of the billing tables?",
        "The support team found three customers who could not read the label.",
    };
    std::string text;
    for (int words = 0, i = 0; words < 30'000; ++i) {
        text += kSentences[i % 5];
        text += (i % 4 == 3) ? "\n" : " ";
        words += 11;
    }
    return text;
}

std::string notes() {
    std::string text = "## Attendees\n- Alice\n- Bob\n";
    for (int words = 0, i = 0; words < 4'000; ++i) {
        switch (i % 4) {
            case 0: text += "## Action items\n- Alice will send the Q3 deck " + std::to_string(i) + " by Friday\n"; break;
            case 1: text += "## Decisions\n- Use Postgres for storage " + std::to_string(i) + "\n"; break;
            case 2: text += "## Open questions\n- Who owns the migration of table " + std::to_string(i) + "?\n"; break;
            default: text += "## Summary\nThe team reviewed the launch plan and the budget for step " + std::to_string(i) + ".\n";
        }
        words += 10;
    }
    return text;
}

double p95(const std::vector<double>& values) {
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    return sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(sorted.size() * 0.95))];
}

void BM_GroundingReview(benchmark::State& state) {
    const std::string written = notes();
    const std::string spoken = transcript();
    bench::Runs runs;
    for (auto _ : state) {
        const bench::TimedScope timed(runs);
        benchmark::DoNotOptimize(MeetingNoteQuality::reviewGeneratedNotes(written, "- Alice\n- Bob", spoken));
    }
    bench::keep(state, "review", runs);
}
BENCHMARK(BM_GroundingReview)->Unit(benchmark::kMillisecond)->Repetitions(20)->ComputeStatistics("p95", p95);

void BM_ICUWordIteration(benchmark::State& state) {
    const std::string texts = notes() + transcript();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> words(icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
    bench::Runs runs;
    for (auto _ : state) {
        const bench::TimedScope timed(runs);
        const icu::UnicodeString text = icu::UnicodeString::fromUTF8(texts);
        words->setText(text);
        std::size_t count = 0;
        for (int32_t at = words->first(); at != icu::BreakIterator::DONE; at = words->next()) ++count;
        benchmark::DoNotOptimize(count);
    }
    bench::keep(state, "word iteration", runs);
    // Every iteration of every repetition, each side's 95th percentile.
    bench::keptPair("Grounding review of 4,000 words of notes vs ICU word iteration, p95", "review", "word iteration", 3,
                    bench::PairRatio::p95s);
}
BENCHMARK(BM_ICUWordIteration)->Unit(benchmark::kMillisecond)->Repetitions(20)->ComputeStatistics("p95", p95);

}  // namespace
}  // namespace nolt
