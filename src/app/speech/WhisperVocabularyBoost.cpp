#include "app/speech/WhisperVocabularyBoost.h"

#include <algorithm>
#include <unordered_set>

#include "core/text/CaseMapping.h"
#include "core/text/CharacterProperties.h"
#include "core/text/Graphemes.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"

namespace nolt::WhisperVocabularyBoost {

namespace {

constexpr std::string_view kWordStart = "\u2581";

bool hasScalar(std::string_view text, bool (*test)(char32_t)) {
    for (Utf8::Scalar scalar : Utf8::scalars(text)) {
        if (test(scalar.value)) return true;
    }
    return false;
}

bool isLetterOrNumber(char32_t scalar) {
    return CharacterProperties::isLetter(scalar) || CharacterProperties::isNumber(scalar);
}

bool isTrimmedFromKeys(char32_t scalar) {
    return Whitespace::contains(Whitespace::Set::horizontal, scalar) || CharacterProperties::isPunctuation(scalar);
}

// The punctuation character that ends `word`, if one does.
std::optional<std::string_view> trailingMark(std::string_view word) {
    std::optional<Utf8::Scalar> last = Utf8::lastScalar(word);
    if (!last || !CharacterProperties::isPunctuation(last->value)) return std::nullopt;
    return word.substr(last->offset);
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty()) text += ' ';
        text += word;
    }
    return text;
}

bool acceptable(const Change& change, const std::vector<BoostedWord>& recognised, float maximumConfidence) {
    const std::size_t replaced = change.rangeEnd - change.rangeStart;
    if (replaced == 0 || replaced > 3 || change.rangeEnd > recognised.size()) return false;
    if (change.replacement.empty() || change.replacement.size() > 4) return false;
    for (const std::string& word : change.replacement) {
        if (key(word).empty()) return false;
    }
    float lowest = 1;
    bool meaningful = false;
    for (std::size_t index = change.rangeStart; index < change.rangeEnd; ++index) {
        lowest = std::min(lowest, recognised[index].confidence);
        const std::string wordKey = key(recognised[index].text);
        if (!wordKey.empty() && !commonWords().contains(wordKey)) meaningful = true;
    }
    return lowest <= maximumConfidence && meaningful;
}

// The vocabulary term the replacement writes in, spelled as in the vocabulary, or else the
// replacement words themselves.
std::string boostedTerm(const std::vector<std::string>& replacement, const std::vector<std::string>& vocabulary) {
    std::vector<std::string> keys;
    for (const std::string& word : replacement) keys.push_back(key(word));
    const std::string phrase = joined(keys);
    for (const std::string& term : vocabulary) {
        const std::string termKey = key(term);
        if (termKey.empty()) continue;
        if (phrase == termKey || phrase.find(" " + termKey + " ") != std::string::npos ||
            phrase.starts_with(termKey + " ") || phrase.ends_with(" " + termKey)) {
            return term;
        }
    }
    return joined(replacement);
}

}  // namespace

const std::unordered_set<std::string_view>& commonWords() {
    static const std::unordered_set<std::string_view> words{
        "a", "an", "the", "and", "or", "but", "of", "to", "in", "on", "at", "for", "with", "from",
        "by", "as", "is", "are", "was", "were", "be", "been", "am", "it", "its", "this", "that", "these",
        "those", "we", "you", "i", "he", "she", "they", "them", "us", "our", "your", "my", "me", "his",
        "her", "their", "so", "if", "then", "than", "not", "no", "yes", "do", "does", "did", "have", "has",
        "had", "can", "will", "would", "could", "should", "just", "like", "well", "okay", "ok", "um", "uh", "yeah",
        "right", "what", "when", "where", "who", "how", "why", "there", "here", "also", "all", "any", "some", "one",
        "two", "get", "got", "go", "going", "know", "think", "say", "said", "see", "up", "out", "about",
        "into", "over", "more", "very", "really", "now", "new", "next", "first", "last", "own", "still", "only"};
    return words;
}

std::string key(std::string_view word) {
    const std::string lower = CaseMapping::lowercased(word);
    std::string_view rest = lower;
    while (!rest.empty()) {
        const Utf8::Scalar first = *Utf8::scalars(rest).begin();
        if (!isTrimmedFromKeys(first.value)) break;
        rest.remove_prefix(first.length);
    }
    while (!rest.empty()) {
        const Utf8::Scalar last = *Utf8::lastScalar(rest);
        if (!isTrimmedFromKeys(last.value)) break;
        rest.remove_suffix(rest.size() - last.offset);
    }
    return std::string(rest);
}

std::vector<std::string> terms(const std::vector<std::string>& entries, int limit) {
    std::vector<std::string> kept;
    std::unordered_set<std::string> seen;
    for (const std::string& entry : entries) {
        if (static_cast<int>(kept.size()) >= limit) break;
        const std::string_view trimmed = Whitespace::trimmed(entry);
        if (Graphemes::count(trimmed) < 3 || !hasScalar(trimmed, CharacterProperties::isLetter)) continue;
        if (trimmed.find('@') != std::string_view::npos || trimmed.find("://") != std::string_view::npos) continue;
        if (!seen.insert(CaseMapping::lowercased(trimmed)).second) continue;
        kept.emplace_back(trimmed);
    }
    return kept;
}

std::vector<BoostedWord> words(const std::vector<BoostedToken>& tokens) {
    std::vector<BoostedWord> result;
    std::optional<BoostedWord> current;
    auto close = [&] {
        if (current && !current->text.empty()) result.push_back(std::move(*current));
        current.reset();
    };
    for (const BoostedToken& token : tokens) {
        if (token.text.empty() || token.text == "<blank>" || token.text == "<pad>") continue;
        std::string_view text = token.text;
        const bool starts = text.starts_with(kWordStart) || text.starts_with(' ');
        if (starts) text.remove_prefix(text.starts_with(' ') ? 1 : kWordStart.size());
        const bool wordy = hasScalar(text, isLetterOrNumber);
        if (starts || !current) {
            close();
            current = BoostedWord{std::string(text), token.start, token.end, wordy ? token.confidence : 1.0f};
        } else {
            current->text += text;
            current->end = token.end;
            if (wordy && token.confidence < current->confidence) current->confidence = token.confidence;
        }
    }
    if (current && !Whitespace::trimmed(current->text, Whitespace::Set::horizontal).empty()) {
        result.push_back(std::move(*current));
    }
    return result;
}

std::vector<Change> changes(const std::vector<std::string>& recognised, const std::vector<std::string>& rescored) {
    const std::size_t n = recognised.size();
    const std::size_t m = rescored.size();
    // lengths[i * (m + 1) + j]: the longest common subsequence of recognised[i...] and rescored[j...].
    std::vector<std::size_t> lengths((n + 1) * (m + 1), 0);
    auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return lengths[i * (m + 1) + j]; };
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            at(i, j) = recognised[i] == rescored[j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
        }
    }

    std::vector<Change> result;
    std::optional<Change> pending;
    auto open = [&](std::size_t i) {
        if (!pending) pending = Change{i, i, {}};
    };
    auto close = [&](std::size_t end) {
        if (!pending) return;
        pending->rangeEnd = end;
        result.push_back(std::move(*pending));
        pending.reset();
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && recognised[i] == rescored[j]) {
            close(i);
            ++i;
            ++j;
        } else if (j == m) {
            open(i);
            ++i;
        } else if (i == n || at(i, j + 1) >= at(i + 1, j)) {
            open(i);
            pending->replacement.push_back(rescored[j]);
            ++j;
        } else {
            open(i);
            ++i;
        }
    }
    close(n);
    return result;
}

std::optional<Outcome> apply(std::string_view rescoredText, const std::vector<BoostedWord>& recognised,
                             const std::vector<std::string>& vocabulary, float maximumConfidence) {
    std::vector<std::string> pieces;
    for (std::string_view piece : Whitespace::split(rescoredText, Whitespace::Set::whiteSpace)) {
        if (!piece.empty()) pieces.emplace_back(piece);
    }
    std::vector<std::string> recognisedTexts;
    for (const BoostedWord& word : recognised) recognisedTexts.push_back(word.text);

    std::vector<Change> accepted;
    for (Change& change : changes(recognisedTexts, pieces)) {
        if (acceptable(change, recognised, maximumConfidence)) accepted.push_back(std::move(change));
    }
    if (accepted.empty()) return std::nullopt;

    Outcome outcome;
    std::unordered_set<std::string> termsSeen;
    std::size_t copied = 0;
    for (const Change& change : accepted) {
        outcome.words.insert(outcome.words.end(), recognised.begin() + static_cast<std::ptrdiff_t>(copied),
                             recognised.begin() + static_cast<std::ptrdiff_t>(change.rangeStart));
        const std::vector<BoostedWord> original(recognised.begin() + static_cast<std::ptrdiff_t>(change.rangeStart),
                                                recognised.begin() + static_cast<std::ptrdiff_t>(change.rangeEnd));
        outcome.applied.push_back(AppliedChange{original, change.replacement});

        std::vector<std::string> written = change.replacement;
        std::optional<std::string_view> mark = trailingMark(original.back().text);
        if (mark && !trailingMark(written.back())) written.back() += *mark;

        const double start = original.front().start;
        const double end = std::max(start, original.back().end);
        const double count = static_cast<double>(written.size());
        for (std::size_t index = 0; index < written.size(); ++index) {
            const double at = static_cast<double>(index);
            outcome.words.push_back(BoostedWord{written[index], start + (end - start) * at / count,
                                                start + (end - start) * (at + 1) / count, 1.0f});
        }

        std::string term = boostedTerm(change.replacement, vocabulary);
        if (termsSeen.insert(CaseMapping::lowercased(term)).second) outcome.boostedTerms.push_back(std::move(term));
        copied = change.rangeEnd;
    }
    outcome.words.insert(outcome.words.end(), recognised.begin() + static_cast<std::ptrdiff_t>(copied), recognised.end());

    std::vector<std::string> texts;
    for (const BoostedWord& word : outcome.words) texts.push_back(word.text);
    outcome.text = joined(texts);
    return outcome;
}

}  // namespace nolt::WhisperVocabularyBoost
