// The word forms the grounding review of AI notes compares: a text's canonical words (lower
// case, cut at everything that is neither letter, mark nor number, without "the", "a", "an"),
// its content words and decision words, the whole-word phrase test, bullet stripping, lines,
// and the sentences and questions of a source text. Pure functions; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nolt::NoteGroundingText {

// The lines of `text`, split at every newline character ("\r\n" gives an empty line between).
std::vector<std::string_view> lines(std::string_view text);
// `lines` joined with single line feeds.
std::string joined(const std::vector<std::string_view>& lines);

// The words of the canonical form, in order.
std::vector<std::string> canonicalWords(std::string_view text);
// The canonical words joined by single spaces.
std::string canonical(std::string_view text);
// The canonical words without the content stop words ("we", "will", "to", ...), repeats kept.
std::vector<std::string> contentWords(std::string_view text);
// The distinct content words without the decision stop words ("use", "decided", ...), sorted.
std::vector<std::string> decisionWords(std::string_view text);
// The distinct words of `words`, sorted.
std::vector<std::string> distinct(std::vector<std::string> words);

// Phrases to look for, grouped by their first byte once, so that a search tries at each word
// only the few that can start there. Empty phrases are dropped: they never match.
class PhraseSet {
public:
    PhraseSet(std::initializer_list<std::string_view> phrases);
    std::span<const std::string_view> startingWith(char byte) const;

private:
    std::vector<std::string_view> phrases_;  // ordered by first byte
    // Where in phrases_ those that start with byte b or a later one begin, for each b.
    std::array<std::uint16_t, 257> firstWith_{};
};

// Whether one of `phrases` occurs in the canonical text `canonicalText` as whole words.
bool containsPhrase(std::string_view canonicalText, const PhraseSet& phrases);

// The line without surrounding spaces and tabs and without one leading "- ", "* ", "12. " or "3) ".
std::string_view stripBullet(std::string_view line);

// A week day or a month name.
bool isDateWord(std::string_view word);
bool hasDigit(std::string_view word);
// Digits only.
bool isWholeNumber(std::string_view word);

// Each line of `text` cut into sentences by the sentence-break rules, trimmed, blanks dropped;
// views into `text`.
std::vector<std::string_view> sentences(std::string_view text);
// The questions asked in `text`: per line, what runs up to a "?" since the line's start or
// the last ".", "!" or "?", "?" included; views into `text`.
std::vector<std::string_view> questions(std::string_view text);

}  // namespace nolt::NoteGroundingText
