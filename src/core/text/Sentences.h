// Splitting text into sentences with the sentence-break rules frozen in this project
// (SentenceBreakRules.cpp: ICU 72's rules and character classes). Statement keys of notes are
// made from these boundaries, so they never change with the installed ICU.
//
// Any thread may call these. The rules are compiled once per process (about 10 ms); each
// thread then uses its own clone of that iterator.
#pragma once

#include "core/text/TextRange.h"

#include <string_view>
#include <vector>

namespace nolt::Sentences {

// The sentences of `text` as consecutive byte ranges that together cover it, each ending
// after its terminator and the spaces and single line break that follow. Blanks are kept;
// callers trim. The empty text has no sentences.
std::vector<TextRange> ranges(std::string_view text);

}  // namespace nolt::Sentences
