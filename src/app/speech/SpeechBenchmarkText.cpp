/*
 * Joins the score's counts and rounded figures into the one sentence shown after a run.
 */
#include "app/speech/SpeechBenchmarkText.h"

#include "core/text/CountText.h"
#include "core/text/NumberText.h"

namespace nolt::SpeechBenchmarkText {

std::string result(SpeechBenchmarkEngine engine, const TranscriptionBenchmark& score, std::int64_t timedPassages,
                   double seconds) {
    // No reference words give 0 and not a division by zero. The 100.0 keeps the arithmetic in
    // floating point: 14 errors in 187 words are 7.487, shown as 7.5.
    const double wordError =
        score.referenceWordCount == 0 ? 0 : 100.0 * score.errors / static_cast<double>(score.referenceWordCount);
    // keyFactRecall is a fraction, so 0.8 is written as 80%.
    return std::string(engine.text()) + " sample: " + NumberText::fixed(wordError, 1) + "% word error (" +
           std::to_string(score.substitutions) + " changed, " + std::to_string(score.deletions) + " missed, " +
           CountText::counted(score.insertions, "extra word") + ") \u00b7 " +
           NumberText::fixed(score.keyFactRecall * 100, 0) + "% exact key phrases found \u00b7 " +
           CountText::counted(timedPassages, "timed passage") + " \u00b7 " + NumberText::fixed(seconds, 1) +
           " seconds. This fixture is a baseline; your own calls may differ.";
}

}  // namespace nolt::SpeechBenchmarkText
