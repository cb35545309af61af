// Tells whether a byte string occurs in texts, for one string looked for in many short texts
// (the search's phrase in each place of every meeting), as it is or in a text whose ASCII
// capitals are read as small letters, so that a lower-cased phrase is found in an ASCII text
// without lowering a copy of it. Sixteen starting positions are tested
// at once by their first and last bytes, and only the positions where both agree are compared
// whole; unlike a skip table, the blocks read do not depend on the bytes read before, so the
// reads of a text not yet in the cache overlap.
//
// Holds a copy of the string; immutable once made: any thread.
#pragma once

#include <string>
#include <string_view>

namespace nolt {

class ByteFinder {
public:
    explicit ByteFinder(std::string_view needle) : needle_(needle) {}

    // Whether `text` holds the string; the empty string is in every text.
    bool in(std::string_view text) const;
    // Whether `text`, each of its ASCII capitals read as its small letter, holds the string.
    bool inIgnoringASCIICase(std::string_view text) const;

private:
    template <bool ignoringCase>
    bool find(std::string_view text) const;

    std::string needle_;
};

}  // namespace nolt
