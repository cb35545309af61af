// Finds quotations in notes text (three words or more between double quotes) and tells which
// of them the meeting's transcript does not contain, so that notes can warn about invented or
// reworded quotes.
//
// Matching ignores case, accents, width, punctuation and apostrophes: both sides are reduced
// to their alphanumeric words. An ellipsis ("..." or "…") or an editorial insertion in square
// brackets splits a quotation into pieces, and each piece must occur in the transcript as a
// run of whole words; the order of the pieces is not compared.
//
// The normalised transcript is built on first use and kept, without a lock: one thread uses a
// check at a time (callers keep one check per meeting while its transcript is unchanged).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

class QuoteCheck {
public:
    // A quotation counts only when its normalised text has at least this many words.
    static constexpr std::size_t minimumWords = 3;

    explicit QuoteCheck(std::string transcript);

    const std::string& transcript() const { return transcript_; }

    // The quotations of `text` in order of appearance, each trimmed, repeats kept. A straight
    // double quote closes only a straight one; U+201C only closes at U+201D. A quotation still
    // open at the end is dropped.
    static std::vector<std::string> quotations(std::string_view text);

    // The quotations of `text` that the transcript does not contain, in order, repeats kept.
    std::vector<std::string> unmatched(std::string_view text) const;

    // The alphanumeric words of `text`, folded (case, diacritics, width; no locale) and joined
    // by single spaces; apostrophes vanish without splitting a word.
    static std::string normalized(std::string_view text);

private:
    bool contains(std::string_view quotation) const;

    std::string transcript_;
    mutable std::optional<std::string> corpus_;  // " " + normalized(transcript_) + " "
};

}  // namespace nolt
