// The grounding review of written notes: 4,000 words of notes (action items, decisions, open
// questions, attendees) held against a 3-hour transcript of 30,000 words, beside a plain ICU word
// iteration over the same texts, the two timed as a pair in random interleaved order. Target:
// the review's p95 within 3 times the iteration's.
#include "app/review/MeetingNoteQuality.h"
#include "support/Summary.h"

#include <benchmark/benchmark.h>
#include <unicode/brkiter.h>
#include <unicode/unistr.h>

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
            case 0:
                text += "## Action items\n- Alice will send the Q3 deck " + std::to_string(i) + " by Friday\n";
                break;
            case 1: text += "## Decisions\n- Use Postgres for storage " + std::to_string(i) + "\n"; break;
            case 2: text += "## Open questions\n- Who owns the migration of table " + std::to_string(i) + "?\n"; break;
            default:
                text += "## Summary\nThe team reviewed the launch plan and the budget for step " + std::to_string(i) +
                        ".\n";
        }
        words += 10;
    }
    return text;
}

// The review against the word iteration as a pair in random interleaved order, with enough runs
// that the 95th percentile is not just the slowest run.
void BM_GroundingReviewAgainstWordIteration(benchmark::State& state) {
    const std::string written = notes();
    const std::string spoken = transcript();
    const std::string texts = written + spoken;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> words(icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
    auto reviewed = [&] {
        benchmark::DoNotOptimize(MeetingNoteQuality::reviewGeneratedNotes(written, "- Alice\n- Bob", spoken));
        return true;
    };
    auto iterated = [&] {
        const icu::UnicodeString text = icu::UnicodeString::fromUTF8(texts);
        words->setText(text);
        std::size_t count = 0;
        for (int32_t at = words->first(); at != icu::BreakIterator::DONE; at = words->next()) ++count;
        benchmark::DoNotOptimize(count);
        return count > 0;
    };
    for (auto _ : state) {
        bench::reportPair(state, "Grounding review of 4,000 words of notes vs ICU word iteration, p95",
                          bench::timePair(200, reviewed, iterated), 3, bench::PairRatio::p95s);
    }
}
BENCHMARK(BM_GroundingReviewAgainstWordIteration)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace nolt
