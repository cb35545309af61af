// The frozen sentence-break rules (ICU 72's, with their character classes spelled out), in
// ICU's rule syntax for RuleBasedBreakIterator. Only Sentences builds from them.
#pragma once

#include <string>

namespace nolt {

std::string sentenceBreakRules();

}  // namespace nolt
