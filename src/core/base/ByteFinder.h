// Tells whether a byte string occurs in texts, for one string looked for in many short texts
// (the search's phrase in each place of every meeting). Sixteen starting positions are tested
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

private:
    std::string needle_;
};

}  // namespace nolt
