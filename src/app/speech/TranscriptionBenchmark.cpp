/*
 * Splits both texts into folded words, fills a word-level edit-distance table row by row and reads
 * the error counts from its last cell. The key phrases go through the same word splitting and are
 * then looked up in the hypothesis alone, so recall does not depend on the alignment.
 */
#include "app/speech/TranscriptionBenchmark.h"

#include <algorithm>

#include "core/text/CharacterProperties.h"
#include "core/text/TextFolding.h"
#include "core/text/Utf8.h"

namespace nolt {

namespace {

// The errors of the best alignment of two prefixes, split by kind. Carrying the split in each cell
// makes a walk back through the whole table unnecessary, so two rows are enough.
struct Counts {
    int substitutions = 0;
    int deletions = 0;
    int insertions = 0;

    int total() const { return substitutions + deletions + insertions; }
};

std::vector<std::string> words(std::string_view text) {
    const std::string folded = TextFolding::folded(text, {.locale = "en_US"});
    std::vector<std::string> out;
    std::string current;
    for (const Utf8::Scalar scalar : Utf8::scalars(folded)) {
        if (CharacterProperties::isAlphanumeric(scalar.value)) {
            // Offset and length refer to the folded text, not to the original, and copy a
            // multi-byte letter whole.
            current.append(folded, scalar.offset, scalar.length);
        } else if (!current.empty()) {
            out.push_back(std::move(current));
            // A moved-from string has an unspecified value; clearing it makes the next word start
            // empty.
            current.clear();
        }
    }
    if (!current.empty()) out.push_back(std::move(current));
    return out;
}

// Matches whole words in sequence, so "art" is not found in "start". Callers skip empty phrases,
// which would match any hypothesis that has words.
bool containsRun(const std::vector<std::string>& hypothesis, const std::vector<std::string>& phrase) {
    if (phrase.size() > hypothesis.size()) return false;
    return std::search(hypothesis.begin(), hypothesis.end(), phrase.begin(), phrase.end()) != hypothesis.end();
}

}  // namespace

TranscriptionBenchmark TranscriptionBenchmark::score(std::string_view reference, std::string_view hypothesis,
                                                     std::span<const std::string> keyFacts) {
    const std::vector<std::string> ref = words(reference);
    const std::vector<std::string> hyp = words(hypothesis);
    std::vector<Counts> previous(hyp.size() + 1);
    // Against an empty reference, each hypothesis word is an insertion.
    for (std::size_t j = 0; j <= hyp.size(); ++j) previous[j].insertions = static_cast<int>(j);
    std::vector<Counts> row(hyp.size() + 1);
    for (std::size_t i = 1; i <= ref.size(); ++i) {
        row[0] = Counts{0, static_cast<int>(i), 0};
        for (std::size_t j = 1; j <= hyp.size(); ++j) {
            if (ref[i - 1] == hyp[j - 1]) {
                row[j] = previous[j - 1];
                continue;
            }
            // The later candidates replace this one only when strictly smaller, which settles
            // ties. For "a" against "b", substitution costs 1, while deletion and insertion cost 2
            // each.
            Counts best = previous[j - 1];
            ++best.substitutions;
            Counts deletion = previous[j];
            ++deletion.deletions;
            if (deletion.total() < best.total()) best = deletion;
            Counts insertion = row[j - 1];
            ++insertion.insertions;
            if (insertion.total() < best.total()) best = insertion;
            row[j] = best;
        }
        // The finished row becomes `previous`, also for the read after the loop; the other row is
        // fully overwritten in the next pass.
        std::swap(previous, row);
    }
    const Counts& last = previous.back();

    int phrases = 0;
    int found = 0;
    for (const std::string& fact : keyFacts) {
        const std::vector<std::string> phrase = words(fact);
        // A phrase without letters or digits counts neither as found nor as missed.
        if (phrase.empty()) continue;
        ++phrases;
        if (containsRun(hyp, phrase)) ++found;
    }
    TranscriptionBenchmark result;
    result.referenceWordCount = static_cast<int>(ref.size());
    result.substitutions = last.substitutions;
    result.deletions = last.deletions;
    result.insertions = last.insertions;
    result.errors = last.total();
    result.keyFactRecall = phrases == 0 ? 1.0 : static_cast<double>(found) / phrases;
    return result;
}

}  // namespace nolt
