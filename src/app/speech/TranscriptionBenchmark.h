// The score of one transcription against its reference, for the settings' engine benchmark:
// a word alignment that counts substituted, deleted and inserted words (ties go to
// substitution, then deletion), and the share of key phrases found word for word. Words are
// compared folded (case and accents) and split at every character that is not a letter or a
// digit. A plain value; score() is pure, any thread. Memory is two alignment rows.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

struct TranscriptionBenchmark {
    int referenceWordCount = 0;
    int errors = 0;
    int substitutions = 0;
    int deletions = 0;
    int insertions = 0;
    double keyFactRecall = 1;  // 0 to 1; 1 when no phrase has a word

    static TranscriptionBenchmark score(std::string_view reference, std::string_view hypothesis,
                                        std::span<const std::string> keyFacts);

    bool operator==(const TranscriptionBenchmark&) const = default;
};

}  // namespace nolt
