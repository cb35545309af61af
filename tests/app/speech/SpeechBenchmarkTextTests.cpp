// The benchmark's result sentence, with numbers written the same in every locale.
#include <gtest/gtest.h>

#include <clocale>

#include "app/speech/SpeechBenchmarkText.h"

namespace nolt {
namespace {

// The error rate is worked out from the counts and not stored: 14 errors over 186 reference words
// is 7.53 percent, printed as 7.5%. The recall of 0.8 becomes a whole percentage and 12.34 seconds
// keeps one decimal.
TEST(SpeechBenchmarkText, TheSentenceCountsTheErrorsKeyPhrasesPassagesAndTime) {
    // The errors are the sum of the three kinds, 9 + 3 + 2 = 14; a change to one count needs the
    // total changed with it.
    const TranscriptionBenchmark score{.referenceWordCount = 186,
                                       .errors = 14,
                                       .substitutions = 9,
                                       .deletions = 3,
                                       .insertions = 2,
                                       .keyFactRecall = 0.8};
    EXPECT_EQ(
        SpeechBenchmarkText::result(SpeechBenchmarkEngine::whisper, score, 41, 12.34),
        "Whisper v2 (English) sample: 7.5% word error (9 changed, 3 missed, 2 extra words) \u00b7 80% exact key phrases "
        "found \u00b7 41 timed passages \u00b7 12.3 seconds. This fixture is a baseline; your own calls may "
        "differ.");
}

TEST(SpeechBenchmarkText, OneExtraWordAndOnePassageReadInTheSingular) {
    const TranscriptionBenchmark score{.referenceWordCount = 10, .errors = 1, .insertions = 1, .keyFactRecall = 1};
    const std::string text = SpeechBenchmarkText::result(SpeechBenchmarkEngine::whisper, score, 1, 1);
    // The closing parenthesis right after "word" is what catches a wrong plural, since "1 extra
    // words)" would not match.
    EXPECT_NE(text.find("(0 changed, 0 missed, 1 extra word) \u00b7 "), std::string::npos) << text;
    EXPECT_NE(text.find(" \u00b7 1 timed passage \u00b7 "), std::string::npos) << text;
}

TEST(SpeechBenchmarkText, AnEmptyReferenceHasNoWordErrorAndADecimalCommaLocaleChangesNothing) {
    // A null locale only asks for the current setting. The result is copied into a string because
    // the next setlocale call may overwrite it.
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = before ? before : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const std::string text =
        SpeechBenchmarkText::result(SpeechBenchmarkEngine::ollama, TranscriptionBenchmark{}, 0, 0.25);
    // The locale belongs to the whole process, so it is put back before the checks and cannot
    // reach later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_NE(text.find(" sample: 0.0% word error (0 changed"), std::string::npos) << text;
    EXPECT_NE(text.find("100% exact key phrases found"), std::string::npos);
    // 0.25 lies exactly between two tenths and comes out as 0.2, not 0.3.
    EXPECT_NE(text.find("0 timed passages \u00b7 0.2 seconds."), std::string::npos);
}

}  // namespace
}  // namespace nolt
