// Nolt's own small name tagger: a run of capitalised words (two letters or more, no
// punctuation between them) is a name; a run right after "in", "at", "from", "to", "near" or
// "visiting" is a place. The first word of a sentence starts a name only when it is not a word
// sentences commonly start with ("The", "We", "So"). It guesses from spelling alone, which is
// enough for the suggestions: they check every name against how the meeting uses the word.
//
// Threads: immutable; any thread.
#pragma once

#include "app/speakers/NameTagger.h"

namespace nolt {

class CapitalizedNameTagger final : public NameTagger {
public:
    std::vector<TaggedName> tagged(std::string_view text) const override;
};

}  // namespace nolt
