// Decides how the person's vocabulary may change a transcript that the neural transcriber
// recognised: the spelling helper proposes a rescored text in which some words were replaced
// by vocabulary terms, and only small, plausible replacements of uncertain, meaningful words
// are accepted. Also cleans the vocabulary list the boost receives and rebuilds timed words
// for the changed text. Pure functions without state or files; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace nolt {

// One recognised sub-word token as the recogniser timed it; a token that begins a word starts
// with "▁" (U+2581) or a space.
struct BoostedToken {
    std::string text;
    double start = 0;
    double end = 0;
    float confidence = 0;
};

// One word made of consecutive tokens.
struct BoostedWord {
    std::string text;
    double start = 0;
    double end = 0;
    float confidence = 0;

    bool operator==(const BoostedWord&) const = default;
};

namespace WhisperVocabularyBoost {

// The recognised words at the indices [rangeStart, rangeEnd) are replaced by `replacement`.
struct Change {
    std::size_t rangeStart = 0;
    std::size_t rangeEnd = 0;
    std::vector<std::string> replacement;

    bool operator==(const Change&) const = default;
};

// One accepted change: the recognised words replaced and the rescored words that replaced them.
struct AppliedChange {
    std::vector<BoostedWord> original;
    std::vector<std::string> replacement;

    bool operator==(const AppliedChange&) const = default;
};

struct Outcome {
    std::vector<BoostedWord> words;
    std::string text;
    std::vector<std::string> boostedTerms;
    std::vector<AppliedChange> applied;
};

// The settings of one boost; the defaults are the standard tuning the AI client passes.
struct Tuning {
    float contextBiasingWeight = 4.5f;
    float minimumSimilarity = 0.55f;
    bool adaptiveThresholds = true;
    bool spotterRescue = true;
    float spotterRescueSimilarity = 0.0f;
    // The highest confidence a replaced word may have.
    float maximumConfidence = 0.9f;
};

// The 110 lower-case English function and filler words that a change may never replace on
// their own.
const std::unordered_set<std::string_view>& commonWords();

// The word lower-cased, then trimmed at both ends of spaces, tabs and punctuation.
std::string key(std::string_view word);

// The entries trimmed, without those shorter than 3 characters, without a letter, with "@" or
// "://", or repeating an earlier entry in another letter case; at most `limit`, in order.
std::vector<std::string> terms(const std::vector<std::string>& entries, int limit);

// Consecutive tokens joined into words (see the header comment of BoostedToken).
std::vector<BoostedWord> words(const std::vector<BoostedToken>& tokens);

// The differences between two word lists, a longest-common-subsequence walk that inserts
// before it drops on ties; in increasing order of position. Memory grows with the lists'
// length, not its square, so a whole recording's words fit.
std::vector<Change> changes(const std::vector<std::string>& recognised, const std::vector<std::string>& rescored);

// The recognised words with every accepted change of `rescoredText` written in; none when no
// change is accepted.
std::optional<Outcome> apply(std::string_view rescoredText, const std::vector<BoostedWord>& recognised,
                             const std::vector<std::string>& vocabulary, float maximumConfidence);

}  // namespace WhisperVocabularyBoost
}  // namespace nolt
