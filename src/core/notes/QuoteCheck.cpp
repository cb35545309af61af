/*
 * Checks whether quotations in a text occur in a transcript. Both sides are reduced to the same
 * plain form of folded words with single spaces, so case, accents, punctuation and apostrophe
 * style do not matter. unmatched() pulls the quotations out of a text and returns those that
 * contains() cannot find. A quotation may have gaps, marked by an ellipsis or a bracketed
 * insertion, and the parts between them are looked up separately.
 */
#include "core/notes/QuoteCheck.h"

#include "core/text/CharacterProperties.h"
#include "core/text/Graphemes.h"
#include "core/text/TextFolding.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"

#include <algorithm>

namespace nolt {

namespace {

constexpr std::string_view kEllipsis = "\u2026";

bool isApostrophe(char32_t scalar) { return scalar == U'\'' || scalar == U'\u2018' || scalar == U'\u2019'; }

// Relies on normalized() putting exactly one space between words: "we ship friday" has two spaces,
// hence three words.
std::size_t wordCount(std::string_view normalized) {
    return normalized.empty() ? 0 : static_cast<std::size_t>(std::ranges::count(normalized, ' ')) + 1;
}

// The quotation with "..." as U+2026 and every bracketed insertion replaced by one ellipsis.
std::string withGapsMarked(std::string_view quotation) {
    std::string dotted;
    // Going byte by byte is fine here, since a '.' byte never occurs inside a longer UTF-8
    // sequence.
    for (std::size_t at = 0; at < quotation.size();) {
        if (quotation.substr(at, 3) == "...") {
            dotted += kEllipsis;
            at += 3;
        } else {
            dotted += quotation[at++];
        }
    }
    std::string out;
    bool inserted = false;
    for (const std::string_view character : Graphemes::characters(dotted)) {
        if (character == "[") {
            out += kEllipsis;
            inserted = true;
        } else if (character == "]") {
            inserted = false;
        } else if (!inserted) {
            out += character;
        }
    }
    return out;
}

// The words with a space on each side, so that a search finds whole words only.
std::string spaced(std::string_view words) {
    // With the spaces, "art" is not found inside "start".
    std::string out;
    out.reserve(words.size() + 2);
    out += ' ';
    out += words;
    out += ' ';
    return out;
}

}  // namespace

QuoteCheck::QuoteCheck(std::string transcript) : transcript_(std::move(transcript)) {}

// "Don't stop, OK?" becomes "dont stop ok". The transcript and the quotations must both pass
// through here, or the search would compare unlike forms.
std::string QuoteCheck::normalized(std::string_view text) {
    const std::string folded =
        TextFolding::folded(text, {.caseInsensitive = true, .diacriticInsensitive = true, .widthInsensitive = true});
    std::string out;
    bool separated = false;  // a scalar other than a letter, mark, number or apostrophe came before
    for (const Utf8::Scalar scalar : Utf8::scalars(folded)) {
        // Skipped without marking a separation, so "don't" stays one word.
        if (isApostrophe(scalar.value)) {
            continue;
        }
        if (!CharacterProperties::isAlphanumeric(scalar.value)) {
            separated = true;
            continue;
        }
        // The space is written only when another word follows, so runs of punctuation collapse and
        // no space starts or ends the result.
        if (separated && !out.empty()) {
            out += ' ';
        }
        separated = false;
        out.append(folded, scalar.offset, scalar.length);
    }
    return out;
}

std::vector<std::string> QuoteCheck::quotations(std::string_view text) {
    std::vector<std::string> found;
    // Holds the mark that ends the current quotation: a straight one ends a straight one, a curly
    // one its curly partner. Other quote marks in between are kept as text, and a quotation still
    // open at the end is dropped.
    std::optional<std::string_view> closer;  // set while inside a quotation
    std::string collected;
    for (const std::string_view character : Graphemes::characters(text)) {
        if (!closer) {
            if (character == "\"") {
                closer = "\"";
            } else if (character == "\u201C") {
                closer = "\u201D";
            }
            continue;
        }
        if (character != *closer) {
            collected += character;
            continue;
        }
        const std::string_view trimmed = Whitespace::trimmed(collected);
        // Words are counted in the normalized form, but the original wording is returned.
        if (wordCount(normalized(trimmed)) >= minimumWords) {
            found.emplace_back(trimmed);
        }
        collected.clear();
        closer.reset();
    }
    return found;
}

std::vector<std::string> QuoteCheck::unmatched(std::string_view text) const {
    std::vector<std::string> missing;
    for (std::string& quotation : quotations(text)) {
        if (!contains(quotation)) {
            missing.push_back(std::move(quotation));
        }
    }
    return missing;
}

bool QuoteCheck::contains(std::string_view quotation) const {
    // Built on the first call and kept, so that later quotations do not normalize the transcript
    // again.
    if (!corpus_) {
        corpus_ = spaced(normalized(transcript_));
    }
    const std::string marked = withGapsMarked(quotation);
    std::string_view rest = marked;
    while (true) {
        const std::size_t gap = rest.find(kEllipsis);
        const std::string piece = normalized(rest.substr(0, gap));
        // Empty pieces, as at a leading or trailing ellipsis, are passed over. Each other piece is
        // searched in the whole transcript, so their order is not compared.
        if (!piece.empty() && corpus_->find(spaced(piece)) == std::string::npos) {
            return false;
        }
        // No gap was left, so the piece just checked was the last.
        if (gap == std::string_view::npos) {
            return true;
        }
        rest.remove_prefix(gap + kEllipsis.size());
    }
}

}  // namespace nolt
