// Finds the names in a text: the chunks that read as a person's or a place's name, a name of
// several words as one chunk, in text order, without the spaces and punctuation around them.
// The speaker name suggestions ask it; tests give it a fixed answer.
//
// Threads: implementations are immutable once made, so any thread may ask at any time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nolt {

struct TaggedName {
    enum class Kind { person, place };
    std::string text;
    Kind kind = Kind::person;
    bool operator==(const TaggedName&) const = default;
};

class NameTagger {
public:
    virtual ~NameTagger() = default;
    virtual std::vector<TaggedName> tagged(std::string_view text) const = 0;
};

}  // namespace nolt
