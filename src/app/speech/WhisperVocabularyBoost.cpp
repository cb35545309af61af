/*
 * Compares the recognised words with a rescored text and writes in just those differences that
 * pass a filter. apply splits the rescored text, has changes align the two word lists, drops what
 * acceptable refuses, then rebuilds the words, their times and the text. The alignment turns words
 * into integers and walks them in order, feeding its steps to a collector that merges neighbouring
 * ones into one change. It compares exact spellings, while the filter and the term lookup compare
 * the forms that key gives.
 */
#include "app/speech/WhisperVocabularyBoost.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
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

// Sets a space only once some text exists, so leading empty words leave no leading space.
std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty()) text += ' ';
        text += word;
    }
    return text;
}

// Refuses pure insertions and pure deletions as well as long changes, so apply may rely on at
// least one recognised word and one replacement word in each change it writes.
bool acceptable(const Change& change, const std::vector<BoostedWord>& recognised, float maximumConfidence) {
    const std::size_t replaced = change.rangeEnd - change.rangeStart;
    // The bound on rangeEnd must hold before the loop below indexes the recognised words.
    if (replaced == 0 || replaced > 3 || change.rangeEnd > recognised.size()) return false;
    if (change.replacement.empty() || change.replacement.size() > 4) return false;
    for (const std::string& word : change.replacement) {
        // A replacement word made only of punctuation or blanks has an empty key and spoils the
        // whole change.
        if (key(word).empty()) return false;
    }
    float lowest = 1;
    bool meaningful = false;
    for (std::size_t index = change.rangeStart; index < change.rangeEnd; ++index) {
        lowest = std::min(lowest, recognised[index].confidence);
        const std::string wordKey = key(recognised[index].text);
        if (!wordKey.empty() && !commonWords().contains(wordKey)) meaningful = true;
    }
    // The two conditions may be met by different words. With a maximum of 0.9, "the" at 0.5 and
    // "nolte" at 0.95 pass together: the lowest confidence is 0.5 and "nolte" is not a common
    // word. "in the" fails however uncertain it is.
    return lowest <= maximumConfidence && meaningful;
}

// The vocabulary term the replacement writes in, spelled as in the vocabulary, or else the
// replacement words themselves.
std::string boostedTerm(const std::vector<std::string>& replacement, const std::vector<std::string>& vocabulary) {
    std::vector<std::string> keys;
    for (const std::string& word : replacement) keys.push_back(key(word));
    // acceptable has ruled out empty keys, so single spaces separate the words of the phrase.
    const std::string phrase = joined(keys);
    for (const std::string& term : vocabulary) {
        const std::string termKey = key(term);
        if (termKey.empty()) continue;
        // The spaces around the key make it match whole words only: "ann" is found in "ask ann
        // now" but not in "ask anna now". The first matching term in vocabulary order wins.
        if (phrase == termKey || phrase.find(" " + termKey + " ") != std::string::npos ||
            phrase.starts_with(termKey + " ") || phrase.ends_with(" " + termKey)) {
            return term;
        }
    }
    return joined(replacement);
}

// Words as numbers, equal exactly when the words are, so that the alignment compares integers.
std::pair<std::vector<std::uint32_t>, std::vector<std::uint32_t>> numbered(const std::vector<std::string>& left,
                                                                           const std::vector<std::string>& right) {
    // One map serves both lists, so a word gets the same number on either side: "a b a" and "b c"
    // become 0 1 0 and 1 2. Its keys are views into the callers' strings, which outlive it here.
    std::unordered_map<std::string_view, std::uint32_t> numbers;
    auto number = [&](const std::vector<std::string>& words) {
        std::vector<std::uint32_t> result;
        result.reserve(words.size());
        for (const std::string& word : words) {
            // An unseen word takes the current map size as its number; for a known word
            // try_emplace leaves the stored number alone.
            result.push_back(numbers.try_emplace(word, static_cast<std::uint32_t>(numbers.size())).first->second);
        }
        return result;
    };
    std::vector<std::uint32_t> first = number(left);
    return {std::move(first), number(right)};
}

// Gathers the steps of the walk, in order, into changes.
class ChangeCollector {
public:
    // Keeps a reference to the rescored words, so they must outlive the collector.
    explicit ChangeCollector(const std::vector<std::string>& rescored) : rescored_(rescored) {}

    // A matched word at i ends the open change just before it, since rangeEnd is exclusive.
    void keep(std::size_t i) { close(i); }
    // Only opens a change. The dropped words are counted when the change is closed, by the
    // distance from its start to the next kept word.
    void drop(std::size_t i) { open(i); }
    // Without a drop before the next match, the range stays empty, which marks a pure insertion at
    // i.
    void insert(std::size_t i, std::size_t j) {
        open(i);
        pending_->replacement.push_back(rescored_[j]);
    }
    // Closes a change that runs to the end of the recognised words, which no kept word would
    // close. It moves the result out, so it is called on an expiring collector.
    std::vector<Change> finish(std::size_t end) && {
        close(end);
        return std::move(result_);
    }

private:
    void open(std::size_t i) {
        if (!pending_) pending_ = Change{i, i, {}};
    }
    void close(std::size_t end) {
        if (!pending_) return;
        pending_->rangeEnd = end;
        result_.push_back(std::move(*pending_));
        pending_.reset();
    }

    const std::vector<std::string>& rescored_;
    std::vector<Change> result_;
    std::optional<Change> pending_;
};

// Rows [i0, i1] of the recognised words and columns [j0, j1] of the rescored ones.
struct Box {
    std::size_t i0, i1, j0, j1;
};

// The walk through the longest-common-subsequence table that keeps a match, else inserts
// while inserting keeps it on a longest path, else drops. Of all longest paths that step only
// as it may, its path is the first in that order of steps, which lets it be found in linear
// space (Hirschberg's split): its path through a box whose corners it passes is the same walk
// inside the box alone, and it enters the row where a box is split at the rightmost column
// that any such path enters it.
struct Alignment {
    const std::vector<std::uint32_t>& a;
    const std::vector<std::uint32_t>& b;
    ChangeCollector& out;

    // Boxes with at most this many cells are walked over a whole table.
    static constexpr std::size_t kTableCells = 1 << 14;

    // Halves the rows until a box is small enough for a table. A box of 127 by 127 words needs 128
    // * 128 = 16384 cells and is still walked directly; one more row or column splits it.
    void walk(const Box& box) {
        const std::size_t rows = box.i1 - box.i0;
        const std::size_t columns = box.j1 - box.j0;
        // A single row cannot be split, as the split row must lie strictly inside the box. Its
        // table has just two rows, so it stays linear in size however many columns there are.
        if (rows <= 1 || columns == 0 || (rows + 1) * (columns + 1) <= kTableCells) {
            walkTable(box);
            return;
        }
        const std::size_t row = box.i0 + rows / 2;
        const std::size_t column = entry(box, row);
        // The upper half must come first, because the collector needs the steps in increasing
        // order.
        walk(Box{box.i0, row, box.j0, column});
        walk(Box{row, box.i1, column, box.j1});
    }

    // The column at which the walk through `box` first reaches `row` (box.i0 < row < box.i1).
    std::size_t entry(const Box& box, std::size_t row) const {
        const std::size_t width = box.j1 - box.j0 + 1;
        // above[c]: the most matches of a walk's steps from the box's corner to (row - 1, j0 + c),
        // or kUnreachable.
        std::vector<std::int32_t> above(width, kUnreachable);
        std::vector<std::int32_t> next(width, kUnreachable);
        above[0] = 0;
        // The first row is entered at its left corner only, so its other columns can be reached
        // just by inserting.
        stepRight(box, box.i0, above);
        for (std::size_t i = box.i0 + 1; i < row; ++i) {
            // stepDown writes every cell of next, so what the swap left there from an earlier row
            // does no harm.
            stepDown(box, i, above, next);
            stepRight(box, i, next);
            above.swap(next);
        }
        // below[c]: the longest common subsequence of a[row, i1) and b[j0 + c, j1).
        std::vector<std::int32_t> below(width, 0);
        for (std::size_t i = box.i1; i-- > row;) {
            // Past the last column nothing can match. The cell is set anew for each row because
            // the buffer holds older values.
            next[width - 1] = 0;
            // Runs from right to left, since each cell needs its right neighbour in the same row.
            for (std::size_t c = width - 1; c-- > 0;) {
                const std::size_t j = box.j0 + c;
                next[c] = a[i] == b[j] ? below[c + 1] + 1 : std::max(below[c], next[c + 1]);
            }
            below.swap(next);
        }
        // No stepRight follows: the wanted column is where the walk arrives from the row above,
        // before it inserts anything on the new row.
        stepDown(box, row, above, next);
        std::int32_t best = kUnreachable;
        std::size_t column = box.j0;
        for (std::size_t c = 0; c < width; ++c) {
            // The comparison with >= moves on to the rightmost of equally good columns, in keeping
            // with a walk that inserts before it drops.
            if (next[c] != kUnreachable && next[c] + below[c] >= best) {
                best = next[c] + below[c];
                column = box.j0 + c;
            }
        }
        return column;
    }

    // Below any real match count, so std::max prefers a reached cell to an unreached one.
    static constexpr std::int32_t kUnreachable = -1;

    // Row i of the forward matches from row i - 1: a walk steps down only where the words differ
    // (or no rescored word is left) and diagonally only where they match.
    void stepDown(const Box& box, std::size_t i, const std::vector<std::int32_t>& above,
                  std::vector<std::int32_t>& row) const {
        const std::uint32_t word = a[i - 1];
        for (std::size_t c = 0; c < row.size(); ++c) {
            const std::size_t j = box.j0 + c;
            std::int32_t reached = kUnreachable;
            // The test for the box's last column comes first because b[j] may lie past the end of
            // the list there.
            if (above[c] != kUnreachable && (j == box.j1 || b[j] != word)) reached = above[c];
            if (c > 0 && above[c - 1] != kUnreachable && b[j - 1] == word) {
                reached = std::max(reached, above[c - 1] + 1);
            }
            row[c] = reached;
        }
    }

    // The steps right along row i, which a walk takes only from where the words differ.
    void stepRight(const Box& box, std::size_t i, std::vector<std::int32_t>& row) const {
        // Goes from left to right so that one reached cell can carry its count through several
        // inserts in a row. Callers pass a row before the box's end, as a[i] is read.
        for (std::size_t c = 1; c < row.size(); ++c) {
            if (row[c - 1] != kUnreachable && a[i] != b[box.j0 + c - 1]) row[c] = std::max(row[c], row[c - 1]);
        }
    }

    void walkTable(const Box& box) const {
        const std::size_t rows = box.i1 - box.i0;
        const std::size_t columns = box.j1 - box.j0;
        // lengths[r * (columns + 1) + c]: the longest common subsequence of a[i0 + r, i1) and b[j0 + c, j1).
        std::vector<std::uint32_t> lengths((rows + 1) * (columns + 1), 0);
        auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& {
            return lengths[(i - box.i0) * (columns + 1) + (j - box.j0)];
        };
        for (std::size_t i = box.i1; i-- > box.i0;) {
            for (std::size_t j = box.j1; j-- > box.j0;) {
                // Filled from the far corner backwards, because each cell depends on the cells
                // below, to the right and diagonally beyond.
                at(i, j) = a[i] == b[j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
            }
        }
        std::size_t i = box.i0;
        std::size_t j = box.j0;
        // Runs until both lists are used up. For "a x b" against "a y b" it keeps a, inserts y on
        // the tie, drops x and keeps b, which the collector turns into the range [1, 2) with the
        // replacement "y".
        while (i < box.i1 || j < box.j1) {
            if (i < box.i1 && j < box.j1 && a[i] == b[j]) {
                out.keep(i);
                ++i;
                ++j;
            } else if (j == box.j1) {
                out.drop(i);
                ++i;
            } else if (i == box.i1 || at(i, j + 1) >= at(i + 1, j)) {
                out.insert(i, j);
                ++j;
            } else {
                out.drop(i);
                ++i;
            }
        }
    }
};

}  // namespace

// Entries must be lower-case and without outer punctuation, because they are looked up by the
// result of key. The set is built once, on first use, and its views point to literals that live as
// long as the program.
const std::unordered_set<std::string_view>& commonWords() {
    static const std::unordered_set<std::string_view> words{
        "a",     "an",   "the",    "and",  "or",    "but",   "of",     "to",    "in",    "on",    "at",
        "for",   "with", "from",   "by",   "as",    "is",    "are",    "was",   "were",  "be",    "been",
        "am",    "it",   "its",    "this", "that",  "these", "those",  "we",    "you",   "i",     "he",
        "she",   "they", "them",   "us",   "our",   "your",  "my",     "me",    "his",   "her",   "their",
        "so",    "if",   "then",   "than", "not",   "no",    "yes",    "do",    "does",  "did",   "have",
        "has",   "had",  "can",    "will", "would", "could", "should", "just",  "like",  "well",  "okay",
        "ok",    "um",   "uh",     "yeah", "right", "what",  "when",   "where", "who",   "how",   "why",
        "there", "here", "also",   "all",  "any",   "some",  "one",    "two",   "get",   "got",   "go",
        "going", "know", "think",  "say",  "said",  "see",   "up",     "out",   "about", "into",  "over",
        "more",  "very", "really", "now",  "new",   "next",  "first",  "last",  "own",   "still", "only"};
    return words;
}

// Only the ends are trimmed, so "(Don't!)" gives "don't", and a word of nothing but punctuation
// gives an empty key. The views point into the lower-cased copy, hence the new string returned.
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
        // Tested before each entry, so a limit of zero or less gives an empty list.
        if (static_cast<int>(kept.size()) >= limit) break;
        const std::string_view trimmed = Whitespace::trimmed(entry);
        if (Graphemes::count(trimmed) < 3 || !hasScalar(trimmed, CharacterProperties::isLetter)) continue;
        if (trimmed.find('@') != std::string_view::npos || trimmed.find("://") != std::string_view::npos) continue;
        // Reached only by entries that passed the filters. The first spelling is the one kept:
        // "Nolt" followed by "NOLT" leaves "Nolt".
        if (!seen.insert(CaseMapping::lowercased(trimmed)).second) continue;
        kept.emplace_back(trimmed);
    }
    return kept;
}

// A word's confidence is the lowest among its tokens that hold a letter or number, and 1 if none
// does. Tokens of 0.9 and 0.4 followed by a full stop of 0.1 give 0.4.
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
        // The two markers differ in length: a space is one byte, U+2581 three.
        if (starts) text.remove_prefix(text.starts_with(' ') ? 1 : kWordStart.size());
        const bool wordy = hasScalar(text, isLetterOrNumber);
        // The first usable token opens a word even without a marker. A marker alone opens one with
        // empty text, which the next unmarked token fills while the marker's start time stays.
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

// left and right must stay alive during the walk, as Alignment only refers to them. Spelling
// counts in full here, so "Nolt" and "nolt," are a difference.
std::vector<Change> changes(const std::vector<std::string>& recognised, const std::vector<std::string>& rescored) {
    ChangeCollector collector(rescored);
    const auto [left, right] = numbered(recognised, rescored);
    Alignment{left, right, collector}.walk(Box{0, left.size(), 0, right.size()});
    return std::move(collector).finish(recognised.size());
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
    // Tells the caller that nothing was changed, so an Outcome always has at least one applied
    // change.
    if (accepted.empty()) return std::nullopt;

    Outcome outcome;
    std::unordered_set<std::string> termsSeen;
    // Index of the first recognised word not yet copied or replaced. Changes come in increasing
    // order without overlap, so it never passes the next rangeStart; words of refused changes are
    // copied unchanged.
    std::size_t copied = 0;
    for (const Change& change : accepted) {
        outcome.words.insert(outcome.words.end(), recognised.begin() + static_cast<std::ptrdiff_t>(copied),
                             recognised.begin() + static_cast<std::ptrdiff_t>(change.rangeStart));
        const std::vector<BoostedWord> original(recognised.begin() + static_cast<std::ptrdiff_t>(change.rangeStart),
                                                recognised.begin() + static_cast<std::ptrdiff_t>(change.rangeEnd));
        outcome.applied.push_back(AppliedChange{original, change.replacement});

        std::vector<std::string> written = change.replacement;
        // The mark is a view into original, which lives to the end of this pass. "nolte," replaced
        // by "Nolt" becomes "Nolt,", while a replacement that brings its own mark keeps that one.
        std::optional<std::string_view> mark = trailingMark(original.back().text);
        if (mark && !trailingMark(written.back())) written.back() += *mark;

        const double start = original.front().start;
        // Keeps the span from running backwards when the last word ends before the first one
        // starts.
        const double end = std::max(start, original.back().end);
        const double count = static_cast<double>(written.size());
        // Shares the replaced span equally: two words written over 10 to 12 seconds get 10 to 11
        // and 11 to 12. Their confidence is set to 1.
        for (std::size_t index = 0; index < written.size(); ++index) {
            const double at = static_cast<double>(index);
            outcome.words.push_back(BoostedWord{written[index], start + (end - start) * at / count,
                                                start + (end - start) * (at + 1) / count, 1.0f});
        }

        // Looks at the replacement without the mark added above, so that mark cannot enter a
        // reported term.
        std::string term = boostedTerm(change.replacement, vocabulary);
        if (termsSeen.insert(CaseMapping::lowercased(term)).second) outcome.boostedTerms.push_back(std::move(term));
        copied = change.rangeEnd;
    }
    outcome.words.insert(outcome.words.end(), recognised.begin() + static_cast<std::ptrdiff_t>(copied),
                         recognised.end());

    std::vector<std::string> texts;
    for (const BoostedWord& word : outcome.words) texts.push_back(word.text);
    // Built from the final words, so the text and the timed words agree.
    outcome.text = joined(texts);
    return outcome;
}

}  // namespace nolt::WhisperVocabularyBoost
