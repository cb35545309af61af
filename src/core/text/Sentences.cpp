#include "core/text/Sentences.h"

#include "core/text/IcuText.h"
#include "core/text/SentenceBreakRules.h"

#include <unicode/rbbi.h>

#include <memory>

namespace nolt::Sentences {

namespace {

// Compiled on first use and never destroyed, so that threads still running at exit can clone it.
const icu::RuleBasedBreakIterator& prototype() {
    static const icu::RuleBasedBreakIterator* const compiled = [] {
        UParseError where{};
        UErrorCode status = U_ZERO_ERROR;
        auto* made = new icu::RuleBasedBreakIterator(icutext::toUnicode(sentenceBreakRules()), where, status);
        icutext::check(status, "RuleBasedBreakIterator(sentence rules)");
        return made;
    }();
    return *compiled;
}

icu::BreakIterator& threadIterator() {
    thread_local const std::unique_ptr<icu::BreakIterator> iterator(prototype().clone());
    if (!iterator) {
        icutext::fail("RuleBasedBreakIterator::clone", U_MEMORY_ALLOCATION_ERROR);
    }
    return *iterator;
}

// Whether an ASCII text is one sentence by the rules without asking them: in ASCII they break
// only after ".", "!" or "?" and after a line end, so a text with none of those before the run
// of terminators that may end it breaks only at its end. Most of a note's lines are such texts.
bool oneASCIISentence(std::string_view text) {
    const auto terminator = [](char c) { return c == '.' || c == '!' || c == '?'; };
    std::size_t end = text.size();
    while (end > 0 && terminator(text[end - 1])) --end;
    for (std::size_t i = 0; i < end; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80 || c == '\n' || c == '\r' || terminator(static_cast<char>(c))) return false;
    }
    return true;
}

}  // namespace

std::vector<TextRange> ranges(std::string_view text) {
    std::vector<TextRange> sentences;
    if (text.empty()) {
        return sentences;
    }
    if (oneASCIISentence(text)) {
        sentences.push_back(TextRange{0, text.size()});
        return sentences;
    }
    icutext::Utf8Text utext(text);
    icu::BreakIterator& iterator = threadIterator();
    UErrorCode status = U_ZERO_ERROR;
    iterator.setText(utext.get(), status);
    icutext::check(status, "BreakIterator::setText");
    int32_t begin = iterator.first();
    for (int32_t end = iterator.next(); end != icu::BreakIterator::DONE; end = iterator.next()) {
        sentences.push_back(TextRange{static_cast<std::size_t>(begin), static_cast<std::size_t>(end)});
        begin = end;
    }
    return sentences;
}

}  // namespace nolt::Sentences
